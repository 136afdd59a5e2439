#pragma once

#include <QByteArray>
#include <QString>

// Moravel's own alias records: the "Alias" data of login items and the data
// inside alias files. A record names its target by absolute path and by the
// file's identity (device and inode) at the time it was made:
//
//   offset  size  field
//   0       8     magic "MRVALIAS"
//   8       1     format version, 1
//   9       1     kind of target: 1 file, 2 folder, 3 symbolic link, 0 other
//   10      8     device number, big-endian
//   18      8     inode number, big-endian
//   26      4     path length n in bytes, big-endian
//   30      n     absolute path, UTF-8
//
// Anything else (other length, other magic or version, a relative path) is
// malformed. Targets are looked at without following symbolic links.
class AliasRecord
{
public:
    // Resolution status, in the numbers the alias resolver of the old
    // platform used, so logs read the same.
    enum Status {
        NoError = 0,
        TargetMissing = -43, // nothing exists at the recorded path
        Malformed = -50, // no data, or not a record of this format
    };

    static constexpr int HeaderSize = 30;
    static constexpr int MaxPathBytes = 4096;
    static QByteArray magic();

    // A record for the item at the absolute path (recorded in its clean form,
    // QDir::cleanPath); empty when nothing exists there.
    static QByteArray encode(const QString &path);
    // The recorded path when something exists there, else empty. *stale says
    // whether the item there is no longer the one the record was made for
    // (and the record should be made anew); *stale is left alone on failure.
    static QString resolve(const QByteArray &data, bool *stale = nullptr, int *status = nullptr);
    // The recorded path without looking at the file system; empty when malformed.
    static QString recordedPath(const QByteArray &data);
    static bool isRecord(const QByteArray &data);
};
