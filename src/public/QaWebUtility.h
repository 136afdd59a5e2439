#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

#include "platform/OutsideFile.h"

// Digests as lower-case hexadecimal text. Kinds: 0 MD5, 1 SHA-1, 2 SHA-256,
// 3 SHA-512. Any other kind gives a null string.
class QaWebUtility
{
public:
    enum Kind { MD5 = 0, SHA1 = 1, SHA256 = 2, SHA512 = 3 };

    // Streams the file in 4096-byte pieces, so memory does not grow with its
    // size. Null when the kind is unknown (the file is then not opened), when
    // the file cannot be opened (a pipe or a device is refused, not waited
    // on; see OutsideFile), on a read error part-way (logged), or once `stop`
    // turns true (a large file need not be read to its end after a Stop).
    static QString hashFile(const QString &path, int kind, const std::atomic<bool> *stop = nullptr);
    // The same for a file already open; null too once `stop` turns true.
    static QString hashOpenFile(const OutsideFile::Handle &file, int kind, const std::atomic<bool> *stop = nullptr);
    // MD5 over at most three 4,096-byte reads at offsets i * (S / N),
    // N = min(S / 4096 + 1, 3), S the size at opening: a cheap key that
    // identical files share. Null for an empty file or a failed read (logged).
    // *firstSample gets the first read's bytes.
    static QString sampledMd5(const OutsideFile::Handle &file, QByteArray *firstSample = nullptr);
    static QString hashData(const QByteArray &data, int kind);
    // The digest of the text's UTF-8 bytes.
    static QString hashString(const QString &text, int kind);
    // The raw digest bytes; empty for an unknown kind.
    static QByteArray digestData(const QByteArray &data, int kind);
};
