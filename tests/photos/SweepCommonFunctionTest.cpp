/*
 * Pins down the helpers for size and time texts, raw extensions, free file names, partial MD5
 * digests and metadata dates. Most expectations are fixed values, with the size and time cases set
 * on both sides of a unit change, where an off-by-one would show. The name and digest tests write
 * files under the test home; the digests are compared with sums computed here from stated byte
 * ranges.
 */
#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

#include "photos/SweepCommonFunction.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// Units step by 1,000 and the upper edge belongs to the smaller one: 1,000,000 bytes is still
// "1000" KB, one byte more is "1.0" MB. Up to 1,000 bytes the KB figure has a decimal, above that
// it is whole. Negative sizes read as zero.
TEST(SweepCommonFunction, SizeTextsAroundTheUnitEdges)
{
    const struct
    {
        qint64 bytes;
        const char *spaced;
        const char *compact;
    } cases[] = {
        {0, "0  KB", "0KB"},
        {-5, "0  KB", "0KB"},
        {1, "0.0  KB", "0.0KB"},
        {1000, "1.0  KB", "1.0KB"},
        {1001, "1  KB", "1KB"},
        {1000000, "1000  KB", "1000KB"},
        {1000001, "1.0  MB", "1.0MB"},
        {1000000000, "1000.0  MB", "1000.0MB"},
        {1000000001, "1.0  GB", "1.0GB"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SweepCommonFunction::sizeToString(c.bytes), QString::fromLatin1(c.spaced)) << c.bytes;
        EXPECT_EQ(SweepCommonFunction::sizeToString2(c.bytes), QString::fromLatin1(c.compact)) << c.bytes;
    }
}

TEST(SweepCommonFunction, IntervalTableAndTexts)
{
    // The last two positions share six hours. An index outside the table gives 0, the same as
    // index 0, so the result alone does not reveal a bad index.
    const qint64 seconds[] = {0, 2, 5, 10, 30, 60, 120, 300, 600, 1800, 3600, 10800, 21600, 21600};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(SweepCommonFunction::sweepTime(i), seconds[i]) << i;
    EXPECT_EQ(SweepCommonFunction::sweepTime(14), 0);
    EXPECT_EQ(SweepCommonFunction::sweepTime(-1), 0);

    // The value is cut down to whole units, not rounded: 119 seconds is 1 minute and 7,199 is 1
    // hour. Values below 2, negative ones included, take the singular, and zero alone has no "and
    // less".
    const struct
    {
        qint64 seconds;
        const char *text;
    } texts[] = {
        {0, "0 second"},
        {1, "1 second and less"},
        {-3, "-3 second and less"},
        {2, "2 seconds and less"},
        {59, "59 seconds and less"},
        {60, "1 minute and less"},
        {119, "1 minute and less"},
        {120, "2 minutes and less"},
        {3599, "59 minutes and less"},
        {3600, "1 hour and less"},
        {7199, "1 hour and less"},
        {7200, "2 hours and less"},
        {21600, "6 hours and less"},
    };
    for (const auto &t : texts)
        EXPECT_EQ(SweepCommonFunction::secondToString(t.seconds), QString::fromLatin1(t.text)) << t.seconds;
}

TEST(SweepCommonFunction, RawExtensionsIgnoreCase)
{
    for (const char *ext : {"CR2", "cr2", "Crw", "kdc", "RW2", "x3f", "raf", "ARW", "pef", "NRW", "rwl", "SRF", "orf"})
        EXPECT_TRUE(SweepCommonFunction::isRowFile(QString::fromLatin1(ext))) << ext;
    // NEF and DNG are left to the second check, isRowFile2, which in turn rejects CR2; code that
    // wants both kinds has to ask both.
    for (const char *ext : {"NEF", "dng", "jpg", ""})
        EXPECT_FALSE(SweepCommonFunction::isRowFile(QString::fromLatin1(ext))) << ext;
    EXPECT_TRUE(SweepCommonFunction::isRowFile2(QStringLiteral("nef")));
    EXPECT_TRUE(SweepCommonFunction::isRowFile2(QStringLiteral("DNG")));
    EXPECT_FALSE(SweepCommonFunction::isRowFile2(QStringLiteral("CR2")));
    EXPECT_TRUE(SweepCommonFunction::isImageFile(QStringLiteral("/anything.txt")));
}

TEST(SweepCommonFunction, ExtendNameFindsTheFirstFreeVariant)
{
    // The steps build on each other: each file written takes the name just returned and forces the
    // next number. The number goes before the extension, or at the end when there is none.
    const QString folder = TestEnvironment::home() + QStringLiteral("/names");
    EXPECT_EQ(SweepCommonFunction::extendName(QStringLiteral("IMG_1.JPG"), folder), QStringLiteral("IMG_1.JPG"));
    TestFiles::write(folder + QStringLiteral("/IMG_1.JPG"));
    EXPECT_EQ(SweepCommonFunction::extendName(QStringLiteral("IMG_1.JPG"), folder), QStringLiteral("IMG_1 1.JPG"));
    TestFiles::write(folder + QStringLiteral("/IMG_1 1.JPG"));
    EXPECT_EQ(SweepCommonFunction::extendName(QStringLiteral("IMG_1.JPG"), folder), QStringLiteral("IMG_1 2.JPG"));
    TestFiles::write(folder + QStringLiteral("/README"));
    EXPECT_EQ(SweepCommonFunction::extendName(QStringLiteral("README"), folder), QStringLiteral("README 1"));
}

// Feeds the blocks in the given order into a single MD5, so overlapping ranges count twice. A
// range running past the end is cut short by mid().
QString referenceDigest(const QByteArray &content, const QList<std::pair<qint64, qint64>> &blocks)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const auto &[offset, length] : blocks)
        hash.addData(content.mid(offset, length));
    return QString::fromLatin1(hash.result().toHex());
}

TEST(SweepCommonFunction, LazyMD5ReadsAtMostThreeSpreadBlocks)
{
    const QString dir = TestEnvironment::home();
    const auto content = [](qint64 size) {
        QByteArray bytes(size, '\0');
        // The division term shifts the pattern every 4,096 bytes, so a block read from the wrong
        // place is likely to change the digest.
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 31 + i / 4096) % 251);
        return bytes;
    };
    const QByteArray small = content(5000);
    TestFiles::write(dir + QStringLiteral("/small"), small);
    // Two blocks at 0 and 2,500; the second is cut short by the end.
    EXPECT_EQ(SweepCommonFunction::lazyMD5File(dir + QStringLiteral("/small")), referenceDigest(small, {{0, 4096}, {2500, 2500}}));
    // Bytes 2,500 to 4,095 lie in both blocks and are hashed twice, 6,596 bytes in all, so this is
    // not the MD5 of the whole file.
    EXPECT_NE(SweepCommonFunction::lazyMD5File(dir + QStringLiteral("/small")), referenceDigest(small, {{0, 5000}}));

    // Three blocks start at multiples of 1,000,000 / 3 = 333,333, so only 12,288 bytes enter the
    // digest and a change between them goes unseen.
    const QByteArray large = content(1000000);
    TestFiles::write(dir + QStringLiteral("/large"), large);
    EXPECT_EQ(SweepCommonFunction::lazyMD5File(dir + QStringLiteral("/large")),
        referenceDigest(large, {{0, 4096}, {333333, 4096}, {666666, 4096}}));

    const QByteArray tiny("abc");
    TestFiles::write(dir + QStringLiteral("/tiny"), tiny);
    EXPECT_EQ(SweepCommonFunction::lazyMD5File(dir + QStringLiteral("/tiny")), referenceDigest(tiny, {{0, 3}}));

    // Empty and missing files both give an empty string rather than the MD5 of no data, so the two
    // cannot be told apart by it.
    TestFiles::write(dir + QStringLiteral("/empty"), QByteArray());
    EXPECT_TRUE(SweepCommonFunction::lazyMD5File(dir + QStringLiteral("/empty")).isEmpty());
    EXPECT_TRUE(SweepCommonFunction::lazyMD5File(dir + QStringLiteral("/missing")).isEmpty());
}

TEST(SweepCommonFunction, MetadataDatesParse)
{
    const QDateTime date = SweepCommonFunction::stringToDate2(QStringLiteral("2021:06:05 14:03:09"));
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(date.date(), QDate(2021, 6, 5));
    EXPECT_EQ(date.time(), QTime(14, 3, 9));
    // Only the separators of the date differ from the accepted text, and that is enough to make
    // the result invalid.
    EXPECT_FALSE(SweepCommonFunction::stringToDate2(QStringLiteral("2021-06-05 14:03:09")).isValid());
    EXPECT_FALSE(SweepCommonFunction::dateToString(date).isEmpty());
    EXPECT_TRUE(SweepCommonFunction::dateToString(QDateTime()).isEmpty());
}

} // namespace
