/*
 * Turns enciphered resource bytes into a map, a list or plain bytes. The first two share unpack,
 * which deciphers with key pair 1 and decodes a keyed archive; the third uses pair 2 and leaves
 * decoding to its caller. Failures come back as empty or null values with a console line.
 */
#include "public/EncryptManager.h"

#include "platform/ConsoleLog.h"
#include "platform/KeyedArchive.h"
#include "public/CipherKeys.h"
#include "public/DataAES.h"

namespace {

QByteArray decipher(const QByteArray &contents, int pairNumber)
{
    const CipherKeys::Pair pair = CipherKeys::pair(pairNumber);
    // A missing pair leaves two console lines: this one, then the caller's, which names the
    // resource.
    if (!pair.isValid()) {
        ConsoleLog::log(QStringLiteral("EncryptManager: no key pair %1 in %2").arg(pairNumber).arg(CipherKeys::defaultConfigPath()));
        return {};
    }
    return DataAES::AES128DecryptWithKey(contents, pair.key, pair.iv);
}

// A scan without its lists would look clean, so a resource that does not open is logged.
QVariant unpack(const QByteArray &contents, const char *what)
{
    const QByteArray plain = decipher(contents, 1);
    const QVariant root = plain.isNull() ? QVariant() : KeyedArchive::decode(plain);
    if (!root.isValid())
        ConsoleLog::log(QStringLiteral("EncryptManager: the %1 could not be deciphered").arg(QLatin1String(what)));
    return root;
}

} // namespace

QVariantMap EncryptManager::decryptDataWithDic(const QByteArray &contents)
{
    // A root that decodes to something other than a map also ends as an empty map, but without a
    // log line.
    return unpack(contents, "signature list").toMap();
}

QVariantList EncryptManager::decryptDataWithArray(const QByteArray &contents)
{
    return unpack(contents, "cookie domain list").toList();
}

QByteArray EncryptManager::decryptDataForData(const QByteArray &contents)
{
    const QByteArray plain = decipher(contents, 2);
    // Only a null array counts as failure; an empty one that is not null passes without a log.
    if (plain.isNull())
        ConsoleLog::log(QStringLiteral("EncryptManager: the adware list could not be deciphered"));
    return plain;
}
