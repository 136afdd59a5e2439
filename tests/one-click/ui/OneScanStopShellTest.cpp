#include <QLabel>
#include <QTest>
#include <memory>

#include "OneClickScreenTest.h"
#include "OneScanEndGuard.h"
#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/ScanProgressViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "one-click/OneScanDelay.h"
#include "one-click/ui/OneScanVC.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "shell/ToolCatalog.h"
#include "support/HeldJunkWalk.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "vc/JunkScreenFixture.h"
#include "vc/window/MainWindow.h"

namespace {

// The running application, its one-click page in front, in one language.
class OneScanStopShellTest : public OneClickScreenTest
{
};

} // namespace

// A one-click scan stopped while its junk module sums the logs, the held
// part let go only after the Stop: whenever it ends, no notice says "Scan
// Completed", and the system junk page behind shows what was found as
// stopped, in every language.
TEST_P(OneScanStopShellTest, AStoppedScanSendsNoNoticeAndTheJunkPageBehindSaysStopped)
{
    const QString code = this->code();
    OneScanVC *page = openPage();
    ASSERT_NE(page, nullptr);

    // Declared first, it goes last: the held walk is let go before it waits.
    const OneScanEndGuard ended(page);
    auto held = std::make_unique<HeldJunkWalk>(homePath("Library/Logs/DiagnosticReports"));
    click(page->scanButton());
    const bool heldThere = held->reached();
    const bool cachesDone = heldThere && HeldJunkWalk::categoryDone(0);
    if (heldThere)
        click(page->stopButton());
    // The held part comes back well after the Stop.
    QTest::qWait(300);
    held.reset();
    ASSERT_TRUE(heldThere) << "the scan never summed the logs folder";
    ASSERT_TRUE(cachesDone) << "the caches never finished";
    // A hang guard with room for a loaded machine.
    ASSERT_TRUE(waitFor([page] { return !page->isScanRunning() && page->resultView()->isVisible(); }, 60000)) << "the scan never ended";
    // Anything late has had its time.
    QTest::qWait(500);

    for (const auto &[title, text] : std::as_const(notifier.delivered))
        ADD_FAILURE() << "a notice after the Stop: " << qPrintable(title) << " - " << qPrintable(text);
    const QString stopped = LanguageSetting::localizedString(QStringLiteral("Scan Stopped"));
    EXPECT_TRUE(page->stoppedLabel()->isVisible());
    EXPECT_EQ(page->stoppedLabel()->text(), stopped);

    // The junk page behind: the caches summed before the Stop, as stopped.
    const qint64 found = KypCleanManager::shareKypCLean()->totleSizeWithoutCheckAllModule();
    EXPECT_GE(found, 9'400'000 + 2'600'000 + 4'200'000 + 800'000);
    EXPECT_LT(found, junkTotal());
    delegate->toDetailView(ToolCatalog::SystemJunk);
    ASSERT_TRUE(waitFor([this] { return screen()->scanProgressVC()->isVisible(); }));
    ScanProgressViewController *progress = screen()->scanProgressVC();
    EXPECT_TRUE(progress->stoppedText()->isVisible());
    EXPECT_EQ(progress->stoppedText()->text(), stopped);
    TextFit::expectFits(screen()->view(), "junk page behind a stopped one-click scan, " + code);
    saveScreenshot("oneclick-stopped-junk-page-" + code + ".png");
    EXPECT_TRUE(notifier.delivered.isEmpty()) << "opening the page sent a notice";
}

INSTANTIATE_TEST_SUITE_P(Languages, OneScanStopShellTest, ::testing::Values("en", "ja", "zh-Hans"), OneClickScreenTest::languageName);
