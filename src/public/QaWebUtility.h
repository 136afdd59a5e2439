#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

// Digests as lower-case hexadecimal text. Kinds: 0 MD5, 1 SHA-1, 2 SHA-256,
// 3 SHA-512. Any other kind gives a null string.
class QaWebUtility
{
public:
    enum Kind { MD5 = 0, SHA1 = 1, SHA256 = 2, SHA512 = 3 };

    // Streams the file in 4096-byte pieces, so memory does not grow with its
    // size. Null when the kind is unknown (the file is then not opened), when
    // the file cannot be opened, on a read error part-way, or once `stop`
    // turns true (a large file need not be read to its end after a Stop).
    static QString hashFile(const QString &path, int kind, const std::atomic<bool> *stop = nullptr);
    static QString hashData(const QByteArray &data, int kind);
    // The digest of the text's UTF-8 bytes.
    static QString hashString(const QString &text, int kind);
    // The raw digest bytes; empty for an unknown kind.
    static QByteArray digestData(const QByteArray &data, int kind);
};
