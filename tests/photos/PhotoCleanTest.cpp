/*
 * Scans small groups of identical pictures, checks some of them and cleans, then compares the
 * disk, the clean result, the groups and the clean lines with one another. The order matters: the
 * scan publishes the groups, the checks are set on their photos, createCleanData turns the checked
 * photos into lines, and cleanData works through them. The engine, the file remover and the
 * removal setting are shared across the process. Substitute removers make a removal fail or stop
 * the run halfway, and a parameterized test changes a photo between scan and clean.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "photos/PhotoFixture.h"
#include "photos/SweepCommonFunction.h"
#include "platform/FileRemover.h"
#include "platform/UserDefaults.h"
#include "support/ChangeSinceScan.h"
#include "support/TestFiles.h"

using namespace PhotoFixture;

namespace {

// Leaves one path in place.
class RefusingRemover : public FileRemover
{
public:
    explicit RefusingRemover(const QString &refused)
        : m_refused(refused)
    { }
    // The comparison comes first, so for the refused path the real removal is not even tried and
    // the file stays. Moving to the trash refuses in the same way, which makes the refusal
    // independent of the removal setting.
    bool removeItem(const QString &path) override { return path != m_refused && FileRemover::removeItem(path); }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        return path != m_refused && FileRemover::moveToTrash(path, trashed);
    }

private:
    QString m_refused;
};

// Asks the engine to stop on its first removal.
class StoppingRemover : public FileRemover
{
public:
    bool removeItem(const QString &path) override
    {
        // The stop is asked for before the file goes, yet this removal still runs to its end. The
        // first photo is therefore removed and the stop takes effect on the ones after it.
        SweepImageScanner::shareInstance()->stopClean();
        return FileRemover::removeItem(path);
    }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        SweepImageScanner::shareInstance()->stopClean();
        return FileRemover::moveToTrash(path, trashed);
    }
};

class PhotoCleanTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The substitute removers are local to the test bodies and are gone by now, so the pointer
        // has to be dropped before anything else removes a file.
        FileRemover::setInstance(nullptr);
        MetadataQuery::setFactory(nullptr);
    }
    SweepImageScanner *engine() { return SweepImageScanner::shareInstance(); }

    // Groups of exact copies: group g holds `sizes[g]` copies of one picture.
    void scanGroups(const QList<int> &sizes)
    {
        QStringList files;
        for (int g = 0; g < sizes.size(); ++g) {
            // The seed differs by group, so pictures of different groups do not match. The other
            // members are byte copies of this one and so have the same file size, which the size
            // totals rely on.
            const QString first = write(QStringLiteral("clean/g%1_0.png").arg(g), noise(40, 30, g + 1));
            files.append(first);
            for (int i = 1; i < sizes[g]; ++i) {
                files.append(path(QStringLiteral("clean/g%1_%2.png").arg(g).arg(i)));
                TestFiles::write(files.last(), TestFiles::read(first));
            }
        }
        answer(files);
        ASSERT_TRUE(scan({path(QStringLiteral("clean"))}, 1));
        ASSERT_EQ(engine()->imageArrays().size(), sizes.size());
    }
    // Looks the photo up in the groups as they are now. After a removal the indexes move up: once
    // photo 1 of three is gone, index 1 is the former photo 2. Tests that need a photo after the
    // clean take its pointer beforehand.
    CustomerImagePtr photo(int group, int index) { return engine()->imageArrays().at(group)->images().at(index); }
    static bool exists(const QString &full) { return QFileInfo::exists(full); }
};

TEST_F(PhotoCleanTest, TotalsAndCleanLines)
{
    scanGroups({2, 3});
    photo(0, 1)->setIsCheck(true);
    photo(1, 2)->setIsCheck(true);
    const qint64 each0 = QFileInfo(photo(0, 0)->path()).size();
    const qint64 each1 = QFileInfo(photo(1, 0)->path()).size();
    EXPECT_EQ(engine()->selectCount(), 2);
    EXPECT_EQ(engine()->selectSize(), each0 + each1);
    // Covers checked and unchecked photos alike, two copies in the first group and three in the
    // second, whereas the selected size has one of each.
    EXPECT_EQ(engine()->size(), 2 * each0 + 3 * each1);
    EXPECT_EQ(engine()->cleanImages(), (CustomerImageList{photo(0, 1), photo(1, 2)}));
    engine()->createCleanData();
    const CleanDataList rows = engine()->sweepCleanData();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->moduleName(), QStringLiteral("Photo Cleaner"));
    EXPECT_EQ(rows[0]->moduleIcon(), QStringLiteral("similarclean_normal"));
    // Only the first line carries the module's name; the following line leaves it empty.
    EXPECT_TRUE(rows[1]->moduleName().isEmpty());
    EXPECT_EQ(rows[0]->path(), photo(0, 1)->path());
    EXPECT_EQ(rows[0]->size(), each0);
    // Each line carries the photo object itself, in the order of the groups, so a line can be
    // traced back to its photo.
    EXPECT_EQ(rows[1]->obj().value<CustomerImagePtr>(), photo(1, 2));
}

TEST_F(PhotoCleanTest, TrashOrImmediateRemoval)
{
    for (const bool immediate : {false, true}) {
        // Scanned anew in each round, because the round before removed one of the three files and
        // left a group of two.
        scanGroups({3});
        UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, immediate);
        const CustomerImagePtr spare = photo(0, 1);
        const QString removed = spare->path();
        const QString trashed = FileRemover::trashPath() + QLatin1Char('/') + spare->name();
        // Clears a leftover of the same name, so that finding the file in the trash afterwards can
        // only be the work of this round.
        QFile::remove(trashed);
        spare->setIsCheck(true);
        engine()->createCleanData();
        const CleanResultPtr result = engine()->cleanData();
        EXPECT_FALSE(exists(removed));
        // The trash holds the file in the first round, with the setting off, and must not hold it
        // in the second.
        EXPECT_EQ(exists(trashed), !immediate) << immediate;
        EXPECT_EQ(result->fileCount(), 1);
        EXPECT_EQ(result->totleSize(), spare->size());
        EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
        EXPECT_EQ(engine()->lastCleanResult(), result);
        ASSERT_EQ(engine()->imageArrays().size(), 1);
        EXPECT_EQ(engine()->imageArrays().first()->count(), 2);
        for (const CleanDataPtr &row : engine()->sweepCleanData())
            EXPECT_TRUE(row->finish());
    }
}

TEST_F(PhotoCleanTest, APhotoThatStaysIsReportedAndKept)
{
    scanGroups({3});
    const CustomerImagePtr kept = photo(0, 1);
    const CustomerImagePtr gone = photo(0, 2);
    // Both photos are checked but only this one is refused, which shows that a failure does not
    // keep the next photo from being removed.
    RefusingRemover remover(kept->path());
    FileRemover::setInstance(&remover);
    kept->setIsCheck(true);
    gone->setIsCheck(true);
    engine()->createCleanData();
    const CleanResultPtr result = engine()->cleanData();
    EXPECT_TRUE(exists(kept->path()));
    EXPECT_FALSE(exists(gone->path()));
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_EQ(result->totleSize(), gone->size());
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{kept->path()});
    const CleanDataList rows = engine()->sweepCleanData();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0]->failed());
    EXPECT_FALSE(rows[1]->failed());
    // Finished and failed are separate states: a line whose photo stayed is failed, but it is
    // finished as well.
    EXPECT_TRUE(rows[0]->finish());
    // It stays in its group, checked.
    const CustomerImageList left = engine()->imageArrays().first()->images();
    EXPECT_TRUE(left.contains(kept));
    EXPECT_FALSE(left.contains(gone));
    EXPECT_TRUE(kept->isCheck());
}

TEST_F(PhotoCleanTest, AFullyCheckedGroupKeepsItsFirstPhoto)
{
    scanGroups({3, 2});
    for (const ImageArrayPtr &group : engine()->imageArrays()) {
        for (const CustomerImagePtr &p : group->images())
            p->setIsCheck(true);
    }
    // Taken before the clean: these are the photos that have to outlive it although they are
    // checked like the others.
    const CustomerImagePtr first0 = photo(0, 0);
    const CustomerImagePtr first1 = photo(1, 0);
    engine()->createCleanData();
    const CleanResultPtr result = engine()->cleanData();
    // Five photos are checked, three and two; one of each group stays, which leaves 2 + 1 removed.
    EXPECT_EQ(result->fileCount(), 3);
    EXPECT_TRUE(exists(first0->path()));
    EXPECT_TRUE(exists(first1->path()));
    // The photo that was spared loses its check, unlike one whose removal failed, which keeps it.
    EXPECT_FALSE(first0->isCheck());
    // Groups left with one photo stay until the next scan.
    ASSERT_EQ(engine()->imageArrays().size(), 2);
    EXPECT_EQ(engine()->imageArrays()[0]->images(), CustomerImageList{first0});
    EXPECT_EQ(engine()->imageArrays()[1]->images(), CustomerImageList{first1});
    // The kept photos are no removal: their lines fail and say why.
    EXPECT_EQ(result->cannotRemovePaths(), (QStringList{first0->path(), first1->path()}));
    EXPECT_EQ(result->cannotRemoveReason(first0->path()), "the last photo of a group stays");
    EXPECT_EQ(result->removeObjs().size(), 3);
    for (const CleanDataPtr &row : engine()->sweepCleanData()) {
        EXPECT_TRUE(row->finish());
        // Five lines in all: the three removed photos succeed, and the two spared ones finish as
        // failed.
        EXPECT_EQ(row->failed(), row->path() == first0->path() || row->path() == first1->path());
    }
}

TEST_F(PhotoCleanTest, StopAfterTheFirstPhotoFinishesEveryLine)
{
    scanGroups({3, 2});
    StoppingRemover remover;
    FileRemover::setInstance(&remover);
    const CustomerImagePtr a = photo(0, 1);
    const CustomerImagePtr b = photo(0, 2);
    const CustomerImagePtr c = photo(1, 1);
    // Three checked photos over two groups, so the stop leaves work undone both in the group it
    // falls in and in one not yet reached.
    for (const CustomerImagePtr &p : {a, b, c})
        p->setIsCheck(true);
    engine()->createCleanData();
    const CleanResultPtr result = engine()->cleanData();
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_FALSE(exists(a->path()));
    EXPECT_TRUE(exists(b->path()));
    EXPECT_TRUE(exists(c->path()));
    EXPECT_TRUE(b->isCheck());
    EXPECT_TRUE(c->isCheck());
    // The first group went from three photos to two; the second was not reached and still has both
    // of its own.
    EXPECT_EQ(engine()->imageArrays()[0]->count(), 2);
    EXPECT_EQ(engine()->imageArrays()[1]->count(), 2);
    // What the Stop left untried did not go: its lines fail, and say so.
    EXPECT_EQ(result->removeObjs(), QVariantList{QVariant::fromValue(a)});
    EXPECT_EQ(result->cannotRemovePaths(), (QStringList{b->path(), c->path()}));
    EXPECT_EQ(result->cannotRemoveReason(c->path()), "Stopped before it was removed");
    for (const CleanDataPtr &row : engine()->sweepCleanData()) {
        // No line may be left pending after a stop, so the untried ones are finished too.
        EXPECT_TRUE(row->finish());
        EXPECT_EQ(row->failed(), row->path() != a->path());
    }
}

TEST_F(PhotoCleanTest, IgnoringTheLastPhotoDropsTheGroup)
{
    scanGroups({2, 2});
    const CustomerImagePtr a = photo(0, 0);
    const CustomerImagePtr b = photo(0, 1);
    engine()->ignoreImage(a);
    ASSERT_EQ(engine()->imageArrays().size(), 2);
    // One photo left does not dissolve the group; it goes only when the second call empties it.
    EXPECT_EQ(engine()->imageArrays()[0]->images(), CustomerImageList{b});
    engine()->ignoreImage(b);
    ASSERT_EQ(engine()->imageArrays().size(), 1);
    EXPECT_TRUE(exists(a->path())); // ignoring removes nothing
    EXPECT_TRUE(exists(b->path()));
}

TEST_F(PhotoCleanTest, ACleanWhileAScanRunsIsRefused)
{
    scanGroups({2});
    photo(0, 1)->setIsCheck(true);
    const QString spare = photo(0, 1)->path();
    // The lines are made before the new scan starts, while the checked photo is still in a
    // published group; the refused clean then has a line to fail.
    engine()->createCleanData();
    std::shared_ptr<FakeQuery> held;
    // Keeps the scan's file query open, so the scan is still running when the clean is asked for
    // below.
    holdGathering(&held);
    // Set up before the scan starts, so that its end cannot be missed.
    FinishCounter finished;
    engine()->startScan({path(QStringLiteral("clean"))}, 1);
    const CleanResultPtr result = engine()->cleanData();
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_TRUE(exists(spare));
    EXPECT_EQ(result->cannotRemoveReason(spare), "a scan or a clean was running");
    for (const CleanDataPtr &row : engine()->sweepCleanData()) {
        EXPECT_TRUE(row->finish());
        EXPECT_TRUE(row->failed());
    }
    // The engine is shared with the other tests, so the held scan is stopped and waited for before
    // this one returns.
    engine()->stopScan();
    EXPECT_TRUE(finished.waitFor());
}

// Adds a pair of parameters to the scan helpers: the kind of change, and whether removal is
// immediate.
class PhotoChangedSinceScanTest : public PhotoCleanTest, public ::testing::WithParamInterface<std::tuple<ChangeSinceScan::Kind, bool>>
{
};

// Between the scan and Clean a checked photo changes: in either removal mode
// it stays with what took its place, its line fails, and only the other
// checked photo counts.
TEST_P(PhotoChangedSinceScanTest, APhotoThatChangedStaysAndOnlyWhatLeftCounts)
{
    const auto [kind, immediate] = GetParam();
    UserDefaults::standard().setBool(SweepCommonFunction::kRemoveImmediateKey, immediate);
    const QString first = write(QStringLiteral("clean/kept/g_0.png"), noise(40, 30, 7));
    const QString spare = path(QStringLiteral("clean/kept/g_1.png"));
    // Lies in a folder apart from the first photo and the spare, so a change there leaves those
    // two as they were scanned.
    const QString changed = path(QStringLiteral("clean/changing/g_2.png"));
    for (const QString &copy : {spare, changed})
        TestFiles::write(copy, TestFiles::read(first));
    answer({first, spare, changed});
    ASSERT_TRUE(scan({path(QStringLiteral("clean"))}, 1));
    ASSERT_EQ(engine()->imageArrays().size(), 1);
    ASSERT_EQ(engine()->imageArrays().first()->count(), 3);
    // Measured on the photo that is never checked. The three files have equal bytes, so this is
    // also the size of the spare, which is gone by the time of the comparison.
    const qint64 each = QFileInfo(first).size();
    for (int i : {1, 2})
        photo(0, i)->setIsCheck(true);
    engine()->createCleanData();

    // Comes after both the scan and the making of the lines, so the engine holds what it knew of
    // the old file when the clean begins.
    const ChangeSinceScan change(kind, changed, path(QStringLiteral("spare")));
    const CleanResultPtr result = engine()->cleanData();

    EXPECT_TRUE(change.untouched());
    EXPECT_FALSE(exists(spare));
    EXPECT_EQ(exists(FileRemover::trashPath() + QStringLiteral("/g_1.png")), !immediate);
    // Expected in both modes: neither the changed photo nor what took its place may end up in the
    // trash.
    EXPECT_FALSE(exists(FileRemover::trashPath() + QStringLiteral("/g_2.png")));
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_EQ(result->totleSize(), each);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{changed});
    // The wording is left open here; what counts for every kind of change is that some reason is
    // given.
    EXPECT_FALSE(result->cannotRemoveReason(changed).isEmpty());
    for (const CleanDataPtr &row : engine()->sweepCleanData()) {
        EXPECT_TRUE(row->finish());
        EXPECT_EQ(row->failed(), row->path() == changed) << qPrintable(row->path());
    }
    // The photo that stayed stays listed, checked.
    const CustomerImageList left = engine()->imageArrays().first()->images();
    // Of three photos only the spare left, so the unchecked first one and the changed one remain,
    // in that order.
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left.last()->path(), changed);
    EXPECT_TRUE(left.last()->isCheck());
}

// Every kind of change runs twice, once for each removal mode.
INSTANTIATE_TEST_SUITE_P(Changes, PhotoChangedSinceScanTest,
    ::testing::Combine(::testing::ValuesIn(ChangeSinceScan::all()), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<ChangeSinceScan::Kind, bool>> &info) {
        // Test names may hold only letters, digits and underscores, so spaces are replaced: a kind
        // called "a b" with immediate removal becomes "a_b_immediately". The mode at the end keeps
        // the two runs of one kind apart.
        return QString::fromLatin1(ChangeSinceScan::name(std::get<0>(info.param))).replace(' ', '_').toStdString()
            + (std::get<1>(info.param) ? "_immediately" : "_to_the_Trash");
    });

} // namespace
