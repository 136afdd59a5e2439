#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <sys/stat.h>

// Moravel's own new file (a rewrite's new version) as it made it: its
// identity, size, modification time and, for a regular file, a digest of its
// bytes. Whether a file is still that one, unwritten and with no other name,
// is judged here only, by the undo of a rewrite and by the start after a kill
// alike: a program may save into it while it holds the user's name, and that
// save must never be taken away as Moravel's.
//
// Threads: any thread.
class MadeFile
{
public:
    enum class State {
        Unchanged, // provably the file as made
        Written, // written into since (size, time or bytes), or given another name: a program's now
        Unknown, // the same size and time, but its bytes cannot be compared
    };
    enum class Removal {
        Removed,
        Kept, // not provably the file as made (then or at the instant of the act): it stays
        Stuck, // the file as made, but it could not be removed
    };

    MadeFile() = default;
    // The file open as `fd`, as `st` shows it now; `bytesRead` is false
    // when a regular file's bytes cannot be read.
    static MadeFile of(int fd, const struct stat &st, bool *bytesRead);
    // As a record wrote it down; no digest (a record of an older version)
    // leaves a regular file Unknown at best.
    static MadeFile recorded(
        quint64 device, quint64 inode, qint64 size, const struct timespec &modified, const std::optional<QByteArray> &digest);

    // Its identity, size and modification time as made.
    const struct stat &asMade() const { return m_st; }
    // Empty for anything but a regular file.
    QByteArray digest() const { return m_digest.value_or(QByteArray()); }
    // The same file (device and inode), whatever was done to it.
    bool isSameFile(const struct stat &st) const;
    // How the file `st` shows, open as `fd`, stands to the file as made.
    State stateOf(int fd, const struct stat &st) const;
    // Removes the entry of the open folder (the file open as `fd`) only
    // while it is the file as made, from the check to the act: a write in
    // between moves its change time, which the act looks at again.
    Removal removeFrom(int folder, const QByteArray &entry, int fd) const;

private:
    struct stat m_st
    {
    };
    // Unknown for a record of an older version.
    std::optional<QByteArray> m_digest;
};
