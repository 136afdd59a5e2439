#include <QFileInfo>
#include <atomic>

#include "UninstallerTestHome.h"
#include "platform/RemovalStep.h"
#include "public/CommonFunction.h"
#include "support/LargeBundle.h"
#include "support/LeftPrivateNames.h"
#include "support/StepTrigger.h"
#include "uninstaller/ApplicationCatalog.h"
#include "uninstaller/StoppedRemoval.h"
#include "uninstaller/UninstallCleanLines.h"

using namespace UninstallerTestHome;

namespace {
constexpr int kFiles = 3000;

bool foundByInventory(const QString &folder, const QString &bundle)
{
    for (const ApplicationCatalog::Entry &entry : ApplicationCatalog::findApplications({folder})) {
        if (entry.path == bundle)
            return true;
    }
    return false;
}

// A large application removed for good, with one leftover.
class StoppedBundleTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        UserDefaults::standard().setBool(QStringLiteral("REMOVE_IMMEDIATE4"), true);
        bundle = LargeBundle::make(applications() + "/Sprawl.app", "com.example.sprawl", kFiles);
        cache = home() + "/Library/Caches/com.example.sprawl/cache.db";
        TestFiles::write(cache, QByteArray(700, 'c'));
        search = engine();
        search->setSignalMode(true);
        search->searchApplications({bundle});
        ASSERT_TRUE(search->done());
        ASSERT_EQ(search->allApplicationsForUninstall().size(), 1);
        item = search->allApplicationsForUninstall().first();
        ASSERT_EQ(item->fileDatas().first()->path(), bundle);
        scanSize = item->fileDatas().first()->size();
        for (const SubAppFileObjPtr &row : item->fileDatas().mid(1))
            leftoverSize += row->isCheck() && row->type() == SubAppFileObj::File ? row->size() : 0;
        ASSERT_GT(leftoverSize, 0);
    }

    static QString applications() { return systemRoot() + "/Applications"; }

    // Removes, pressing Stop at the given Stop check of the bundle's removal.
    CleanResultPtr removeStoppingAt(int instant)
    {
        search->createCleanData();
        const StepTrigger trigger(RemovalStep::Step::StopCheck, instant, [this] { search->stopClean(); });
        return search->cleanApps();
    }

    std::unique_ptr<SearchApplications> search;
    AppItemPtr item;
    QString bundle, cache;
    qint64 scanSize = 0;
    qint64 leftoverSize = 0;
};
} // namespace

// Stopped in the middle of a large application: it stays whole-looking
// under its own name, the next inventory finds it, and it stays chosen to
// be removed again rather than listed as one that cannot be removed.
TEST_F(StoppedBundleTest, AStopInsideTheBundleKeepsTheApplicationWholeAndChosen)
{
    const CleanResultPtr result = removeStoppingAt(kFiles / 2);
    EXPECT_TRUE(result->stopped());
    ASSERT_TRUE(QFileInfo(bundle).isDir());
    EXPECT_TRUE(LargeBundle::looksWhole(bundle));
    const int left = LargeBundle::filesIn(bundle);
    EXPECT_GT(left, 2);
    EXPECT_LT(left, kFiles) << "the Stop came inside the bundle";
    EXPECT_TRUE(LeftPrivateNames::under(applications()).isEmpty());
    EXPECT_TRUE(foundByInventory(applications(), bundle));
    // No leftover begins after the Stop.
    EXPECT_TRUE(QFileInfo::exists(cache));

    // The bundle row: kept with its application, checked, with the Stop as
    // the reason and the size that stayed; what went counts as saved.
    const SubAppFileObjPtr row = item->fileDatas().first();
    ASSERT_EQ(row->path(), bundle);
    EXPECT_TRUE(row->isCheck());
    EXPECT_FALSE(row->cannotRemoved());
    EXPECT_EQ(row->whyStayed(), StoppedRemoval::reason());
    EXPECT_EQ(result->cannotRemoveReason(bundle), StoppedRemoval::reason());
    const qint64 stayed = CommonFunction::directorySize(bundle);
    EXPECT_EQ(row->size(), stayed);
    EXPECT_EQ(item->size(), stayed);
    EXPECT_EQ(result->totleSize(), scanSize - stayed);
    EXPECT_EQ(result->fileCount(), 0);
    // The leftover the Stop came before is listed beside it, for the same reason.
    ASSERT_EQ(search->stoppedRows().size(), 2);
    EXPECT_EQ(search->stoppedRows().first(), row);
    EXPECT_EQ(search->stoppedRows().last()->path(), QFileInfo(cache).path());
    EXPECT_EQ(search->stoppedRows().last()->whyStayed(), StoppedRemoval::reason());
    EXPECT_TRUE(search->stoppedRows().last()->isCheck());
    EXPECT_TRUE(search->cannotObjs().isEmpty()) << "a Stop is no reason to remove it by hand";
    EXPECT_TRUE(SearchApplications(QStringLiteral("SAVEPATH"), false).cannotObjs().isEmpty());
    EXPECT_EQ(search->allApplicationsForUninstall(), AppItemList{item});
    EXPECT_EQ(item->isSelected(), AppItem::All);
    EXPECT_FALSE(UninstallCleanLines::anyRemoved(UninstallCleanLines::removalTokens(item), result->removeObjs()));
    ASSERT_EQ(search->unClceanData().size(), 1);
    EXPECT_TRUE(search->unClceanData().first()->failed());

    // Removed again, it goes whole, with its leftover.
    search->createCleanData();
    EXPECT_TRUE(search->stoppedRows().isEmpty());
    const CleanResultPtr again = search->cleanApps();
    EXPECT_FALSE(again->stopped());
    EXPECT_FALSE(QFileInfo::exists(bundle));
    EXPECT_FALSE(QFileInfo::exists(cache));
    EXPECT_EQ(again->totleSize(), stayed + leftoverSize);
    EXPECT_TRUE(search->allApplicationsForUninstall().isEmpty());
}

// The report's look at what stayed forgets a stopped row removed by hand since.
TEST_F(StoppedBundleTest, UpdatingTheLeftRowsForgetsAStoppedRowRemovedByHand)
{
    removeStoppingAt(10);
    ASSERT_EQ(search->stoppedRows().size(), 2);
    search->updateCannotObj();
    EXPECT_EQ(search->stoppedRows().size(), 2);
    QDir(bundle).removeRecursively();
    search->updateCannotObj();
    ASSERT_EQ(search->stoppedRows().size(), 1);
    EXPECT_EQ(search->stoppedRows().first()->path(), QFileInfo(cache).path());
}
