/*
 * Deciphers the encrypted lists among the resource files and checks the structure of what comes
 * out. The raw bytes pass through EncryptManager, which yields a map, an array or plain bytes, and
 * plain bytes are then unpacked with KeyedArchive. The last test uses the wrong key pair and a
 * cipher damaged on purpose to show that failures come back as empty or invalid results.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "platform/AppPaths.h"
#include "platform/KeyedArchive.h"
#include "public/CipherKeys.h"
#include "public/DataAES.h"
#include "public/EncryptManager.h"
#include "public/QaWebUtility.h"

namespace {

// A file that cannot be opened gives empty bytes, so it shows up as a failed check on the
// deciphered content.
QByteArray resource(const QString &name)
{
    QFile file(AppPaths::resourcePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(EncryptManager, SignatureListDeciphersToCodeAndDigestRecords)
{
    const QVariantMap record = EncryptManager::decryptDataWithDic(resource("CV.data"));
    ASSERT_TRUE(record.contains("code"));
    ASSERT_TRUE(record.contains("md5"));

    const QVariantList codes = record.value("code").toList();
    ASSERT_FALSE(codes.isEmpty());
    const QVariantMap pattern = codes.first().toMap();
    const QByteArray bytes = pattern.value("virus_code").toByteArray();
    EXPECT_EQ(pattern.value("start_index").toLongLong(), 0);
    // The stored length has to agree with the pattern's real size.
    EXPECT_EQ(pattern.value("bytes").toLongLong(), bytes.size());
    EXPECT_FALSE(pattern.value("virus_name").toString().isEmpty());

    // The digest signature is the SHA-256 of a file made of exactly that pattern.
    const QVariantList digests = record.value("md5").toList();
    ASSERT_FALSE(digests.isEmpty());
    EXPECT_EQ(digests.first().toMap().value("md5_code").toString(), QaWebUtility::hashData(bytes, QaWebUtility::SHA256));
    EXPECT_FALSE(digests.first().toMap().value("information").toString().isEmpty());
}

TEST(EncryptManager, CookieAndAdwareListsDecipher)
{
    const QVariantList domains = EncryptManager::decryptDataWithArray(resource("CV3.data"));
    ASSERT_FALSE(domains.isEmpty());
    // Each entry must be a string without the leading dot that cookie domains often carry.
    for (const QVariant &domain : domains) {
        EXPECT_EQ(domain.typeId(), QMetaType::QString);
        EXPECT_FALSE(domain.toString().startsWith('.'));
    }

    const QByteArray plain = EncryptManager::decryptDataForData(resource("adware.plist"));
    ASSERT_FALSE(plain.isNull());
    const QVariantList definitions = KeyedArchive::decode(plain).toMap().value("Adware").toList();
    ASSERT_FALSE(definitions.isEmpty());
    for (const QVariant &definition : definitions)
        EXPECT_FALSE(definition.toMap().value("name").toString().isEmpty());
}

TEST(EncryptManager, WrongPairsAndBadPaddingGiveNothing)
{
    EXPECT_TRUE(CipherKeys::pair(1).isValid());
    EXPECT_TRUE(CipherKeys::pair(2).isValid());
    EXPECT_FALSE(CipherKeys::pair(3).isValid());
    EXPECT_NE(CipherKeys::pair(1).key, CipherKeys::pair(2).key);

    // The adware list is under pair 2, so pair 1 cannot unpack it, and the other way round.
    EXPECT_TRUE(EncryptManager::decryptDataWithArray(resource("adware.plist")).isEmpty());
    // Checked after decoding, because a wrong key can by chance leave valid padding and so yield
    // meaningless bytes instead of null.
    EXPECT_FALSE(KeyedArchive::decode(EncryptManager::decryptDataForData(resource("CV3.data"))).isValid());

    // Make the last block's padding byte 0x11 through the block before it.
    const CipherKeys::Pair pair = CipherKeys::pair(1);
    QByteArray cipher = DataAES::AES128Operation(KeyedArchive::encode(QVariantList{"x"}), DataAES::Encrypt, pair.key, pair.iv);
    // PKCS#7 adds 1 to 16 bytes, each holding the count: 100 bytes would get 12, and an exact
    // multiple of 16 gets 16.
    const int padding = 16 - (KeyedArchive::encode(QVariantList{"x"}).size() % 16);
    // This is the last byte of the second-last block, which CBC xors into the last plain byte.
    // There padding ^ (padding ^ 0x11) leaves 0x11, or 17, one more than padding can be.
    cipher[cipher.size() - 17] = static_cast<char>(cipher[cipher.size() - 17] ^ (padding ^ 0x11));
    EXPECT_TRUE(EncryptManager::decryptDataWithArray(cipher).isEmpty());
    EXPECT_TRUE(EncryptManager::decryptDataWithDic(QByteArray()).isEmpty());
}
