/*
 * Exercises the cleaning half of the old-file engine: checked records go to the Trash or are
 * deleted at once, and the result, the per-file rows, the scan tree and the disk must agree
 * afterwards. The fixture writes four files, scans them on a worker and gives its tests the shared
 * engine. A test marks records, calls createCleanData() to build the rows, then runs clean(), in
 * that order. Substitute removers and queries force refusals, stops and a scan that is still
 * running. Records leave the tree once they were tried, so a test that inspects one later keeps
 * its pointer from before the clean.
 */
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <string>
#include <sys/xattr.h>

#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/MetadataQuery.h"
#include "platform/UserDefaults.h"
#include "support/ChangeSinceScan.h"
#include "support/ScopedMount.h"
#include "support/TestFiles.h"

using namespace LargeOldFixture;

namespace {

constexpr qint64 kOldFileCleanDay = 86400;

// Leaves every item where it is.
class RefusingRemover : public FileRemover
{
public:
    bool removeItem(const QString &) override { return false; }
    bool moveToTrash(const QString &, QString *) override { return false; }
};

// Asks the engine to stop on its first removal, then removes as usual.
class StoppingRemover : public FileRemover
{
public:
    bool removeItem(const QString &path) override
    {
        OldFileScan::shareOldFileScan()->cleanStop();
        ++calls;
        return FileRemover::removeItem(path);
    }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        OldFileScan::shareOldFileScan()->cleanStop();
        ++calls;
        return FileRemover::moveToTrash(path, trashed);
    }
    // Both removal modes add to it: 1 means the clean ended after the item in hand, 0 that it
    // never reached a removal.
    int calls = 0;
};

// A query that answers a given list at once, or only when the test calls
// answer() (a scan then runs until it does).
class HeldQuery : public MetadataQuery
{
public:
    HeldQuery(const QList<Item> &answer, bool held)
        : m_answer(answer)
        , m_held(held)
    { }
    bool start() override
    {
        if (!m_held)
            finishGathering(m_answer);
        // True even when held: the query counts as started, and the scan goes on waiting for its
        // results.
        return true;
    }
    void answer() { finishGathering(m_answer); }

private:
    QList<Item> m_answer;
    bool m_held;
};

class OldFileCleanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What an earlier test changed on disk does not carry over.
        for (const char *name : {"home", "spare", ".Trash"})
            QDir(path(name)).removeRecursively();
        // The engine and the defaults are shared by the tests; a REMOVE_IMMEDIATE3 left set would
        // make the Trash tests delete at once.
        UserDefaults::standard().clear();
        walkFoldersInScans();
        // a, b and c are recent and share the age bucket "1 month ago": a and b in its 5MB - 10MB
        // size bucket, c in 10MB - 100MB. d is 400 days old, 34,560,000 s, which lies between
        // 31,536,000 and 63,072,000 and so puts it in "1 year ago".
        a = file("home/a.mov", 6000000);
        b = file("home/b.mov", 7000000);
        c = file("home/c.mov", 20000000);
        d = file("home/sub/d.zip", 8000000, 400 * kOldFileCleanDay);
        runOnWorker([] { OldFileScan::shareOldFileScan()->scanOldFile_New({path("home")}); });
        // A failure here keeps the test body from running, so the bodies can count on all four
        // records being in the tree.
        ASSERT_EQ(engine()->allCount(), 4);
    }
    void TearDown() override
    {
        // A remover installed by a test is a local of that test's body and is already destroyed by
        // now, so the pointer to it must be dropped.
        FileRemover::setInstance(nullptr);
        MetadataQuery::setFactory(nullptr);
    }
    OldFileScan *engine() { return OldFileScan::shareOldFileScan(); }
    // Searches the current tree and gives nullptr for a path it does not hold, which is also how
    // tests see that a record has left.
    CustomFileInfoPtr record(const QString &full)
    {
        for (const CustomFileInfoPtr &file : allRecords()) {
            if (file->path() == full)
                return file;
        }
        return nullptr;
    }
    // Flattens the tree in its own order, age buckets from oldest to newest and the size buckets
    // inside each, which is also the order a clean works in.
    CustomFileInfoList allRecords()
    {
        CustomFileInfoList out;
        for (const OldTypePtr &age : engine()->data()) {
            for (const OldSizeFileInfoPtr &bucket : age->data())
                out += bucket->files();
        }
        return out;
    }
    // Each path must be listed, because the record found is used without a null check.
    void check(const QStringList &paths)
    {
        for (const QString &p : paths)
            record(p)->setIsCheck(true);
    }
    // Runs the clean off the main thread and hands back its result. What goes is decided by the
    // check marks at this moment, not by those createCleanData() saw.
    CleanResultPtr clean()
    {
        CleanResultPtr result;
        runOnWorker([&] { result = engine()->clean(); });
        return result;
    }
    QString a, b, c, d;
};

} // namespace

TEST_F(OldFileCleanTest, CheckedItemsGoToTheTrashWithNameClashesNumbered)
{
    // Takes the name in the Trash beforehand, so the cleaned a.mov must land as "a 2.mov" while
    // c.mov keeps its name.
    file(".Trash/a.mov", 1);
    check({a, c});
    engine()->createCleanData();
    // A copy of the list, but of pointers: the clean marks these same row objects, so they can be
    // read after it.
    const CleanDataList rows = engine()->oldCleanData();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->moduleName(), "Old Files");
    EXPECT_EQ(rows.at(0)->moduleIcon(), "leftbutton-old-normal");
    // Only the first row of the module carries its name; the second leaves it blank.
    EXPECT_TRUE(rows.at(1)->moduleName().isEmpty());
    EXPECT_EQ(rows.at(0)->path(), c); // tree order: the larger size bucket first
    EXPECT_EQ(rows.at(0)->size(), 20000000);
    // The row refers to the very record in the tree, not to a copy, so a mark set on one is seen
    // through the other.
    EXPECT_EQ(rows.at(0)->obj().value<CustomFileInfoPtr>(), record(c));

    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 2);
    // 6,000,000 for a plus 20,000,000 for c.
    EXPECT_EQ(result->totleSize(), 26000000);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(c));
    EXPECT_TRUE(exists(path(".Trash/a 2.mov")));
    EXPECT_TRUE(exists(path(".Trash/c.mov")));
    EXPECT_TRUE(exists(b));
    EXPECT_TRUE(exists(d));
    for (const CleanDataPtr &row : rows) {
        EXPECT_TRUE(row->finish());
        EXPECT_FALSE(row->failed());
    }
    // Handled records leave the tree, and so does the emptied size bucket.
    EXPECT_EQ(engine()->allCount(), 2);
    // c was alone in its size bucket, which goes with it; b keeps the bucket with index 0. Age
    // buckets stay even when empty, so position 4 still means "1 month ago".
    const OldTypePtr month = engine()->data().at(4);
    ASSERT_EQ(month->data().size(), 1);
    EXPECT_EQ(month->data().first()->index(), 0);
    EXPECT_EQ(engine()->data().size(), 5);
}

// A Trash on a disk that keeps no user attributes: the file moves all the
// same, and its line names what was not kept; a file that carried nothing
// says nothing.
TEST_F(OldFileCleanTest, AMoveThatDropsAttributesSaysSoOnItsLine)
{
    // The Trash becomes a file system of its own, so a plain rename cannot reach it and the
    // contents have to be copied across.
    const ScopedMount trash(ScopedMount::Kind::Ramfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    // 4 is the length of "blue" without its terminator; the flags value 0 creates the attribute or
    // replaces it.
    ASSERT_EQ(::setxattr(QFile::encodeName(a).constData(), "user.tag", "blue", 4, 0), 0);
    runOnWorker([] { OldFileScan::shareOldFileScan()->scanOldFile_New({path("home")}); });
    check({a, b});
    // Both records leave the tree during the clean, so they are taken now to read their notes
    // afterwards.
    const CustomFileInfoPtr tagged = record(a);
    const CustomFileInfoPtr plain = record(b);
    engine()->createCleanData();
    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 2);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    EXPECT_FALSE(exists(a));
    EXPECT_TRUE(exists(FileRemover::trashPath() + "/a.mov"));
    // The reason text can be filled for a file that did move. Whether a file stayed must be read
    // from cannotRemoved(), not from a reason being present.
    EXPECT_FALSE(tagged->cannotRemoved());
    EXPECT_TRUE(tagged->cannotRemoveWhy().startsWith("the other disk did not keep user.tag")) << tagged->cannotRemoveWhy().toStdString();
    EXPECT_TRUE(plain->cannotRemoveWhy().isEmpty()) << plain->cannotRemoveWhy().toStdString();
}

TEST_F(OldFileCleanTest, RemovedAtOnceWhenTheModeSaysSo)
{
    UserDefaults::standard().setBool("REMOVE_IMMEDIATE3", true);
    check({d});
    engine()->createCleanData();
    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_EQ(result->totleSize(), 8000000);
    EXPECT_FALSE(exists(d));
    EXPECT_FALSE(exists(path(".Trash/d.zip")));
    // d was the only record of "1 year ago", so no size bucket is left there, yet the age bucket
    // itself keeps position 1.
    EXPECT_TRUE(engine()->data().at(1)->data().isEmpty());
}

TEST_F(OldFileCleanTest, WhatStaysIsMarkedListedAndNotCounted)
{
    RefusingRemover refusing;
    FileRemover::setInstance(&refusing);
    check({a, b});
    engine()->createCleanData();
    const CustomFileInfoPtr recordA = record(a);
    // Builds the display groups from the tree before the clean; the last check relies on these
    // groups not being rebuilt by it.
    engine()->switchShowData(false, OldFileScan::kAllKinds);
    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->totleSize(), 0);
    const QStringList stayed = result->cannotRemovePaths();
    // Compared as sets, so the test does not depend on the order in which the refusals were
    // listed.
    EXPECT_EQ(QSet<QString>(stayed.begin(), stayed.end()), (QSet<QString>{a, b}));
    EXPECT_TRUE(recordA->cannotRemoved());
    EXPECT_EQ(recordA->cannotRemoveWhy(), "it could not be moved to the Trash");
    EXPECT_EQ(result->cannotRemoveReason(a), "it could not be moved to the Trash");
    EXPECT_TRUE(exists(a));
    // A refused row is both failed and finished: finish() says the engine is done with the row,
    // failed() how it went.
    for (const CleanDataPtr &row : engine()->oldCleanData()) {
        EXPECT_TRUE(row->failed());
        EXPECT_TRUE(row->finish());
    }
    // They leave the tree but stay in the groups built before the clean.
    EXPECT_EQ(record(a), nullptr);
    // A refused record leaves the tree just as a removed one does; only the groups still let the
    // user see why it stayed.
    EXPECT_TRUE(engine()->showData().first()->files().contains(recordA));
}

TEST_F(OldFileCleanTest, AStoppedCleanFinishesEveryRowAndLeavesTheRest)
{
    StoppingRemover stopping;
    FileRemover::setInstance(&stopping);
    check({a, b, c, d});
    engine()->createCleanData();
    const CleanResultPtr result = clean();
    // The stop arrives inside the removal of the first item. That item is still completed and
    // counted, and the engine looks at the stop before it takes the next.
    EXPECT_EQ(stopping.calls, 1);
    EXPECT_EQ(result->fileCount(), 1);
    // Tree order: "1 year ago" first, so d went.
    EXPECT_FALSE(exists(d));
    // Records the clean did not reach stay in the tree with their marks, unlike refused ones, so
    // they can be cleaned again without another scan.
    for (const QString &p : {a, b, c}) {
        EXPECT_TRUE(exists(p));
        ASSERT_NE(record(p), nullptr);
        EXPECT_TRUE(record(p)->isCheck());
    }
    // Every line ends; those the stop kept read as not removed.
    for (const CleanDataPtr &row : engine()->oldCleanData()) {
        EXPECT_TRUE(row->finish());
        EXPECT_EQ(row->failed(), row->path() != d) << row->path().toStdString();
    }
    EXPECT_EQ(engine()->allCheckCount(), 3);
}

TEST_F(OldFileCleanTest, AStopBetweenAskingAndTheWorkerRemovesNothing)
{
    StoppingRemover stopping;
    FileRemover::setInstance(&stopping);
    check({a, b});
    engine()->createCleanData();
    // STOP while the cleaning page slides in, before the worker runs.
    engine()->cleanStop();
    // The stop came after createCleanData(), so it must still hold when the worker begins; a clean
    // that cleared it on entry would lose the press and remove both files.
    const CleanResultPtr result = clean();
    EXPECT_EQ(stopping.calls, 0);
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_TRUE(exists(a) && exists(b));
    for (const CleanDataPtr &row : engine()->oldCleanData()) {
        EXPECT_TRUE(row->finish());
        EXPECT_TRUE(row->failed());
    }

    // The next clean asked for forgets that stop.
    FileRemover::setInstance(nullptr);
    engine()->createCleanData();
    // No new check() is needed: the stopped clean never tried a and b, so both are still in the
    // tree and marked.
    EXPECT_EQ(clean()->fileCount(), 2);
}

TEST_F(OldFileCleanTest, NothingCheckedRemovesNothingAndFinishesEveryRow)
{
    check({a, b});
    engine()->createCleanData();
    // The rows were built for two marked files and the marks are then taken away, so rows and
    // marks disagree when the clean starts.
    record(a)->setIsCheck(false);
    record(b)->setIsCheck(false);
    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->totleSize(), 0);
    // A file that was unmarked is not a failure, so it is not listed among those that stayed,
    // though its row still finishes.
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    ASSERT_EQ(engine()->oldCleanData().size(), 2);
    for (const CleanDataPtr &row : engine()->oldCleanData())
        EXPECT_TRUE(row->finish());
    EXPECT_EQ(engine()->allCount(), 4);
    EXPECT_TRUE(exists(a));
}

// Adds a parameter to the fixture, keeping its four files and helpers: the way d is changed, and
// whether removal is immediate (true) or goes to the Trash (false).
class OldFileChangedSinceScanTest : public OldFileCleanTest, public ::testing::WithParamInterface<std::tuple<ChangeSinceScan::Kind, bool>>
{
};

// Between the scan and Remove a checked file changes: in either removal mode
// it stays, with what took its place; only the other file counts.
TEST_P(OldFileChangedSinceScanTest, AFileThatChangedStaysAndOnlyWhatLeftCounts)
{
    const auto [kind, immediate] = GetParam();
    UserDefaults::standard().setBool("REMOVE_IMMEDIATE3", immediate);
    check({d, b});
    engine()->createCleanData();
    const CustomFileInfoPtr changedRecord = record(d);

    // The change has to fall after the rows are built and before clean() runs, so that the engine
    // holds a record that no longer matches the disk.
    const ChangeSinceScan change(kind, d, path("spare"));
    const CleanResultPtr result = clean();

    EXPECT_TRUE(change.untouched());
    EXPECT_EQ(result->fileCount(), 1);
    // Only b's 7,000,000 bytes count; d's 8,000,000 were marked but did not leave.
    EXPECT_EQ(result->totleSize(), 7000000);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{d});
    EXPECT_TRUE(changedRecord->cannotRemoved());
    EXPECT_FALSE(exists(b));
    EXPECT_FALSE(exists(path(".Trash/d.zip")));
    // d lies in home/sub, so neither the file nor the folder around it may turn up in the Trash.
    EXPECT_FALSE(exists(path(".Trash/sub")));
    for (const CleanDataPtr &row : engine()->oldCleanData())
        EXPECT_EQ(row->failed(), row->path() == d) << qPrintable(row->path());
}

// Combine pairs each kind of change with false and true, so each kind runs once per removal mode.
INSTANTIATE_TEST_SUITE_P(Changes, OldFileChangedSinceScanTest,
    ::testing::Combine(::testing::ValuesIn(ChangeSinceScan::all()), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<ChangeSinceScan::Kind, bool>> &info) {
        // Test names may hold only letters, digits and underscores, so spaces are replaced; a kind
        // called "x y" with true becomes "x_y_immediately".
        return QString::fromLatin1(ChangeSinceScan::name(std::get<0>(info.param))).replace(' ', '_').toStdString()
            + (std::get<1>(info.param) ? "_immediately" : "_to_the_Trash");
    });

// A folder's own size is the size of its listing; a folder that once held
// many names keeps a large one. It is no large file: only bundles are items.
TEST_F(OldFileCleanTest, APlainFolderIsNeverAnItemABundleIs)
{
    const QString bigdir = folder("Downloads/bigdir", 40 * kOldFileCleanDay);
    const QString keep = file("Downloads/bigdir/keep.txt", 10, 40 * kOldFileCleanDay);
    const QString bundle = folder("Downloads/Big.app", 40 * kOldFileCleanDay);
    const QDateTime changed = QDateTime::currentDateTime().addSecs(-40 * kOldFileCleanDay);
    // Both sizes are above the 5,000,000 lower limit and both dates are 40 days back, so neither
    // size nor age can be why the plain folder is left out.
    const QList<MetadataQuery::Item> answer{
        MetadataQuery::Item(bigdir, 8564736, changed, QDateTime(), QStringList(), true),
        MetadataQuery::Item(bundle, 9000000, changed, QDateTime(), QStringList(), true),
    };
    MetadataQuery::setFactory([answer] { return std::make_shared<HeldQuery>(answer, false); });
    runOnWorker([] { OldFileScan::shareOldFileScan()->scanOldFile_New({path("Downloads")}); });
    EXPECT_EQ(record(bigdir), nullptr);
    ASSERT_TRUE(record(bundle));
    EXPECT_TRUE(exists(keep));
}

// A clean refused because a scan runs removes nothing and says so on every line.
TEST_F(OldFileCleanTest, EveryLineOfARefusedCleanFails)
{
    ASSERT_TRUE(record(a));
    record(a)->setIsCheck(true);
    engine()->createCleanData();
    const CleanDataList rows = engine()->oldCleanData();
    const CustomFileInfoPtr recordA = record(a);

    // The factory stores the query it makes here, so that the test can answer it later and let the
    // scan end.
    std::shared_ptr<HeldQuery> held;
    MetadataQuery::setFactory([&held] {
        held = std::make_shared<HeldQuery>(QList<MetadataQuery::Item>(), true);
        return held;
    });
    QSemaphore scanEnded;
    Dispatch::async([&scanEnded] {
        OldFileScan::shareOldFileScan()->scanOldFile_New({path("home")});
        scanEnded.release();
    });
    // The clean must meet a running scan, or it would not be refused; the wait gives up after
    // about 5 seconds.
    for (int waited = 0; waited < 5000 && !engine()->isScanning(); waited += 2)
        QThread::msleep(2);
    ASSERT_TRUE(engine()->isScanning());
    const CleanResultPtr result = clean();
    // The scan's query is started from the main thread's event loop, which the sleeping loop above
    // does not turn, so this is looked at only after the clean.
    ASSERT_TRUE(held);
    held->answer();
    // The scan's job refers to locals of this test, so the test waits for it to end. Events are
    // handled between the short waits because a scan may need the main thread to finish.
    while (!scanEnded.tryAcquire(1, 10))
        QCoreApplication::processEvents();

    EXPECT_TRUE(exists(a));
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->totleSize(), 0);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{a});
    EXPECT_TRUE(recordA->cannotRemoved());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first()->finish());
    EXPECT_TRUE(rows.first()->failed());
}

// A file whose name is not valid text is listed, by its bytes.
TEST_F(OldFileCleanTest, AFileWhoseNameIsNotTextIsListed)
{
    // Built as bytes because 0xff and 0xfe cannot occur in UTF-8. The dash also ends the second
    // hex escape, which a letter such as b would have extended.
    const QByteArray raw = QFile::encodeName(path("home")) + "/\xff\xfe-big.bin";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Gives the file a length above the 5,000,000 limit without writing any data.
    ASSERT_EQ(::ftruncate(fd, 6000000), 0);
    ::close(fd);
    struct timespec times[2];
    // The first entry is the last access and the second the last change; both are set two days
    // back.
    times[0].tv_sec = QDateTime::currentSecsSinceEpoch() - 2 * kOldFileCleanDay;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, raw.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    runOnWorker([] { OldFileScan::shareOldFileScan()->scanOldFile_New({path("home")}); });
    QList<QByteArray> listed;
    for (const CustomFileInfoPtr &file : allRecords())
        listed << FileName::encode(file->path());
    EXPECT_TRUE(listed.contains(raw));
    ::unlink(raw.constData());
}

// A large, old bundle with a mount inside at "Contents/shared": a tmpfs
// holding the thesis, or a bind mount of ~/Documents.
class OldFileMountTest : public OldFileCleanTest, public ::testing::WithParamInterface<ScopedMount::Kind>
{
};

// The bundle's size leaves out what is mounted inside; removed at once, its
// own files go and what the mount holds stays, with the bundle around it.
TEST_P(OldFileMountTest, ABundleWithAMountInsideIsRemovedAroundIt)
{
    const ScopedMount::Kind kind = GetParam();
    file("Downloads/Big.app/Contents/big.bin", 6000000, 40 * kOldFileCleanDay);
    TestFiles::write(path("Documents/Thesis-final.docx"), QByteArray(5000, 't'));
    const ScopedMount mount(kind, path("Downloads/Big.app/Contents/shared"), path("Documents"));
    if (!mount.mounted())
        GTEST_SKIP() << ScopedMount::name(kind) << " mounts are not allowed here";
    // A new tmpfs is empty and hides what was below its mount point, so the thesis can only be
    // written once it is mounted.
    if (kind == ScopedMount::Kind::Tmpfs)
        TestFiles::write(path("Downloads/Big.app/Contents/shared/Thesis-final.docx"), QByteArray(3000, 't'));
    const QString thesis = kind == ScopedMount::Kind::Tmpfs ? path("Downloads/Big.app/Contents/shared/Thesis-final.docx")
                                                            : path("Documents/Thesis-final.docx");
    // Dated last, because creating entries inside a folder renews its own change date.
    const QString bundle = folder("Downloads/Big.app", 40 * kOldFileCleanDay);

    runOnWorker([] { OldFileScan::shareOldFileScan()->scanOldFile_New({path("Downloads")}); });
    const CustomFileInfoPtr item = record(bundle);
    ASSERT_TRUE(item);
    // Just big.bin; neither the 3,000 bytes on the tmpfs nor the 5,000 seen through the bind mount
    // are added.
    EXPECT_EQ(item->size(), 6000000);

    UserDefaults::standard().setBool("REMOVE_IMMEDIATE3", true);
    check({bundle});
    engine()->createCleanData();
    const CleanResultPtr result = clean();
    // An item counts only when it is gone as a whole. big.bin was deleted, but the bundle remains
    // around the mount, so it is listed as not removed.
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{bundle});
    EXPECT_TRUE(item->cannotRemoved());
    EXPECT_TRUE(exists(thesis));
    EXPECT_TRUE(exists(path("Documents/Thesis-final.docx")));
    EXPECT_FALSE(exists(path("Downloads/Big.app/Contents/big.bin")));
    EXPECT_TRUE(exists(path("Downloads/Big.app/Contents/shared")));
}

INSTANTIATE_TEST_SUITE_P(Mounts, OldFileMountTest, ::testing::Values(ScopedMount::Kind::Tmpfs, ScopedMount::Kind::Bind),
    [](const ::testing::TestParamInfo<ScopedMount::Kind> &info) { return std::string(ScopedMount::name(info.param)); });
