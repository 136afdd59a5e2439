/*
 * Checks small helpers for stacks, home paths, MD5 keys, path pieces and format strings against
 * exact results. The tests share nothing, and the digests expected are computed with Qt, not
 * written out.
 */
#include <QCryptographicHash>
#include <gtest/gtest.h>

#include "public/FileManagerAddation.h"
#include "public/QueueAddition.h"
#include "public/StringAddition.h"
#include "support/TestEnvironment.h"

TEST(QueueAddition, PopsInReverseOrderAndNothingWhenEmpty)
{
    QStringList stack;
    QueueAddition::queuePush(stack, QStringLiteral("a"));
    QueueAddition::queuePush(stack, QStringLiteral("b"));
    QueueAddition::queuePush(stack, QStringLiteral("c"));
    EXPECT_EQ(QueueAddition::queuePop(stack), QStringLiteral("c"));
    EXPECT_EQ(QueueAddition::queuePop(stack), QStringLiteral("b"));
    EXPECT_EQ(QueueAddition::queuePop(stack), QStringLiteral("a"));
    // An empty stack gives an empty optional, which a caller can tell from a popped empty string.
    EXPECT_FALSE(QueueAddition::queuePop(stack).has_value());
    EXPECT_TRUE(stack.isEmpty());
}

TEST(FileManagerAddation, HomeIsTheRealHomeAndLibraryLiesBelowIt)
{
    EXPECT_EQ(FileManagerAddation::homePath(), TestEnvironment::home());
    EXPECT_EQ(FileManagerAddation::libPath(), TestEnvironment::home() + "/Library");
}

TEST(StringAddition, Md5KeyIsUpperHexOfUtf8BytesAndTheNameWithoutExtension)
{
    // Qt's toHex gives lower-case digits, hence toUpper.
    const auto upperMd5 = [](const QString &text) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
    };
    // The key is 32 hex digits of the whole path, then the file name without its last extension.
    // So archive.tar.gz keeps archive.tar, and the leading dot of .profile starts no extension.
    EXPECT_EQ(StringAddition::MD5("/tmp/shot.png"), upperMd5("/tmp/shot.png") + "shot");
    EXPECT_EQ(StringAddition::MD5("/Users/x/README"), upperMd5("/Users/x/README") + "README");
    EXPECT_EQ(StringAddition::MD5("/a/archive.tar.gz"), upperMd5("/a/archive.tar.gz") + "archive.tar");
    EXPECT_EQ(StringAddition::MD5("/a/.profile"), upperMd5("/a/.profile") + ".profile");

    // Non-ASCII: the digest covers every UTF-8 byte, so a change in the last letter changes it.
    const QString one = QString::fromUtf8("/Bilder/caf\u00e9");
    const QString two = QString::fromUtf8("/Bilder/caf\u00e8");
    EXPECT_EQ(StringAddition::MD5(one), upperMd5(one) + QString::fromUtf8("caf\u00e9"));
    // Only the 32 digits are compared: the names at the end differ anyway and would hide equal
    // digests.
    EXPECT_NE(StringAddition::MD5(one).left(32), StringAddition::MD5(two).left(32));
    EXPECT_EQ(StringAddition::MD5(one).left(32), StringAddition::MD5(one).left(32).toUpper());
}

TEST(StringAddition, PathPieces)
{
    // A trailing slash is ignored, but the root stays "/". A dot in a folder name, as in /a.d/b,
    // gives no extension.
    EXPECT_EQ(StringAddition::lastPathComponent("/a/b.txt/"), "b.txt");
    EXPECT_EQ(StringAddition::lastPathComponent("/"), "/");
    EXPECT_EQ(StringAddition::pathExtension("/a/b.tar.gz"), "gz");
    EXPECT_EQ(StringAddition::pathExtension("/a.d/b"), "");
    EXPECT_EQ(StringAddition::lastComponentWithoutExtension("/a.d/b.c"), "b");
}

TEST(StringAddition, FormatFillsObjectPlaceholders)
{
    struct Case
    {
        const char *format;
        QStringList arguments;
        const char *expected;
    };
    // A plain placeholder takes the next argument, a numbered one picks its own, and a doubled
    // percent sign gives one. A missing argument becomes empty text, a surplus one is ignored, and
    // a percent sign that starts no placeholder stays.
    const Case cases[] = {
        {"%@ junk files can be cleaned", {"3 GB"}, "3 GB junk files can be cleaned"},
        {"%@ %@", {" KB", "to clean"}, " KB to clean"},
        {"%2$@ / %1$@", {"a", "b"}, "b / a"},
        {"100%% of %@", {"x"}, "100% of x"},
        {"Scan Completed", {"Adware"}, "Scan Completed"},
        {"%@ and %@", {"one"}, "one and "},
        {"50% done %", {}, "50% done %"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StringAddition::stringWithFormat(QString::fromUtf8(c.format), c.arguments), QString::fromUtf8(c.expected)) << c.format;
}
