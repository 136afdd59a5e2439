/*
 * These tests drive the cleaning half of the shared ItunesScanner against files written under a
 * test home. A typical test scans that home, marks leaves as checked, calls createCleanData to
 * turn them into rows, then calls clearData to work through the rows. It then compares the disk,
 * the returned result, the rows and the scanner's model, which must all tell the same story. Sizes
 * and listing order that are needed later have to be read before the clean, because removed leaves
 * drop out of the model. Removals pass through a scripted FileRemover, so a test can refuse a path
 * or stop the clean midway.
 */
#include <QFile>
#include <QMutex>
#include <gtest/gtest.h>

#include "Itunes/ItunesScanner.h"
#include "ItunesTestHome.h"
#include "platform/FileRemover.h"
#include "support/ChangeSinceScan.h"
#include "support/DiskSnapshot.h"
#include "support/ScopedMount.h"

using namespace ItunesTestHome;

namespace {

// Removes for real, except the paths it was told to refuse; can run a step
// after a chosen number of removals.
class ScriptedRemover : public FileRemover
{
public:
    // The path is recorded before anything else happens, so asked also holds refused paths. The
    // step runs ahead of the removal itself: with afterCount = 2 the first call has already
    // returned, while the second item is still on disk when the step is called.
    bool removeItem(const QString &path) override
    {
        asked.append(path);
        // The list grows by one per call and is not emptied here, so its size equals afterCount at
        // most once and the step cannot run again in a later clean of the same test. Zero switches
        // the step off.
        if (afterCount > 0 && asked.size() == afterCount && after)
            after();
        // A refusal leaves the disk untouched, so the item is still there in full afterwards.
        if (refused.contains(path))
            return false;
        return FileRemover::removeItem(path);
    }
    QStringList asked;
    QStringList refused;
    int afterCount = 0;
    std::function<void()> after;
};

// The scanner is one shared instance that outlives a test, so the fixture resets the home before
// each test and waits for the scanner to go idle after it.
class ItunesCleanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        reset();
        FileRemover::setInstance(&m_remover);
    }
    void TearDown() override
    {
        // m_remover is destroyed together with the fixture, so the registered pointer has to be
        // replaced here or it would refer to a dead object.
        FileRemover::setInstance(nullptr);
        // Work still running on the shared scanner would otherwise spill over into the home of the
        // next test.
        waitFor([] { return !ItunesScanner::shareInstance()->loading(); });
    }

    static ItunesScanner &engine() { return *ItunesScanner::shareInstance(); }

    // Two backups of one device (the older checked), an updates folder with
    // two files, two downloads and the artwork cache.
    void makeHome()
    {
        // Both backups have the same device name and type, which puts them in one group. The scan
        // checks the older one by itself, so it turns up among the rows even in tests that never
        // pass it to check().
        m_older = backup("older", device("Ann", "iPhone14,2"), QByteArray(100, 'o'));
        m_newer = backup("newer", device("Ann", "iPhone14,2"), QByteArray(100, 'n'));
        // The updates and downloads all differ in size (30, 40, 10 and 20 bytes), so a byte total
        // shows which of them were counted.
        m_update1 = file(kUpdates + "/iPhone Software Updates/one.ipsw", QByteArray(30, 'u'));
        m_update2 = file(kUpdates + "/iPhone Software Updates/two.ipsw", QByteArray(40, 'u'));
        m_download1 = file(kDownloads + "/one.download", QByteArray(10, 'd'));
        m_download2 = file(kDownloads + "/two.download", QByteArray(20, 'd'));
        m_artwork = home(kArtwork);
        file(kArtwork + "/a.itc", QByteArray(50, 'a'));
        // Tests read the model as soon as this returns, so they rely on the scan being complete by
        // then.
        engine().startScan();
    }

    // Walks the two levels of the model: a top item qualifies if it has no children, otherwise its
    // children are compared. Update groups carry the path of their folder, so without the
    // hasSubObjects test a group could be returned as a leaf. Null means no leaf has this path,
    // which is how tests see that a cleaned leaf has left the model.
    static ScaneOuputObjectPtr leafAt(const QString &path)
    {
        for (int module = 0; module < ItunesScanner::kModuleCount; ++module) {
            for (const ScaneOuputObjectPtr &item : engine().dataWithModule(module)) {
                if (item->path() == path && !item->hasSubObjects())
                    return item;
                for (const ScaneOuputObjectPtr &child : item->subObjects()) {
                    if (child->path() == path)
                        return child;
                }
            }
        }
        return nullptr;
    }

    // The updates in the order of their group (the listing order).
    static QStringList updateOrder()
    {
        // The order in which a directory lists its files is not fixed, so it is read from the
        // model instead of being assumed.
        QStringList paths;
        for (const ScaneOuputObjectPtr &group : engine().dataWithModule(ItunesScanner::Updates)) {
            for (const ScaneOuputObjectPtr &child : group->subObjects())
                paths << child->path();
        }
        return paths;
    }

    // A failed ASSERT_TRUE returns from this helper alone: the remaining paths stay unchecked and
    // the calling test runs on with the failure recorded.
    static void check(const QStringList &paths)
    {
        for (const QString &path : paths) {
            ASSERT_TRUE(leafAt(path)) << path.toStdString();
            leafAt(path)->setIsCheck(true);
        }
    }

    ScriptedRemover m_remover;
    QString m_older, m_newer, m_update1, m_update2, m_download1, m_download2, m_artwork;
};

// Rows run by category: backups, artwork cache, updates, downloads. The leaves are checked in a
// different order here, so rows that merely followed the order of checking would fail.
TEST_F(ItunesCleanTest, CleanRowsFollowTheCategoryOrder)
{
    makeHome();
    check({m_download2, m_update1, m_update2, m_artwork});
    const CleanDataList rows = engine().createCleanData();
    QStringList paths;
    for (const CleanDataPtr &row : rows)
        paths << row->path();
    EXPECT_EQ(paths, QStringList({m_older, m_artwork}) + updateOrder() + QStringList{m_download2});
    // clearData takes no list, so the scanner has to keep the rows it handed out. Because the
    // caller holds the same row objects, it can watch finish and failed change.
    EXPECT_EQ(engine().itunesCleanData(), rows);
    // The first row of each category carries the module name and icon.
    for (int i : {0, 1, 2, 4}) {
        EXPECT_EQ(rows[i]->moduleName(), "iTunes Junk") << i;
        EXPECT_EQ(rows[i]->moduleIcon(), "itunesclean_normal") << i;
    }
    // Row 0 is the backup, 1 the cache, 2 and 3 the updates and 4 the download. Row 3 follows
    // another update, so it does not repeat the heading.
    EXPECT_TRUE(rows[3]->moduleName().isEmpty());
    EXPECT_EQ(rows[0]->icon(), "itunes-backupnormal_icon");
    EXPECT_EQ(rows[0]->size(), leafAt(m_older)->fileSize());
    // The row points to the model's own leaf, which ties a removal back to the model.
    EXPECT_EQ(rows[4]->obj().value<ScaneOuputObjectPtr>(), leafAt(m_download2));
    for (const CleanDataPtr &row : rows)
        EXPECT_FALSE(row->finish());
}

// Five leaves are selected: the four checked here and the older backup, which the scan had already
// checked.
TEST_F(ItunesCleanTest, CleanRemovesCheckedLeavesAndEmptiedGroups)
{
    makeHome();
    check({m_update1, m_update2, m_download1, m_artwork});
    // The total and the update order are taken before the clean, because afterwards nothing is
    // selected and the update group is gone.
    const qint64 expected = engine().selectSize();
    const QStringList updates = updateOrder();
    const CleanDataList rows = engine().createCleanData();
    const CleanResultPtr result = engine().clearData();

    for (const QString &gone : {m_older, m_update1, m_update2, m_download1, m_artwork})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    for (const QString &kept : {m_newer, m_download2})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home(kUpdates + "/iPhone Software Updates"))); // only leaves are removed
    EXPECT_EQ(result->totleSize(), expected);
    // Leaves are counted, not the files inside them: one backup, two updates, one download and the
    // cache give 5, although the backup and the cache are folders.
    EXPECT_EQ(result->fileCount(), 5);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    for (const CleanDataPtr &row : rows) {
        EXPECT_TRUE(row->finish());
        EXPECT_FALSE(row->failed());
    }
    // The model keeps only what stayed.
    const ScaneOuputObjectList backups = engine().dataWithModule(ItunesScanner::Backups);
    // The device group survives with its newer member. The update group lost both of its leaves
    // and is dropped from the model, although its folder is still on disk.
    ASSERT_EQ(backups.size(), 1);
    ASSERT_EQ(backups[0]->subObjects().size(), 1);
    EXPECT_EQ(backups[0]->subObjects()[0]->path(), m_newer);
    EXPECT_TRUE(engine().dataWithModule(ItunesScanner::Updates).isEmpty());
    EXPECT_TRUE(engine().dataWithModule(ItunesScanner::ArtworkCache).isEmpty());
    EXPECT_EQ(engine().dataWithModule(ItunesScanner::Downloads).size(), 1);
    EXPECT_EQ(engine().selectCount(), 0);
    EXPECT_EQ(engine().count(), 2);
    // Every removal went through the remover, in the clean-list order.
    EXPECT_EQ(m_remover.asked, QStringList({m_older, m_artwork}) + updates + QStringList{m_download1});
}

// One refusal must not end the clean: the second download comes after the refused one and is still
// removed.
TEST_F(ItunesCleanTest, AFailedRemovalKeepsTheLeafMarked)
{
    makeHome();
    check({m_download1, m_download2});
    m_remover.refused = {m_download1};
    // Read now, since the leaf will have left the model once the clean is over.
    const qint64 olderBytes = leafAt(m_older)->fileSize();
    const CleanDataList rows = engine().createCleanData();
    const CleanResultPtr result = engine().clearData();

    EXPECT_TRUE(QFileInfo::exists(m_download1));
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{m_download1});
    // The pre-checked older backup and the second download are counted, the refused one is not.
    EXPECT_EQ(result->totleSize(), olderBytes + 20);
    EXPECT_EQ(result->fileCount(), 2);
    const ScaneOuputObjectPtr stayed = leafAt(m_download1);
    ASSERT_TRUE(stayed);
    EXPECT_TRUE(stayed->canotRemove());
    EXPECT_TRUE(stayed->isCheck());
    for (const CleanDataPtr &row : rows) {
        EXPECT_TRUE(row->finish());
        EXPECT_EQ(row->failed(), row->path() == m_download1) << row->path().toStdString();
        // The log line of what stayed says both figures: nothing went, all of it stayed.
        if (row->path() == m_download1) {
            EXPECT_EQ(row->size(), 0);
            EXPECT_EQ(row->sizeLeft(), stayed->fileSize());
            EXPECT_GT(row->sizeLeft(), 0);
        }
    }
}

TEST_F(ItunesCleanTest, AFailedRemovalIsNotCounted)
{
    makeHome();
    // Without the pre-checked backup, the first download is the one removal that can succeed, so
    // the expected total is exactly its 10 bytes and the 30 of the refused update must not show
    // up.
    leafAt(m_older)->setIsCheck(false);
    check({m_update1, m_download1});
    m_remover.refused = {m_update1};
    engine().createCleanData();
    const CleanResultPtr result = engine().clearData();
    EXPECT_EQ(result->totleSize(), 10);
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{m_update1});
    // Its group stays with the leaf that could not be removed.
    const ScaneOuputObjectList updates = engine().dataWithModule(ItunesScanner::Updates);
    ASSERT_EQ(updates.size(), 1);
    // The two that remain are the refused update and the one that was never checked.
    EXPECT_EQ(updates[0]->subObjects().size(), 2);
    EXPECT_TRUE(leafAt(m_update1)->canotRemove());
}

// A backup with a disk mounted inside: what went counts in the total and on
// its row, the leaf keeps what stayed and says why.
TEST_F(ItunesCleanTest, ABackupPartlyRemovedCountsWhatWent)
{
    makeHome();
    // The mount is made after the scan, so nothing written into it is part of the size the leaf
    // was given. The object has to stay alive until the clean is over.
    const ScopedMount mount(ScopedMount::Kind::Tmpfs, m_older + "/shared");
    if (!mount.mounted())
        GTEST_SKIP() << "tmpfs mounts are not allowed here";
    file(kBackups + "/older/shared/Thesis-final.docx", QByteArray(3000, 't'));
    // The pointer is kept so that the leaf's state can be read after the clean.
    const ScaneOuputObjectPtr older = leafAt(m_older);
    ASSERT_TRUE(older);
    const DiskSnapshot before(home(kBackups));
    const CleanDataList rows = engine().createCleanData();
    ASSERT_EQ(rows.size(), 1);
    const CleanResultPtr result = engine().clearData();

    EXPECT_GT(before.goneBytes(), 0);
    EXPECT_EQ(result->totleSize(), before.goneBytes());
    EXPECT_EQ(rows.first()->size(), before.goneBytes());
    EXPECT_TRUE(rows.first()->failed());
    // Nothing is reported as left although the mounted folder held the backup back: its 3000 bytes
    // were written after the scan and were not in the measured size.
    EXPECT_EQ(rows.first()->sizeLeft(), 0);
    // Bytes and leaves are counted apart: a backup that went in part adds its bytes to the total
    // but does not count as a removed item.
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_TRUE(older->canotRemove());
    EXPECT_EQ(older->fileSize(), 0);
    EXPECT_EQ(older->canotRemoveWhy(), "a folder inside it is on another disk");
    EXPECT_EQ(result->cannotRemoveReason(m_older), "a folder inside it is on another disk");
}

TEST_F(ItunesCleanTest, AStoppedCleanStillFinishesEveryRow)
{
    makeHome();
    check({m_update1, m_update2, m_download1, m_download2});
    const QStringList updates = updateOrder();
    m_remover.afterCount = 2;
    // The step fires inside the second removal, before that item is deleted, so the stop arrives
    // while a removal is under way.
    m_remover.after = [] { ItunesScanner::shareInstance()->stopClean(); };
    const CleanDataList rows = engine().createCleanData();
    const CleanResultPtr result = engine().clearData();
    // The removal under way when the stop came completes; nothing after it starts.
    EXPECT_EQ(m_remover.asked, QStringList({m_older, updates[0]}));
    EXPECT_EQ(result->fileCount(), 2);
    // Five rows exist and two were tried. The other three must be finished too, or whoever waits
    // on the rows would wait forever.
    for (const CleanDataPtr &row : rows)
        EXPECT_TRUE(row->finish()) << row->path().toStdString();
    EXPECT_FALSE(leafAt(m_older));
    EXPECT_FALSE(leafAt(updates[0]));
    for (const QString &kept : {updates[1], m_download1, m_download2}) {
        EXPECT_TRUE(QFileInfo::exists(kept));
        ASSERT_TRUE(leafAt(kept));
        // An item the clean did not get to has not failed, so it carries no mark and can be
        // cleaned next time.
        EXPECT_FALSE(leafAt(kept)->canotRemove());
    }
    // The stop was for that clean only.
    engine().createCleanData();
    engine().clearData();
    EXPECT_FALSE(QFileInfo::exists(m_download2));
    EXPECT_FALSE(QFileInfo::exists(updates[1]));
}

// A stop that comes between building the rows and starting the clean must survive the start:
// clearData may not lift it on entry, yet it still has to finish the rows.
TEST_F(ItunesCleanTest, AStopBeforeTheCleanStartsHolds)
{
    makeHome();
    const CleanDataList rows = engine().createCleanData();
    engine().stopClean();
    engine().clearData();
    EXPECT_TRUE(m_remover.asked.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m_older));
    for (const CleanDataPtr &row : rows)
        EXPECT_TRUE(row->finish());
}

TEST_F(ItunesCleanTest, NothingCheckedRemovesNothing)
{
    makeHome();
    // This also unchecks the older backup, which the scan had checked by itself.
    engine().setDataCheck(false);
    EXPECT_TRUE(engine().createCleanData().isEmpty());
    const CleanResultPtr result = engine().clearData();
    EXPECT_TRUE(m_remover.asked.isEmpty());
    EXPECT_EQ(result->fileCount(), 0);
    // Two backups, two updates, two downloads and the cache: all 7 leaves are still in the model.
    EXPECT_EQ(engine().count(), 7);
}

TEST_F(ItunesCleanTest, ALinkedDownloadIsRemovedAsALink)
{
    const QString target = file("outside/keep/data", QByteArray(100, 'k'));
    folder(kDownloads);
    const QString linkPath = home(kDownloads + "/linked");
    // Dropping the last path section turns the file into its folder, so the download is a link to
    // a directory. Following it would delete data outside the downloads folder.
    ASSERT_TRUE(QFile::link(target.section('/', 0, -2), linkPath));
    engine().startScan();
    check({linkPath});
    engine().createCleanData();
    const CleanResultPtr result = engine().clearData();
    EXPECT_FALSE(QFileInfo(linkPath).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
    // The size of a symbolic link is the byte length of the path it holds, so the 100 bytes behind
    // it are not counted.
    EXPECT_EQ(result->totleSize(), QFile::encodeName(target.section('/', 0, -2)).size());
}

} // namespace

// ItunesCleanTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class ItunesChangedSinceScanTest : public ItunesCleanTest, public ::testing::WithParamInterface<ChangeSinceScan::Kind>
{
};

// Between the scan and Remove a listed download changes: it stays, with what
// took its place; its row fails and only the other download counts.
TEST_P(ItunesChangedSinceScanTest, ADownloadThatChangedStaysAndOnlyWhatLeftCounts)
{
    const QString changed = file(kDownloads + "/one.download", QByteArray(10, 'd'));
    const QString plain = file(kUpdates + "/iPhone Software Updates/two.ipsw", QByteArray(40, 'u'));
    engine().startScan();
    ASSERT_TRUE(leafAt(changed));
    ASSERT_TRUE(leafAt(plain));
    leafAt(changed)->setIsCheck(true);
    leafAt(plain)->setIsCheck(true);
    // Both the leaf and the rows are taken before the change, so they describe the download as the
    // scan saw it.
    const ScaneOuputObjectPtr changedLeaf = leafAt(changed);
    const CleanDataList rows = engine().createCleanData();

    const ChangeSinceScan change(GetParam(), changed, folder("outside"));
    const CleanResultPtr result = engine().clearData();

    EXPECT_TRUE(change.untouched());
    EXPECT_EQ(result->fileCount(), 1);
    // The 40 bytes are the update alone. The 10 of the changed download must not be added.
    EXPECT_EQ(result->totleSize(), 40);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{changed});
    EXPECT_TRUE(changedLeaf->canotRemove());
    for (const CleanDataPtr &row : rows)
        EXPECT_EQ(row->failed(), row->path() == changed) << qPrintable(row->path());
}

// GoogleTest accepts letters, digits and underscores in parameter names, so the spaces in the kind
// names are replaced.
INSTANTIATE_TEST_SUITE_P(Changes, ItunesChangedSinceScanTest, ::testing::ValuesIn(ChangeSinceScan::all()),
    [](const ::testing::TestParamInfo<ChangeSinceScan::Kind> &info) {
        return QString::fromLatin1(ChangeSinceScan::name(info.param)).replace(' ', '_').toStdString();
    });
