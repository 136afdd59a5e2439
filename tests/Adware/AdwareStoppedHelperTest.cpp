#include <QFileInfo>

#include "AdwareTestHome.h"
#include "platform/FileRemover.h"
#include "platform/RemovalStep.h"
#include "public/CommonFunction.h"
#include "support/LargeBundle.h"
#include "support/LockedFolder.h"
#include "support/StepTrigger.h"
#include "uninstaller/StoppedRemoval.h"

using namespace AdwareTestHome;

namespace {
constexpr int kFiles = 3000;

// A family whose Safari extension is removed first, then its large helper
// application, found by name through the application inventory.
class AdwareStoppedHelper : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        FileRemover::setInstance(nullptr);
        useDefinitions({record("Sprawl", {{"extensions", QVariantList{"sprawl"}}})});
        extension = SearchApplications::safariExtensionsFolder() + "/SprawlSearch.safariextz";
        TestFiles::write(extension, QByteArray(900, 's'));
        helper = LargeBundle::make(applications() + "/Sprawl Helper.app", "com.sprawl.helper", kFiles);
        inventory.addFrom({applications()});
    }

    // A new scan over a fresh look at the disk; the helper's finding, or none.
    AdwarePtr rescanForHelper()
    {
        inventory.applications.clear();
        inventory.addFrom({applications()});
        scanner.askScan();
        scanner.scan();
        for (const AdwarePtr &group : scanner.adwares()) {
            for (const AdwarePtr &finding : group->subObjects()) {
                if (finding->path() == helper)
                    return finding;
            }
        }
        return nullptr;
    }

    QString extension, helper;
};
} // namespace

// Stopped in the middle of the helper: it stays whole-looking, listed to be
// removed again, with the Stop as the reason; what went of it counts as
// cleaned, and a new scan finds it.
TEST_F(AdwareStoppedHelper, AStopInsideTheHelperKeepsItWholeAndFoundAgain)
{
    const AdwarePtr found = rescanForHelper();
    ASSERT_NE(found, nullptr);
    const qint64 scanSize = found->size();
    ASSERT_GT(scanSize, 100 * kFiles);

    scanner.createCleanData();
    AdwareList removed;
    {
        const StepTrigger trigger(RemovalStep::Step::StopCheck, kFiles / 2, [this] { scanner.stopClean(); });
        removed = scanner.clearData();
    }
    EXPECT_TRUE(scanner.cleanStopped());
    EXPECT_EQ(pathsOf(removed), QStringList{extension});
    EXPECT_FALSE(QFileInfo::exists(extension));
    ASSERT_TRUE(QFileInfo(helper).isDir());
    EXPECT_TRUE(LargeBundle::looksWhole(helper));
    EXPECT_LT(LargeBundle::filesIn(helper), kFiles) << "the Stop came inside the helper";

    const qint64 stayed = CommonFunction::directorySize(helper);
    EXPECT_EQ(found->size(), stayed);
    EXPECT_EQ(found->whyStayed(), StoppedRemoval::reason());
    EXPECT_EQ(scanner.stoppedObjs(), AdwareList{found});
    EXPECT_TRUE(scanner.cannotObjs().isEmpty()) << "a Stop is no reason to remove it by hand";
    EXPECT_EQ(scanner.cleanedBytes(), 900 + scanSize - stayed);
    // It stays in its family, checked; its clean line failed.
    ASSERT_EQ(scanner.adwares().size(), 1);
    EXPECT_EQ(scanner.adwares().first()->subObjects(), AdwareList{found});
    EXPECT_TRUE(found->isCheck());
    for (const CleanDataPtr &line : scanner.adwareCleanData())
        EXPECT_EQ(line->failed(), line->path() == helper) << line->path().toStdString();

    const AdwarePtr again = rescanForHelper();
    ASSERT_NE(again, nullptr) << "a new scan finds the helper";
    EXPECT_EQ(again->size(), stayed);

    // Removed again, it goes whole.
    scanner.createCleanData();
    EXPECT_TRUE(scanner.stoppedObjs().isEmpty());
    EXPECT_EQ(pathsOf(scanner.clearData()), QStringList{helper});
    EXPECT_FALSE(QFileInfo::exists(helper));
    EXPECT_EQ(scanner.cleanedBytes(), stayed);
}

// A folder inside the helper that nothing can be removed from: the rest of
// the helper goes and counts as cleaned; the finding keeps what stayed and
// says why.
TEST_F(AdwareStoppedHelper, WhatWentOfAHelperThatStayedCountsAsCleaned)
{
    TestFiles::write(helper + "/Contents/kept/held.bin", QByteArray(5000, 'k'));
    const AdwarePtr found = rescanForHelper();
    ASSERT_NE(found, nullptr);
    const qint64 scanSize = found->size();
    const LockedFolder locked(helper + "/Contents/kept");
    if (!locked.locked())
        GTEST_SKIP() << "folders cannot be locked here";

    scanner.createCleanData();
    EXPECT_EQ(pathsOf(scanner.clearData()), QStringList{extension});
    const qint64 stayed = CommonFunction::directorySize(helper);
    EXPECT_GT(stayed, 0);
    EXPECT_LT(stayed, scanSize / 10);
    EXPECT_EQ(found->size(), stayed);
    EXPECT_FALSE(found->whyStayed().isEmpty());
    EXPECT_EQ(scanner.cleanedBytes(), 900 + scanSize - stayed);
}
