#include <QLabel>
#include <QTest>
#include <memory>

#include "PrivacyScreenFixture.h"
#include "browser/BroswerManager.h"
#include "browser/ui/BrowserScanProgressViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "support/HeldQueue.h"
#include "support/PainterWarnings.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace {

class PrivacyScanStopTest : public PrivacyScreenTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // Scan with the global queue held, so the scan waits for its turn; Stop,
    // then let it go: each store ends at the Stop it finds.
    void stopWhileTheScanWaits()
    {
        auto held = std::make_unique<HeldQueue>();
        ASSERT_TRUE(held->held());
        click(screen()->scanButton());
        click(screen()->stopButton());
        held.reset();
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); })) << "the scan never ended";
        // Anything late has had its time.
        QTest::qWait(300);
    }
};

} // namespace

// A privacy scan stopped before its stores were read, the held scan let go
// after the Stop: the page says "Zero ... Scan Stopped" and no notice calls
// it complete. What a stopped scan found shows beside "Scan Stopped". The
// next scan runs whole and reads as completed.
TEST_P(PrivacyScanStopTest, AStoppedScanSaysSoAndSendsNoNotice)
{
    const QString code = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", code);
    writeEveryStore();
    PainterWarnings painter;
    launch();
    const QString stopped = LanguageSetting::localizedString(QStringLiteral("Scan Stopped"));
    BrowserScanProgressViewController *panel = screen()->scanProgressVC();

    // Stopped before any store was read.
    stopWhileTheScanWaits();
    EXPECT_EQ(BroswerManager::shareBroswerManager().allDataCountWithNOCheck(), 0);
    EXPECT_EQ(panel->noContentTitle()->text(), stopped);
    EXPECT_FALSE(panel->stoppedNote()->isVisible());
    EXPECT_TRUE(notifier.texts.isEmpty()) << qPrintable(notifier.texts.join("; "));
    TextFit::expectFitsWhenSettled(delegate->window(), "privacy stopped with nothing, " + code);
    saveScreenshot("privacy-scan-stopped-empty-" + code + ".png");

    // What a scan stopped after some stores had been read shows beside the note.
    click(screen()->restartButton());
    scan();
    ASSERT_GT(BroswerManager::shareBroswerManager().allDataCountWithNOCheck(), 0);
    EXPECT_FALSE(panel->stoppedNote()->isVisible());
    panel->endScan(true);
    EXPECT_TRUE(panel->stoppedNote()->isVisible());
    EXPECT_EQ(panel->stoppedNote()->text(), stopped);
    TextFit::expectFitsWhenSettled(delegate->window(), "privacy stopped with items, " + code);
    saveScreenshot("privacy-scan-stopped-" + code + ".png");

    // The scan after the stopped one ran whole: it reads as completed.
    EXPECT_EQ(notifier.texts.size(), 1);
    painter.expectNone("stopping scans");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PrivacyScanStopTest, ::testing::Values("en", "ja", "zh-Hans"), [](const ::testing::TestParamInfo<const char *> &info) {
        return std::string(info.param) == "zh-Hans" ? std::string("zh") : std::string(info.param);
    });
