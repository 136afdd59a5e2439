#pragma once

#include <QByteArray>
#include <QString>

// AES-128 in CBC mode with PKCS#7 padding over whole byte arrays. A key or IV
// text becomes 16 bytes of cipher material: its UTF-8 bytes (at most 16),
// then zeros.
class DataAES
{
public:
    enum Operation { Encrypt = 0, Decrypt = 1 };

    // The result of the operation, or a null array (isNull()) when it fails:
    // an unknown operation, input that is not whole blocks, or bad padding.
    static QByteArray AES128Operation(const QByteArray &data, int operation, const QString &key, const QString &iv);
    static QByteArray AES128DecryptWithKey(const QByteArray &data, const QString &key, const QString &iv);

    static QByteArray cipherMaterial(const QString &text);
};
