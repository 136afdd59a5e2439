/*
 * Takes the privacy screen through its states in three languages and checks in each that the texts
 * fit and that painting gives no warnings. walk() goes through the launched application in one
 * fixed order, where each step needs the state the one before it left: scan, results, clean, done
 * panel, log. grant() builds a screen of its own without launching, because the grant prompt shows
 * only while access to the home is missing. Both set the language before any screen is made.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "PrivacyScreenFixture.h"
#include "browser/BroswerManager.h"
#include "browser/ui/BrowserDetailFileViewController.h"
#include "browser/ui/BrowserDetailViewController.h"
#include "browser/ui/BrowserScanProgressViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "platform/BrowserProcesses.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "public/ui/WuzSheet.h"
#include "support/BrowserFixtures.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"

namespace {

// Walks the privacy screen in one language at the window's smallest size:
// the grant prompt, the running-browser sheet, the scan, the results with
// cookies and history, the cleaning screen, the done panel and the log.
// Every text fits, nothing paints with warnings, each state leaves a
// screenshot.
class PrivacyScreenLanguage : public PrivacyScreenTest
{
protected:
    // Needs the window that launch() made. The state is part of the file name, so each call in a
    // walk needs its own: "scanned" with "ja" saves privacy-scanned-ja.png.
    void fits(const QString &state, const QString &code)
    {
        TextFit::expectFitsWhenSettled(delegate->window(), "privacy " + state + ", " + code);
        saveScreenshot("privacy-" + state + "-" + code + ".png");
    }

    void grant(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        PainterWarnings painter;
        // The screen as it loads without access: its own grant prompt.
        BrowserViewController own;
        QWidget *view = own.view();
        view->resize(720, 500);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        // The guide is shown first on a new screen and has to go before the prompt can be
        // measured.
        own.exitGuideNoAnimi();
        // No delegate exists here, as launch() was not called, so fits() cannot be used and the
        // view is measured directly.
        TextFit::expectFitsWhenSettled(view, "privacy grant, " + code);
        Screenshot::save(view, "privacy-grant-" + code + ".png", Screenshot::Taken::Now);
        painter.expectNone("grant prompt");
    }

    void walk(const QString &code)
    {
        UserDefaults::standard().setValue("LanguageSetting", code);
        writeEveryStore();
        PainterWarnings painter;
        launch();
        // The smallest window leaves the least room, so a text that fits here has its tightest
        // case behind it.
        delegate->window()->resize(delegate->window()->minimumSize());
        fits("start", code);

        // Chrome counts as running from here to the end of the walk. That brings up the sheet
        // before the scan and again before the clean.
        BrowserProcesses::setSource([] {
            RunningApplication chrome;
            chrome.pid = 7;
            chrome.name = QStringLiteral("Google Chrome");
            chrome.bundleIdentifier = QStringLiteral("com.google.Chrome");
            return QList<RunningApplication>{chrome};
        });
        // Firefox holds its history while the scan runs: the results name it.
        auto lock = std::make_unique<BrowserFixtures::StoreLock>(BrowserFixtures::firefoxProfile() + "/places.sqlite");
        // With Chrome running, this click opens the sheet; the scan starts only with the sheet's
        // continue button below.
        click(screen()->scanButton());
        ASSERT_TRUE(waitFor([this] { return screen()->sheet() && screen()->sheet()->isVisible(); }));
        TextFit::expectFitsWhenSettled(screen()->sheet(), "privacy sheet, " + code);
        Screenshot::save(screen()->sheet(), "privacy-sheet-" + code + ".png", Screenshot::Taken::Now);
        click(screen()->sheet()->findChild<QPushButton *>(QStringLiteral("browserSheetContinue")));
        fits("scanning", code);
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->restartButton()->isVisible(); }));
        // isVisibleTo() asks whether the notice is shown within its panel, whatever the state of
        // the windows above it. The locked Firefox history is what brings it up.
        EXPECT_TRUE(screen()->scanProgressVC()->storeNotice()->isVisibleTo(screen()->scanProgressVC()));
        fits("scanned", code);
        // The lock is needed only while the scan reads. Firefox stays listed as unreadable up to
        // the check after the clean.
        lock.reset();

        openResults();
        showGroup("Cookie");
        fits("results-cookies", code);
        BrowserDetailFileViewController *history = showGroup("History");
        // Closed rows are not painted, so their texts would go unmeasured.
        history->outlineView()->expandAll();
        fits("results-history", code);
        painter.expectNone("browsing");

        // One store that can be cleaned and one whose browser is running, so the clean both
        // removes and refuses.
        BroswerManager::shareBroswerManager().setCheck("Firefox Cookie", true);
        BroswerManager::shareBroswerManager().setCheck("Chrom Cookie", true);
        screen()->allHasCheck();
        // Chrome still runs: asked to quit before the clean, its cookies then kept and named.
        click(screen()->removeButtonOnDetail());
        ASSERT_TRUE(waitFor([this] { return screen()->sheet()->isVisible(); }));
        // The sheet is measured by expectFits(), which is not the waiting form used elsewhere, so
        // it must have stopped moving first.
        ASSERT_TRUE(Settle::untilStill(screen()->sheet()));
        TextFit::expectFits(screen()->sheet(), "privacy clean sheet, " + code);
        click(screen()->sheet()->findChild<QPushButton *>(QStringLiteral("browserSheetContinue")));
        ASSERT_TRUE(waitFor([this] { return screen()->page() == BrowserViewController::LogFace && !screen()->isAniming(); }));
        fits("cleaning", code);
        ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->showLogButton()->isVisible(); }, 30000));
        EXPECT_TRUE(screen()->scanProgressVC()->storeNotice()->isVisibleTo(screen()->scanProgressVC()));
        // Firefox is named because its history was locked during the scan, Chrome because it was
        // running when its cookies were to be removed. The two lists stay apart.
        EXPECT_EQ(BroswerManager::shareBroswerManager().unreadableBrowsers(), QStringList{"Firefox"});
        EXPECT_EQ(BroswerManager::shareBroswerManager().cookieRefusedBrowsers(), QStringList{"Chrome"});
        fits("done", code);
        click(screen()->showLogButton());
        ASSERT_TRUE(waitFor([this] { return screen()->page() == BrowserViewController::LogFace && !screen()->isAniming(); }));
        fits("log", code);
        painter.expectNone("removing");
    }
};

} // namespace

// Each language is a test of its own, so each walk starts from a fresh SetUp() and a failure names
// its language.
TEST_F(PrivacyScreenLanguage, English)
{
    walk("en");
}

TEST_F(PrivacyScreenLanguage, Japanese)
{
    walk("ja");
}

TEST_F(PrivacyScreenLanguage, SimplifiedChinese)
{
    walk("zh-Hans");
}

TEST_F(PrivacyScreenLanguage, GrantPromptEnglish)
{
    grant("en");
}

TEST_F(PrivacyScreenLanguage, GrantPromptJapanese)
{
    grant("ja");
}

TEST_F(PrivacyScreenLanguage, GrantPromptSimplifiedChinese)
{
    grant("zh-Hans");
}
