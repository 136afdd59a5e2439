/*
 * Tests how previews of raw photos are made, cached, reused and removed while the scan engine
 * compares photos. The fixture empties the cache folder and installs its own preview writer, so a
 * test can count the writes or make them fail. The tests put filler bytes under raw extensions,
 * hand the paths to a scan, and read the outcome from the write count, the cache folder and the
 * groups. The last two tests do without the fixture and call LibRaw on files from disk.
 */
#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "TestBuildPaths.h"
#include "photos/PhotoFixture.h"
#include "photos/RowFunction.h"
#include "support/TestFiles.h"

using namespace PhotoFixture;

namespace {

// Hidden files are listed too, so a leftover under a dotted name would also be counted.
QStringList cacheFiles()
{
    return QDir(SweepImageScanner::cacheFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The scan engine is one shared instance that outlives each test, whereas the write count and the
// failure switch start afresh with every fixture object.
class RawPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests of one process share the home: start from an empty cache.
        QDir(SweepImageScanner::cacheFolder()).removeRecursively();
        // Writes a small JPEG as the preview, or fails half-way.
        RowFunction::setWriter([this](const QString &raw, const QString &out) {
            // Counted before the failure check, so failed attempts show up in the total as well.
            ++writes;
            if (failing) {
                // Some bytes are left in the output before failure is reported, so a test can see
                // whether the caller clears them away.
                TestFiles::write(out, "partial");
                return false;
            }
            std::vector<uchar> jpeg;
            // The pixels depend on the path alone, not on the raw bytes: two raw files get equal
            // previews unless just one path contains "other".
            cv::imencode(".jpg", noise(40, 30, raw.contains(QLatin1String("other")) ? 2 : 1), jpeg);
            TestFiles::write(out, QByteArray(reinterpret_cast<const char *>(jpeg.data()), qsizetype(jpeg.size())));
            return true;
        });
    }
    void TearDown() override
    {
        // The writer captures this fixture, so it has to be taken out before the object is
        // destroyed; a later call would reach a dead object.
        RowFunction::setWriter(nullptr);
        MetadataQuery::setFactory(nullptr);
    }
    SweepImageScanner *engine() { return SweepImageScanner::shareInstance(); }

    QAtomicInt writes;
    bool failing = false;
};

TEST_F(RawPreviewTest, BothCasesOfTheExtensionGetPreviewsAndGroupThroughThem)
{
    const QString upper = path(QStringLiteral("raw/IMG_1.CR2"));
    const QString lower = path(QStringLiteral("raw/IMG_2.cr2"));
    // Contents and sizes differ, so the two files cannot match by their bytes; only their equal
    // previews can bring them together.
    TestFiles::write(upper, QByteArray(20000, 'a'));
    TestFiles::write(lower, QByteArray(21000, 'b'));
    answer({upper, lower});
    ASSERT_TRUE(scan({path(QStringLiteral("raw"))}, 0));
    EXPECT_EQ(writes.loadAcquire(), 2);
    ASSERT_EQ(groupNames(), (QList<QStringList>{{QStringLiteral("IMG_1.CR2"), QStringLiteral("IMG_2.cr2")}}));
    const CustomerImageList photos = engine()->imageArrays().first()->images();
    EXPECT_TRUE(photos[0]->previewPath().endsWith(QLatin1String(".CR2")));
    EXPECT_TRUE(photos[1]->previewPath().endsWith(QLatin1String(".cr2")));
    // Once a preview exists, the image path points to it, while the size stays that of the raw
    // file (20,000 bytes) and the dimensions come from the 40 x 30 preview.
    EXPECT_EQ(photos[0]->imagePath(), photos[0]->previewPath());
    EXPECT_EQ(photos[0]->size(), 20000);
    EXPECT_EQ(photos[0]->sizeString(), QStringLiteral("40*30"));
    EXPECT_EQ(cacheFiles().size(), 2);
}

TEST_F(RawPreviewTest, CacheIsReusedWhilePathAndSizeStay)
{
    const QString raw = path(QStringLiteral("c/IMG_1.ARW"));
    TestFiles::write(raw, QByteArray(20000, 'a'));
    answer({raw});
    ASSERT_TRUE(scan({path(QStringLiteral("c"))}, 0));
    EXPECT_EQ(writes.loadAcquire(), 1);
    EXPECT_EQ(cacheFiles().size(), 1) << cacheFiles().join(QLatin1Char(' ')).toStdString();
    // Nothing changed on disk, so this scan has to find the first preview again: the count stays
    // at 1.
    ASSERT_TRUE(scan({path(QStringLiteral("c"))}, 0));
    EXPECT_EQ(writes.loadAcquire(), 1);
    EXPECT_EQ(cacheFiles().size(), 1);

    // An edit that changes the size makes a new preview beside the old one.
    TestFiles::write(raw, QByteArray(25000, 'a'));
    answer({raw});
    ASSERT_TRUE(scan({path(QStringLiteral("c"))}, 0));
    EXPECT_EQ(writes.loadAcquire(), 2);
    EXPECT_EQ(cacheFiles().size(), 2);
}

TEST_F(RawPreviewTest, FailedWriteLeavesNoFileAndSkipsThePhoto)
{
    failing = true;
    const QString raw = path(QStringLiteral("f/IMG_1.ORF"));
    TestFiles::write(raw, QByteArray(20000, 'a'));
    // These are the same pixels the writer would have produced for the raw file. Had its preview
    // been made, the two would group, so an empty group list shows that the raw photo was dropped.
    const QString jpeg = write(QStringLiteral("f/IMG_1.jpg"), noise(40, 30, 1));
    answer({raw, jpeg});
    ASSERT_TRUE(scan({path(QStringLiteral("f"))}, 0));
    EXPECT_EQ(writes.loadAcquire(), 1);
    EXPECT_TRUE(cacheFiles().isEmpty());
    EXPECT_TRUE(groupNames().isEmpty()); // the raw photo was left out

    // Without the preview step (mode 1) the raw file is compared itself.
    CustomerImagePtr photo = CustomerImage::create(raw);
    EXPECT_FALSE(engine()->makePreview(photo, 20000));
    EXPECT_TRUE(photo->previewPath().isEmpty());
    EXPECT_TRUE(cacheFiles().isEmpty());
}

TEST_F(RawPreviewTest, ExactCopiesGetPreviewsOnlyWhenTheyJoin)
{
    const QString a = path(QStringLiteral("d/a.NEF"));
    const QString b = path(QStringLiteral("d/b.NEF"));
    const QString lone = path(QStringLiteral("d/lone.CR2"));
    TestFiles::write(a, QByteArray(20000, 'n'));
    TestFiles::write(b, QByteArray(20000, 'n'));
    // Same size as the other two but different bytes, so size alone must not make it a copy. With
    // mode 1 it stays out of the group and costs no preview.
    TestFiles::write(lone, QByteArray(20000, 'l'));
    answer({a, b, lone});
    ASSERT_TRUE(scan({path(QStringLiteral("d"))}, 1));
    EXPECT_EQ(groupNames(), (QList<QStringList>{{QStringLiteral("a.NEF"), QStringLiteral("b.NEF")}}));
    EXPECT_EQ(writes.loadAcquire(), 2); // a and b, not the lone one
}

TEST_F(RawPreviewTest, RemovingARawPhotoRemovesItsPreview)
{
    const QString raw = path(QStringLiteral("r/IMG_1.PEF"));
    TestFiles::write(raw, QByteArray(20000, 'a'));
    CustomerImagePtr photo = CustomerImage::create(raw);
    ASSERT_TRUE(engine()->makePreview(photo, 20000));
    // The preview has to exist first; otherwise its absence after the removal would prove nothing.
    ASSERT_TRUE(QFile::exists(photo->previewPath()));
    EXPECT_TRUE(photo->remove(false));
    EXPECT_FALSE(QFile::exists(raw));
    EXPECT_FALSE(QFile::exists(photo->previewPath()));
}

TEST(RawPreviewLibRaw, AFileThatIsNotRawFailsCleanly)
{
    // No fixture prepares this test, so it empties the cache itself; a preview kept from an
    // earlier test would break the last check.
    QDir(SweepImageScanner::cacheFolder()).removeRecursively();
    const QString jpeg = path(QStringLiteral("l/plain.CR2"));
    // A valid JPEG under a raw extension: the file opens but is not raw, unlike the missing file
    // tried further down.
    TestFiles::write(jpeg, TestFiles::read(write(QStringLiteral("l/plain.jpg"), noise(40, 30, 1))));
    const QString out = path(QStringLiteral("l/out.CR2"));
    EXPECT_FALSE(RowFunction::saveRowWithLibRaw(jpeg, out));
    EXPECT_FALSE(RowFunction::saveRowWithLibRaw(path(QStringLiteral("l/missing.CR2")), out));
    // Through the engine no partial preview stays behind.
    CustomerImagePtr photo = CustomerImage::create(jpeg);
    EXPECT_FALSE(SweepImageScanner::shareInstance()->makePreview(photo, QFileInfo(jpeg).size()));
    EXPECT_TRUE(cacheFiles().isEmpty());
}

} // namespace

// LibRaw itself on small DNGs: the previews it reads safely come out as
// files; a planar preview, which it reads past its buffer, is refused.
TEST(RawPreviewLibRawTest, WritesJpegAndRgbPreviewsAndRefusesPlanarOnes)
{
    const struct
    {
        const char *file;
        bool written;
    } cases[] = {
        {"/fuzz/corpus/RawPreviewFuzz/preview-jpeg.dng", true},
        {"/fuzz/corpus/RawPreviewFuzz/preview-rgb.dng", true},
        {"/tests/photos/fixtures/planar-preview.dng", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString out = path(QStringLiteral("preview.out"));
        // All cases share one output path. Without this, the file written for the RGB case would
        // still be there when the planar one is checked.
        QFile::remove(out);
        EXPECT_EQ(RowFunction::saveRowWithLibRaw(QStringLiteral(MORAVEL_SOURCE_DIR) + QLatin1String(c.file), out), c.written);
        // The size of a missing file is 0, so a refusal may leave either no file or an empty one.
        EXPECT_EQ(QFileInfo(out).size() > 0, c.written);
    }
}
