/*
 * Checks alias records, byte strings starting with MRVALIAS that lead back to a file or folder,
 * and the files that hold them. Encoding takes an absolute path to an existing item; resolving
 * gives the path back together with a stale flag and a status. The tests go from a good record to
 * a replaced or missing target, then to damaged bytes, and finally to alias files on disk, where a
 * failed write must leave the old content in place.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "platform/AliasFile.h"
#include "platform/AliasRecord.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

class AliasTest : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return m_dir.path() + "/" + relative; }
    // Each test gets its own fixture object and so its own folder, which is removed with its
    // contents when the object goes.
    QTemporaryDir m_dir{TestEnvironment::home() + "/alias-XXXXXX"};
};

} // namespace

TEST_F(AliasTest, RecordsResolveToTheirFileOrFolder)
{
    TestFiles::write(path("Nöte 1.txt"));
    QDir().mkpath(path("Folder.app"));
    for (const QString &target : {path("Nöte 1.txt"), path("Folder.app")}) {
        const QByteArray record = AliasRecord::encode(target);
        ASSERT_TRUE(record.startsWith("MRVALIAS"));
        // Both start at values a successful resolve has to overwrite, so an output that was never
        // written shows up as a failure.
        bool stale = true;
        int status = 99;
        EXPECT_EQ(AliasRecord::resolve(record, &stale, &status), target);
        EXPECT_FALSE(stale);
        EXPECT_EQ(status, AliasRecord::NoError);
        EXPECT_EQ(AliasRecord::recordedPath(record), target);
        EXPECT_EQ(AliasRecord::resolve(AliasRecord::encode(target + "/")), target) << "recorded in clean form";
    }
}

TEST_F(AliasTest, AMissingTargetFailsAndAReplacedOneIsStale)
{
    TestFiles::write(path("app"), "old");
    const QByteArray record = AliasRecord::encode(path("app"));

    // A new file put in its place (both exist at once, so the inode differs).
    TestFiles::write(path("app.new"), "new");
    // The rename replaces the old file under the same name. The path still resolves, but to a
    // different item, so the result is the path with the stale flag set.
    ASSERT_TRUE(::rename(QFile::encodeName(path("app.new")), QFile::encodeName(path("app"))) == 0);
    bool stale = false;
    EXPECT_EQ(AliasRecord::resolve(record, &stale), path("app"));
    EXPECT_TRUE(stale);

    ASSERT_TRUE(QFile::remove(path("app")));
    stale = false;
    int status = 0;
    EXPECT_TRUE(AliasRecord::resolve(record, &stale, &status).isEmpty());
    EXPECT_EQ(status, AliasRecord::TargetMissing);
    EXPECT_FALSE(stale) << "left alone on failure";
    EXPECT_TRUE(AliasRecord::encode(path("app")).isEmpty()) << "no record for a missing item";
    EXPECT_TRUE(AliasRecord::encode("relative/path").isEmpty());
}

TEST_F(AliasTest, MalformedDataResolvesToNothing)
{
    TestFiles::write(path("t"));
    // The damaged records are made from this valid one, each with a single change, so that change
    // alone must cause the refusal.
    const QByteArray good = AliasRecord::encode(path("t"));
    QByteArray wrongVersion = good;
    // Index 8 is the first byte after the eight letters of MRVALIAS.
    wrongVersion[8] = 2;
    QByteArray relative = good;
    // Overwrites the first byte after the header, so the recorded path no longer begins with a
    // slash.
    relative[AliasRecord::HeaderSize] = 'x';
    QByteArray hugeLength = good;
    // Writes 4294967280 as a big-endian length, far more than the record holds. Adding 16 or more
    // to it in 32 bits would wrap round to a small number, so a bounds check must not be done that
    // way.
    qToBigEndian<quint32>(0xFFFFFFF0u, reinterpret_cast<uchar *>(hugeLength.data()) + 26);

    // The length has to match exactly: a record one byte short and one with a byte added are both
    // refused.
    const QList<QByteArray> garbage = {
        QByteArray(),
        QByteArray("MRVALIAS"),
        QByteArray(200, '\xff'),
        QByteArray("book\0\0\0\0mark", 12),
        good.left(good.size() - 1),
        good + 'x',
        wrongVersion,
        relative,
        hugeLength,
    };
    for (const QByteArray &data : garbage) {
        int status = 0;
        EXPECT_TRUE(AliasRecord::resolve(data, nullptr, &status).isEmpty()) << data.toHex().toStdString();
        EXPECT_EQ(status, AliasRecord::Malformed) << data.toHex().toStdString();
        EXPECT_FALSE(AliasRecord::isRecord(data));
    }
}

TEST_F(AliasTest, AliasFilesAreRegularFilesHoldingARecord)
{
    QDir().mkpath(path("Documents"));
    // Seven of the eight marker letters, so the file falls one byte short of looking like an
    // alias.
    TestFiles::write(path("plain.txt"), "MRVALIA");
    ASSERT_TRUE(AliasFile::write(path("Documents alias"), path("Documents")));

    EXPECT_TRUE(AliasFile::isAliasFile(path("Documents alias")));
    EXPECT_EQ(AliasFile::resolve(path("Documents alias")), path("Documents"));
    EXPECT_FALSE(AliasFile::isAliasFile(path("plain.txt")));
    EXPECT_FALSE(AliasFile::isAliasFile(path("Documents")));
    EXPECT_TRUE(AliasFile::read(path("plain.txt")).isEmpty());

    // A symbolic link stays a link, even to an alias file.
    ASSERT_TRUE(QFile::link(path("Documents alias"), path("link")));
    EXPECT_FALSE(AliasFile::isAliasFile(path("link")));

    // Broken: target gone, or a record that does not parse.
    ASSERT_TRUE(QDir(path("Documents")).removeRecursively());
    int status = 0;
    EXPECT_TRUE(AliasFile::resolve(path("Documents alias"), nullptr, &status).isEmpty());
    EXPECT_EQ(status, AliasRecord::TargetMissing);
    TestFiles::write(path("bad alias"), "MRVALIAS and then nonsense");
    // A file that begins with the marker counts as an alias file even when the rest does not
    // parse; resolving it is what reports Malformed.
    EXPECT_TRUE(AliasFile::isAliasFile(path("bad alias")));
    EXPECT_TRUE(AliasFile::resolve(path("bad alias"), nullptr, &status).isEmpty());
    EXPECT_EQ(status, AliasRecord::Malformed);
}

TEST_F(AliasTest, RepointingReplacesTheRecordOrLeavesTheFileAlone)
{
    TestFiles::write(path("one"));
    TestFiles::write(path("two"));
    ASSERT_TRUE(AliasFile::write(path("alias"), path("one")));
    ASSERT_TRUE(AliasFile::write(path("alias"), path("two")));
    EXPECT_EQ(AliasFile::resolve(path("alias")), path("two"));

    // The bytes are compared across the failed write, since a file emptied or half written would
    // also have lost its old target.
    const QByteArray before = TestFiles::read(path("alias"));
    EXPECT_FALSE(AliasFile::write(path("alias"), path("missing")));
    EXPECT_EQ(TestFiles::read(path("alias")), before);

    // Never written through a link or over a folder.
    ASSERT_TRUE(QFile::link(path("two"), path("link")));
    EXPECT_FALSE(AliasFile::write(path("link"), path("one")));
    EXPECT_EQ(TestFiles::read(path("two")), "x");
    QDir().mkpath(path("folder"));
    EXPECT_FALSE(AliasFile::write(path("folder"), path("one")));
}
