#include <gtest/gtest.h>

#include "public/DataAES.h"

namespace {
const QString kKey = QStringLiteral("test-key-13ch");
const QString kIv = QStringLiteral("iv-8char");
} // namespace

TEST(DataAES, KeyTextsBecomeZeroPaddedSixteenBytes)
{
    EXPECT_EQ(DataAES::cipherMaterial(kKey), QByteArray("test-key-13ch\0\0\0", 16));
    EXPECT_EQ(DataAES::cipherMaterial(kIv), QByteArray("iv-8char\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(DataAES::cipherMaterial(QStringLiteral("0123456789abcdefXYZ")), QByteArray("0123456789abcdef"));
    EXPECT_EQ(DataAES::cipherMaterial(QString()), QByteArray(16, '\0'));
}

TEST(DataAES, SixteenBytesEncipherToThirtyTwoAndBack)
{
    const QByteArray plain("0123456789abcdef");
    const QByteArray cipher = DataAES::AES128Operation(plain, DataAES::Encrypt, kKey, kIv);
    // Reference output of AES-128-CBC with PKCS#7 under the same zero-padded key and IV.
    EXPECT_EQ(cipher.toHex(), "30312c2bdd76c03eacab4578a7bae9046bfad5fc545104b0fec5ec6ae6bde0fa");
    ASSERT_EQ(cipher.size(), 32);
    EXPECT_EQ(DataAES::AES128DecryptWithKey(cipher, kKey, kIv), plain);
    EXPECT_EQ(DataAES::AES128Operation(cipher, DataAES::Decrypt, kKey, kIv), plain);

    const QByteArray emptyCipher = DataAES::AES128Operation(QByteArray(), DataAES::Encrypt, kKey, kIv);
    EXPECT_EQ(emptyCipher.size(), 16);
    const QByteArray emptyPlain = DataAES::AES128DecryptWithKey(emptyCipher, kKey, kIv);
    EXPECT_FALSE(emptyPlain.isNull());
    EXPECT_TRUE(emptyPlain.isEmpty());
}

TEST(DataAES, UndecipherableInputGivesNull)
{
    const QByteArray cipher = DataAES::AES128Operation(QByteArray("0123456789abcdef"), DataAES::Encrypt, kKey, kIv);
    ASSERT_EQ(cipher.size(), 32);

    // In CBC the last plain block is D(C2) xor C1: changing C1's last byte turns
    // the full padding block's final 0x10 into 0x11, which no padding can be.
    QByteArray badPadding = cipher;
    badPadding[15] = static_cast<char>(badPadding[15] ^ (0x10 ^ 0x11));
    EXPECT_TRUE(DataAES::AES128DecryptWithKey(badPadding, kKey, kIv).isNull());

    EXPECT_TRUE(DataAES::AES128DecryptWithKey(cipher.left(31), kKey, kIv).isNull());
    EXPECT_TRUE(DataAES::AES128DecryptWithKey(QByteArray(), kKey, kIv).isNull());
    EXPECT_TRUE(DataAES::AES128Operation(cipher, 2, kKey, kIv).isNull());
}
