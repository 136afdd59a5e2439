#pragma once

#include <QByteArray>
#include <QString>

// The one way to read a file that another program wrote (a browser's store, a
// launch agent, a backup's Info.plist, ...). It opens without blocking and
// close-on-exec, takes only what fstat calls a regular file and reads at most
// `cap` bytes, so a named pipe, a device, a folder or a huge file at the path
// never hangs Moravel or fills its memory. Every refusal is written to the
// console log once, naming the file and why; a file that is simply absent is
// not logged. Paths starting with ":/" are Moravel's own compiled-in lists
// and read as they are. Every other path reaches the system as the bytes
// FileName::encode() gives, so a name that is not text names its own file.
//
// Threads: any thread.
class OutsideFile
{
public:
    static constexpr qint64 kDefaultCap = qint64(64) * 1024 * 1024;

    enum Links {
        FollowLinks, // a link may lead to the regular file
        NoLinks, // a link at the path is refused
    };

    struct Result
    {
        bool ok = false;
        bool missing = false; // nothing at the path (not logged)
        QByteArray bytes;
        QString why; // empty when ok
    };

    // A regular file held open, for readers that take it in parts (contents
    // compared side by side, sampled digests) or hand it to a library. It is
    // opened as read() opens (no blocking, close-on-exec, fstat says a
    // regular file), so a file swapped for a pipe after a walk is refused,
    // not waited on. Closed when it goes.
    class Handle
    {
    public:
        Handle() = default;
        ~Handle() { close(); }
        Handle(Handle &&other) noexcept;
        Handle &operator=(Handle &&other) noexcept;
        Handle(const Handle &) = delete;
        Handle &operator=(const Handle &) = delete;

        bool isOpen() const { return m_fd >= 0; }
        int descriptor() const { return m_fd; }
        // The path it was opened by, for people to read (FileName::display).
        QString displayPath() const;
        // The size fstat gave when it was opened.
        qint64 size() const { return m_size; }
        // A name by which a library that only takes names opens this same
        // open file (/proc/self/fd/N): never the path again, which may be
        // another file by now or not be text.
        QByteArray libraryPath() const;
        // Exactly `length` bytes at `offset`. False, with one console line,
        // on a read error or when the file ends before.
        bool readAt(char *into, qint64 length, qint64 offset) const;
        // The whole file from its start, refused (logged) past `cap` bytes.
        Result readAll(qint64 cap = kDefaultCap) const;
        void close();

    private:
        friend class OutsideFile;
        int m_fd = -1;
        qint64 m_size = 0;
        QString m_path;
    };

    // The open file, or a closed handle when refused; then *failure (when
    // given) says why, and the refusal is logged unless nothing is there.
    static Handle open(const QString &path, Links links = FollowLinks, Result *failure = nullptr);
    // The same, for the entry `name` of a folder held open (a walk's handle):
    // what that folder holds now, even if its path has changed. `path` is
    // only for the console line.
    static Handle openAt(int folder, const char *name, const QString &path, Links links = NoLinks, Result *failure = nullptr);

    // The whole file, or a failed result (logged unless missing). A file larger
    // than `cap` is refused rather than cut.
    static Result read(const QString &path, qint64 cap = kDefaultCap, Links links = FollowLinks);
    // At most the first `count` bytes of a regular file, whatever its size.
    static Result head(const QString &path, qint64 count, Links links = FollowLinks);
    // At most the last `count` bytes of a regular file (an archive's end record).
    static Result tail(const QString &path, qint64 count, Links links = FollowLinks);
    // The bytes, or empty when refused: for callers that treat both alike.
    static QByteArray bytes(const QString &path, qint64 cap = kDefaultCap, Links links = FollowLinks);
    // True when a regular file is at the path (through a link when followed).
    // Otherwise false with `why` set; the caller logs it, with what it meant
    // to do. For stores opened by a library (SQLite) rather than read here.
    static bool isRegularFile(const QString &path, Links links = FollowLinks, QString *why = nullptr);

private:
    static Handle adopt(int fd, const QString &path, Links links, Result &result);
};
