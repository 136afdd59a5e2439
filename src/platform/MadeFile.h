#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <sys/stat.h>

class WriteWatch;

// Moravel's own new file (a rewrite's new version) as it made it: its
// identity, size, modification time, mode, owner, extended attributes and,
// for a regular file, a digest of its bytes; and its change time as
// Moravel's own last exchange of names left it. Whether a file is still that
// one, unwritten, is judged here only, by the undo of a rewrite and by the
// start after a kill alike: a program may save into it, change its mode or
// attributes or link it while it holds the user's name, and that must never
// be taken away as Moravel's. A file made in this run is watched for writes
// from then on (WriteWatch), which tells a write of the same bytes from a
// rename, however names moved around it.
//
// Threads: any thread.
class MadeFile
{
public:
    enum class State {
        Unchanged, // provably the file as made
        // As made, but with another name too (a backup or snapshot tool's
        // link, which moves the change time): dropping this name keeps its
        // bytes under the other one.
        Linked,
        Written, // written into, its mode, owner or attributes changed, or its change time moved: a program's now
        Unknown, // nothing tells a change, but nothing proves there was none (unreadable, or a record of an older version)
    };
    enum class Removal {
        Removed,
        Kept, // not provably the file as made (then or at the instant of the act): it stays
        Stuck, // the file as made, but it could not be removed
    };

    MadeFile() = default;
    // The file open as `fd`, as `st` shows it now; `bytesRead` is false
    // when a regular file's bytes or attributes cannot be read.
    static MadeFile of(int fd, const struct stat &st, bool *bytesRead);
    // As a record wrote it down; no digest or no `attributes` line (records
    // of older versions) leaves it Unknown at best, so never removed.
    static MadeFile recorded(quint64 device, quint64 inode, qint64 size, const struct timespec &modified,
        const std::optional<QByteArray> &digest, const std::optional<QByteArray> &attributes = std::nullopt);

    // Its identity, size, modification time, mode, owner and change time as made.
    const struct stat &asMade() const { return m_st; }
    // Empty for anything but a regular file.
    QByteArray digest() const { return m_digest.value_or(QByteArray()); }
    // The record's line of its change time, mode, owner and attributes.
    QByteArray attributesLine() const;
    // Whether a record's line is one attributesLine() writes.
    static bool isAttributesLine(const QByteArray &line);
    // The same file (device and inode), whatever was done to it.
    bool isSameFile(const struct stat &st) const;
    // Moravel itself just exchanged its name, which moved its change time:
    // `st`, taken right after, holds the one to judge by from now on. False
    // (and the time as it was kept) when the file was written into before,
    // which that time would hide.
    bool exchanged(const struct stat &st);
    // How the file `st` shows, open as `fd`, stands to the file as made.
    State stateOf(int fd, const struct stat &st) const;
    // Removes the entry of the open folder (the file open as `fd`) only
    // while it is the file as made (or, with `linkedToo`, as made with other
    // names, which keep it), from the check to the act: a change in between
    // moves its change time, which the act looks at again.
    Removal removeFrom(int folder, const QByteArray &entry, int fd, bool linkedToo = false) const;

private:
    struct stat m_st
    {
    };
    // Unknown for a record of an older version.
    std::optional<QByteArray> m_digest;
    // A digest of the extended attributes' names and values; empty for
    // anything but a regular file. Unknown for a record of an older version.
    std::optional<QByteArray> m_attributes;
    // Writes into it since it was made, where the system tells them; none
    // for a record.
    std::shared_ptr<const WriteWatch> m_watch;
};
