/*
 * Runs whole scans on the shared scanner with a faked metadata query and checks which files are
 * taken, how equal pictures are grouped and how stopping behaves. A test writes its files under
 * the test home, installs a query with answer() or holdGathering(), starts the scan and then
 * serves the event loop until the finish notice is counted. The query factory has to be in place
 * before the scan starts, because the scan asks it for its query. Scanner, detector, factory and
 * writer are shared by the whole process, so groups of one scan can still be there when the next
 * begins.
 */
#include <QAtomicInt>
#include <gtest/gtest.h>

#include "photos/PhotoFixture.h"
#include "photos/RowFunction.h"
#include "photos/SweepCommonFunction.h"
#include "platform/AppPaths.h"
#include "platform/FaceDetector.h"
#include "platform/UserDefaults.h"
#include "support/TestFiles.h"

using namespace PhotoFixture;

namespace {

// Counts the photos the eye pass looks at; finds no face.
class CountingDetector : public FaceDetector
{
public:
    Result detect(const QString &) override
    {
        ++calls;
        return Result{{}, 100, 100};
    }
    // Atomic, so the count stays right even when detect() runs on a worker thread.
    QAtomicInt calls;
};

class PhotoDiscoveryTest : public ::testing::Test
{
protected:
    void SetUp() override { FaceDetector::setInstance(&detector); }
    // The detector is a member of the fixture and dies with it, so the global pointer must be
    // cleared here. Factories and writers may hold references to locals of the test body, which
    // are already gone at this point.
    void TearDown() override
    {
        FaceDetector::setInstance(nullptr);
        MetadataQuery::setFactory(nullptr);
        RowFunction::setWriter(nullptr);
    }
    SweepImageScanner *engine() { return SweepImageScanner::shareInstance(); }

    CountingDetector detector;
};

TEST_F(PhotoDiscoveryTest, NameFilter)
{
    // "Thumbnails" rejects a path even inside a longer folder name. "@2x" rejects only at the end
    // of the file name, with or without an extension after it, so "icon@2x copy.png" and a folder
    // called "@2x" pass.
    const struct
    {
        const char *path;
        bool taken;
    } cases[] = {
        {"/h/Pictures/a.jpg", true},
        {"/h/Pictures/Thumbnails/a.jpg", false},
        {"/h/Pictures/MyThumbnailsOld/a.jpg", false},
        {"/h/Previews/a.jpg", false},
        {"/h/thumbnails/a.jpg", true}, // the test is case-sensitive
        {"/h/icon@2x.png", false},
        {"/h/icon@2x", false},
        {"/h/icon@2x copy.png", true},
        {"/h/@2x/icon.png", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SweepImageScanner::passesNameFilter(QString::fromLatin1(c.path)), c.taken) << c.path;
}

TEST_F(PhotoDiscoveryTest, QueryPathHonoursListsAndRunsTheEyePass)
{
    // The same picture goes under each name, so a file missing from the group was dropped by a
    // filter and not because its content differs.
    const cv::Mat picture = noise(64, 48, 3);
    QStringList files;
    for (const char *name : {"q/a.png", "q/b.png", "q/ignored.png", "q/Thumbnails/c.png", "q/d@2x.png"})
        files.append(write(QString::fromLatin1(name), picture));
    // Listed extensions are skipped whatever their case.
    TestFiles::write(path(QStringLiteral("q/skip.gif")), TestFiles::read(files[0]));
    files.append(path(QStringLiteral("q/skip.gif")));
    // A copy inside Moravel's own data folder is never taken.
    const QString own = AppPaths::dataPath() + QStringLiteral("/own.png");
    TestFiles::write(own, TestFiles::read(files[0]));
    files.append(own);
    // files[2] is q/ignored.png; the ignore list holds full paths.
    UserDefaults::standard().setValue(SweepCommonFunction::kIgnoreListKey, QStringList{files[2]});
    UserDefaults::standard().setValue(SweepCommonFunction::kExtensionKey, QStringList{QStringLiteral("GIF")});
    answer(files);

    QStringList notices;
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(
        &owner, SweepImageScanner::kScanNotice, [&notices](const Notification &note) { notices.append(note.object.toString()); });
    // The counter has to be observing before startScan, or an early finish notice would be missed.
    FinishCounter finished;
    engine()->startScan({path(QStringLiteral("q"))}, 1);
    // The first notice comes at once, on the calling thread.
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_EQ(notices.first(), QStringLiteral("Loading photos..."));
    ASSERT_TRUE(finished.waitFor());
    EXPECT_EQ(finished.count, 1);
    EXPECT_GE(notices.size(), 2);
    EXPECT_EQ(groupNames(), (QList<QStringList>{{QStringLiteral("a.png"), QStringLiteral("b.png")}}));
    // Seven files were answered and five filtered out, so two calls show that the eye pass looks
    // only at photos that were taken.
    EXPECT_EQ(detector.calls.loadAcquire(), 2);
}

TEST_F(PhotoDiscoveryTest, EmptyQueryFallsBackToTheWalk)
{
    // The walk takes every file that is not hidden, whatever its type or
    // size, ignores both lists and runs no eye pass.
    TestFiles::write(path(QStringLiteral("w/notes.txt")), "same words");
    TestFiles::write(path(QStringLiteral("w/sub/notes copy.txt")), "same words");
    TestFiles::write(path(QStringLiteral("w/.hidden.txt")), "same words");
    TestFiles::write(path(QStringLiteral("w/.hid/inside.txt")), "same words");
    TestFiles::write(path(QStringLiteral("w/ignored.txt")), "same words");
    TestFiles::write(path(QStringLiteral("w/other.txt")), "other words");
    UserDefaults::standard().setValue(SweepCommonFunction::kIgnoreListKey, QStringList{path(QStringLiteral("w/ignored.txt"))});
    UserDefaults::standard().setValue(SweepCommonFunction::kExtensionKey, QStringList{QStringLiteral("TXT")});
    answer({});
    ASSERT_TRUE(scan({path(QStringLiteral("w"))}, 1));
    const QList<QStringList> groups = groupNames();
    ASSERT_EQ(groups.size(), 1);
    QStringList names = groups.first();
    // The order in which a walk meets files depends on the file system, so the names are sorted
    // before they are compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("ignored.txt"), QStringLiteral("notes copy.txt"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(detector.calls.loadAcquire(), 0);

    // A query that cannot start walks as well.
    MetadataQuery::setFactory([] { return std::make_shared<FakeQuery>(QList<MetadataQuery::Item>(), false); });
    // This query returns false from start() and never reports a result. The files are still on
    // disk, so the walk finds the same single group again.
    ASSERT_TRUE(scan({path(QStringLiteral("w"))}, 1));
    EXPECT_EQ(groupNames().size(), 1);
}

TEST_F(PhotoDiscoveryTest, GroupsOfTwoOrMoreInDiscoveryOrder)
{
    QStringList files;
    // Discovery order: 1 (x), 2 (y), 3 (x), 4 (z), 5 (y), 6 (y).
    const int seeds[] = {1, 2, 1, 3, 2, 2};
    // The seed alone decides the pixels: 1 and 3 are one picture, 2, 5 and 6 another, and 4
    // matches nothing.
    for (int i = 0; i < 6; ++i)
        files.append(write(QStringLiteral("o/%1.png").arg(i + 1), noise(32, 32, seeds[i])));
    answer(files);
    ASSERT_TRUE(scan({path(QStringLiteral("o"))}, 1));
    EXPECT_EQ(groupNames(),
        (QList<QStringList>{{QStringLiteral("1.png"), QStringLiteral("3.png")},
            {QStringLiteral("2.png"), QStringLiteral("5.png"), QStringLiteral("6.png")}}));
    for (const ImageArrayPtr &group : engine()->imageArrays()) {
        for (const CustomerImagePtr &photo : group->images())
            EXPECT_EQ(photo->array(), group);
    }
    EXPECT_EQ(SweepImageScanner::imageCountWithGroup(engine()->imageArrays()), 5);

    // A scan of unique photos publishes nothing.
    answer({files[0], files[1], files[3]});
    // The pictures have seeds 1, 2 and 3. The two groups of the previous scan must be gone as
    // well.
    ASSERT_TRUE(scan({path(QStringLiteral("o"))}, 1));
    EXPECT_TRUE(engine()->imageArrays().isEmpty());
}

TEST_F(PhotoDiscoveryTest, PublishedGroupsAreNewObjects)
{
    // Pictures named as raw files of the second list get their previews
    // asked for as they join: the hook sees the groups published so far.
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        files.append(path(QStringLiteral("pub/%1.NEF").arg(i)));
        // The picture is encoded as PNG first and its bytes are copied, because cv::imwrite picks
        // the format from the extension. The PNG sources lie outside the scanned folder.
        TestFiles::write(files.last(), TestFiles::read(write(QStringLiteral("src/%1.png").arg(i), noise(32, 32, 7))));
    }
    answer(files);
    QList<ImageArrayList> seen;
    RowFunction::setWriter([&seen](const QString &, const QString &) {
        seen.append(SweepImageScanner::shareInstance()->imageArrays());
        return false;
    });
    ASSERT_TRUE(scan({path(QStringLiteral("pub"))}, 0));
    const ImageArrayList last = engine()->imageArrays();
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last.first()->count(), 4);
    // The third photo joins after the first publication (two photos).
    ASSERT_GE(seen.size(), 3);
    // The third call comes while only the first two photos are published, so this snapshot holds a
    // pair although the final group has four. It still counts two afterwards, so a list already
    // handed out does not grow.
    ASSERT_EQ(seen[2].size(), 1);
    EXPECT_NE(seen[2].first(), last.first());
    EXPECT_EQ(seen[2].first()->count(), 2);
    // The photo records are shared, so a check mark carries over.
    seen[2].first()->images().first()->setIsCheck(true);
    EXPECT_TRUE(last.first()->images().first()->isCheck());
}

TEST_F(PhotoDiscoveryTest, StopDuringGatheringEndsWithOneFinish)
{
    std::shared_ptr<FakeQuery> held;
    // The held query starts but never delivers, which keeps the scan in its gathering stage until
    // it is stopped.
    holdGathering(&held);
    FinishCounter finished;
    engine()->startScan({path(QStringLiteral("none"))}, 0);
    EXPECT_TRUE(engine()->isScanning());
    engine()->stopScan();
    ASSERT_TRUE(finished.waitFor());
    EXPECT_EQ(finished.count, 1);
    EXPECT_FALSE(engine()->isScanning());
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->isStopped());
    // A second stop adds nothing.
    engine()->stopScan();
    // This wait is meant to run out; it only serves the event loop so that a late second notice
    // would be counted.
    finished.waitFor(2, 500);
    EXPECT_EQ(finished.count, 1);
}

TEST_F(PhotoDiscoveryTest, AScanStoppedWhileGatheringShowsNoEarlierGroups)
{
    QStringList files;
    for (int i = 0; i < 3; ++i)
        files.append(write(QStringLiteral("old/%1.png").arg(i), noise(32, 32, 5)));
    answer(files);
    ASSERT_TRUE(scan({path(QStringLiteral("old"))}, 1));
    ASSERT_EQ(engine()->imageArrays().size(), 1);

    std::shared_ptr<FakeQuery> held;
    holdGathering(&held);
    FinishCounter finished;
    engine()->startScan({path(QStringLiteral("old"))}, 1);
    // Starting a scan clears the published groups at once, before the query has answered.
    EXPECT_TRUE(engine()->imageArrays().isEmpty());
    engine()->stopScan();
    ASSERT_TRUE(finished.waitFor());
    EXPECT_TRUE(engine()->imageArrays().isEmpty());
    EXPECT_EQ(engine()->selectCount(), 0);
}

TEST_F(PhotoDiscoveryTest, StopDuringTheWalkEndsWithOneFinish)
{
    // The first raw photo the walk meets asks for the stop.
    for (int i = 0; i < 5; ++i)
        write(QStringLiteral("sw/%1.png").arg(i), noise(32, 32, 1));
    TestFiles::write(path(QStringLiteral("sw/z/raw.CR2")), QByteArray(20000, 'r'));
    QAtomicInt writes;
    RowFunction::setWriter([&writes](const QString &, const QString &) {
        ++writes;
        // The stop comes from inside the scan's own callback, so a stop that waited for the scan
        // to end would never return.
        SweepImageScanner::shareInstance()->stopScan();
        return false;
    });
    answer({});
    FinishCounter finished;
    engine()->startScan({path(QStringLiteral("sw"))}, 0);
    ASSERT_TRUE(finished.waitFor());
    finished.waitFor(2, 500);
    EXPECT_EQ(finished.count, 1);
    // One write proves that the hook ran, so the scan was really stopped by it and did not just
    // reach its end.
    EXPECT_EQ(writes.loadAcquire(), 1);
    EXPECT_FALSE(engine()->isScanning());
}

TEST_F(PhotoDiscoveryTest, AScanWhileOneRunsIsRefused)
{
    std::shared_ptr<FakeQuery> held;
    holdGathering(&held);
    FinishCounter finished;
    engine()->startScan({path(QStringLiteral("none"))}, 0);
    // The factory overwrites held for each query it makes. The copy keeps the first query alive,
    // so a second one could not reuse its address and pass as equal.
    const std::shared_ptr<FakeQuery> first = held;
    engine()->startScan({path(QStringLiteral("none"))}, 0);
    EXPECT_EQ(held, first); // no second query
    engine()->stopScan();
    ASSERT_TRUE(finished.waitFor());
    finished.waitFor(2, 500);
    EXPECT_EQ(finished.count, 1);
}

} // namespace
