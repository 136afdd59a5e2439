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
// and read as they are.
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
};
