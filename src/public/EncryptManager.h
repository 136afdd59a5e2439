#pragma once

#include <QByteArray>
#include <QVariantList>
#include <QVariantMap>

// Deciphers the enciphered resources: AES-128-CBC with the key pairs of
// CipherKeys, then (for the first two) a keyed archive.
class EncryptManager
{
public:
    // The contents of "CV.data": the signature record, or an empty map.
    static QVariantMap decryptDataWithDic(const QByteArray &contents);
    // The contents of "CV3.data": the malicious cookie domains, or an empty list.
    static QVariantList decryptDataWithArray(const QByteArray &contents);
    // The contents of "adware.plist": the deciphered bytes (a keyed archive the
    // caller unpacks), or a null array.
    static QByteArray decryptDataForData(const QByteArray &contents);
};
