#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

#include "platform/HeldRemoval.h"

class ScannedIdentity;

// The file calls of the shredder, behind one replaceable instance: the
// tests run as root, where permissions cannot make an open, a write or a
// removal fail, so they put an access in place that fails on purpose or
// records the writes. Every call works on an entry of a folder the shredder
// holds open; `path` names it for the log and for tests.
class ShredderFileAccess
{
public:
    virtual ~ShredderFileAccess() = default;

    // The access in use (the default one unless a test installed another).
    static ShredderFileAccess &instance();
    // Not owned; nullptr puts the default back.
    static void setInstance(ShredderFileAccess *access);

    // A descriptor open for writing on the entry `name` of the open folder,
    // without following a link, blocking or truncating; -1 on failure (errno
    // EXDEV for a file on another disk than its folder, see DiskBoundary).
    virtual int openForWriting(int folder, const QByteArray &name, const QString &path);
    // pwrite(2) of the whole buffer, retried on short writes; false on error.
    virtual bool writeAt(int fd, const char *data, qint64 length, qint64 offset);
    // Starts the bytes [offset, offset + length) on their way to the disk
    // without waiting (sync_file_range(2)); a hint, so nothing is answered.
    virtual void startWriting(int fd, qint64 offset, qint64 length);
    // Returns once the bytes [offset, offset + length) written before it are
    // on the disk (sync_file_range(2), or fdatasync(2) where that is not
    // offered); what else is dirty is not waited for.
    virtual bool settle(int fd, qint64 offset, qint64 length);
    // fsync(2).
    virtual bool sync(int fd);
    virtual void close(int fd);
    // Removes the entry while it is `expected` (HeldRemoval).
    virtual HeldRemoval::Outcome remove(
        int folder, const QByteArray &name, const ScannedIdentity &expected, const QString &path, QString *why);
};
