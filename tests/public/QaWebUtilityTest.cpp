/*
 * Checks the hex digests QaWebUtility gives for files, bytes and strings, where a number from 0 to
 * 3 chooses MD5, SHA-1, SHA-256 or SHA-512. Files are written to the test home first and then read
 * back by path. Whatever yields no digest, be it an unknown kind, an unreadable path or a stop,
 * must come back as a null string.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "public/QaWebUtility.h"
#include "support/TestEnvironment.h"

namespace {

// Returns the path even if the file could not be opened; the digest check that follows then fails
// on a null string. A file already there under that name is overwritten.
QString fileWith(const QString &name, const QByteArray &content)
{
    const QString path = TestEnvironment::home() + "/" + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

} // namespace

TEST(QaWebUtility, FileDigestsMatchKnownVectors)
{
    const QString empty = fileWith("empty", "");
    const QString abc = fileWith("abc", "abc");
    struct Case
    {
        int kind;
        const char *ofEmpty;
        const char *ofAbc;
    };
    const Case cases[] = {
        {0, "d41d8cd98f00b204e9800998ecf8427e", "900150983cd24fb0d6963f7d28e17f72"},
        {1, "da39a3ee5e6b4b0d3255bfef95601890afd80709", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {2, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {3,
            "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da"
            "3e",
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca4"
            "9f"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // An empty file still has a digest, which keeps it apart from the null string of a failed
        // read.
        EXPECT_EQ(QaWebUtility::hashFile(empty, c.kind), QLatin1String(c.ofEmpty));
        EXPECT_EQ(QaWebUtility::hashFile(abc, c.kind), QLatin1String(c.ofAbc));
        EXPECT_EQ(QaWebUtility::hashData("abc", c.kind), QLatin1String(c.ofAbc));
        EXPECT_EQ(QaWebUtility::hashString(QStringLiteral("abc"), c.kind), QLatin1String(c.ofAbc));
    }
}

TEST(QaWebUtility, LargeFilesStreamAcrossPieceBoundaries)
{
    // One million "a": 244 full pieces and a partial one.
    const QString path = fileWith("million-a", QByteArray(1000000, 'a'));
    // With pieces of 4096 bytes, 244 of them cover 999424, which leaves 576 for the last.
    EXPECT_EQ(QaWebUtility::hashFile(path, QaWebUtility::SHA256), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // 8192 bytes are exactly two pieces, so no partial piece is left to close the digest.
    const QString exact = fileWith("two-pieces", QByteArray(8192, 'z'));
    EXPECT_EQ(QaWebUtility::hashFile(exact, QaWebUtility::SHA1), QaWebUtility::hashData(QByteArray(8192, 'z'), QaWebUtility::SHA1));
    // A stop ends the reading: no digest of part of the file.
    const std::atomic<bool> running{false};
    const std::atomic<bool> stopped{true};
    // A flag that stays false must give the same digest as no flag.
    EXPECT_EQ(QaWebUtility::hashFile(exact, QaWebUtility::SHA1, &running), QaWebUtility::hashFile(exact, QaWebUtility::SHA1));
    EXPECT_TRUE(QaWebUtility::hashFile(path, QaWebUtility::SHA256, &stopped).isNull());
}

TEST(QaWebUtility, UnknownKindsAndUnreadablePathsGiveNothing)
{
    // Opening a FIFO for reading blocks until a writer comes: returning at all
    // shows that an unknown kind never opens the file.
    const QString fifo = TestEnvironment::home() + "/fifo";
    // Must succeed: a missing file gives null as well, so without the FIFO the checks below would
    // show nothing.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // -1 and 4 lie just outside the known kinds 0 to 3.
    for (int kind : {-1, 4, 99}) {
        EXPECT_TRUE(QaWebUtility::hashFile(fifo, kind).isNull()) << kind;
        EXPECT_TRUE(QaWebUtility::hashData("abc", kind).isNull()) << kind;
    }
    EXPECT_TRUE(QaWebUtility::hashFile(TestEnvironment::home() + "/missing", 2).isNull());
    EXPECT_TRUE(QaWebUtility::hashFile(TestEnvironment::home(), 2).isNull());
    // SHA-1 has 20 bytes, written as two hex digits each.
    EXPECT_EQ(QaWebUtility::hashFile(fileWith("sha1", "x"), QaWebUtility::SHA1).size(), 40);
}
