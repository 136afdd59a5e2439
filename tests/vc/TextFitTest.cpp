/*
 * Builds the application's screens in English, Japanese and Simplified Chinese and measures
 * whether their texts fit the widgets that show them. SetUp stores the language first, because the
 * screens take it up when a test builds them. A test then brings a screen into one state after
 * another by clicks or delegate calls, waits for movement or loading to end, and passes the root
 * widget to expectFits. Screenshots taken on the way carry the language in their names. The last
 * test also checks where an alert is placed.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "JunkScreenFixture.h"
#include "ScanCode/ui/ModuleCell.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "ScanCode/ui/SystemDetailViewController.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/ui/CleanReportVC.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "support/ToolScreenTest.h"
#include "toolscreen/FileInfoWindow.h"
#include "vc/LanguageSettingVC.h"
#include "vc/window/HelpWindowController.h"
#include "vc/window/LanguageChooserSheet.h"
#include "vc/window/MainWindow.h"
#include "vc/window/SettingsTabButton.h"
#include "vc/window/SettingsWindowController.h"

namespace {

// Every built screen, at the main window's smallest size, in each interface
// language: no text wider than the widget that shows it.
class TextFitTest : public JunkScreenTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // The base fixture is set up first and the language is stored after it, but before the test
    // body calls launch() or builds a window.
    void SetUp() override
    {
        JunkScreenTest::SetUp();
        UserDefaults::standard().setValue("LanguageSetting", GetParam());
        // The help page fails at once: nothing listens there.
        qputenv("MORAVEL_WEB_HOST", "http://127.0.0.1:9");
    }
    // Needs launch() to have made the main window. A failed assertion here ends only this helper,
    // and the calling test goes on.
    void smallest()
    {
        MainWindow *window = delegate->window();
        window->resize(window->minimumSize());
        ASSERT_TRUE(Settle::untilStill(window));
    }
    // The second part of the name tells the three runs apart in a failure, for example "results,
    // ja".
    void expectFits(const QWidget *root, const char *screenName)
    {
        TextFit::expectFits(root, QStringLiteral("%1, %2").arg(QString::fromLatin1(screenName), QString::fromLatin1(GetParam())));
    }
    // The language keeps its hyphen here, as in textfit-results-zh-Hans.png.
    void shot(const char *name) { saveScreenshot(QStringLiteral("textfit-%1-%2.png").arg(QString::fromLatin1(name), GetParam())); }
};

TEST_P(TextFitTest, TheGrantPanel)
{
    launch(false);
    smallest();
    expectFits(delegate->window(), "grant panel");
    shot("grant");
}

// One session from start page to log: each step starts from the state the step before it left, so
// the blocks cannot be reordered.
TEST_P(TextFitTest, TheSystemJunkScreenThroughScanCategoriesCleanAndLog)
{
    launch();
    smallest();
    expectFits(delegate->window(), "start page");

    scanToResults();
    ASSERT_TRUE(Settle::untilStill(delegate->window()));
    expectFits(delegate->window(), "results");
    // The result must be above zero, so that a sweep which finds no button of this kind does not
    // pass unnoticed.
    EXPECT_GT(TextContrast::expectPillTitlesReadable(delegate->window(), delegate->window(), "bottom-button-secondary",
                  QStringLiteral("system junk results, %1").arg(QString::fromLatin1(GetParam()))),
        0);
    shot("results");

    openCategoryList();
    SystemDetailViewController *list = categoryList();
    for (qsizetype row = 0; row < list->cells().size(); ++row) {
        click(list->cells().at(row));
        ASSERT_TRUE(Settle::untilStill(delegate->window()));
        expectFits(delegate->window(), "category list");
        // Every category is measured, but one picture of the file list is enough.
        if (row == 0)
            shot("category-files");
    }
    shot("categories");

    click(screen()->cleanDetailButton());
    // The report must exist and the page change be over before measuring; the clean itself may
    // still be running, which is the state wanted here.
    ASSERT_TRUE(waitFor([this] { return screen()->cleanReportVC() && !screen()->isAniming(); }));
    expectFits(delegate->window(), "cleaning");
    waitForCleanEnd();
    expectFits(delegate->window(), "cleaned");
    shot("cleaned");

    click(screen()->showLogButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->cleanBottom()->isVisible(); }));
    // The title can still be the cleaning one when the page has stopped moving. Comparing with the
    // localized string makes the wait work in each language.
    ASSERT_TRUE(waitFor([this] { return screen()->cleanReportVC()->title() != LanguageSetting::localizedString("CLEANING..."); }, 3000));
    expectFits(delegate->window(), "clean log");
    shot("log");
}

TEST_P(TextFitTest, TheFileInformationWindow)
{
    // Built directly from a path under the fixture's home, so this test needs no launch().
    FileInfoWindow info(homePath("Library/Caches/com.example.editor/thumbnails.db"));
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    expectFits(&info, "file information");
}

TEST_P(TextFitTest, TheSettingsWindowPages)
{
    launch();
    delegate->onSetting();
    SettingsWindowController *window = delegate->settingsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (int page = 0; page < SettingsWindowController::PageCount; ++page) {
        const auto p = SettingsWindowController::Page(page);
        // General is measured as the window opens; the other pages are reached through their tab,
        // and both the page number and the end of the animation are waited for.
        if (p != SettingsWindowController::General) {
            QTest::mouseClick(window->tabButton(p), Qt::LeftButton);
            ASSERT_TRUE(waitFor([window, p] { return window->currentPage() == p && !window->isAnimating(); }, 3000));
        }
        ASSERT_TRUE(Settle::untilStill(window));
        expectFits(window, "settings page");
    }
}

TEST_P(TextFitTest, TheHelpWindowAndTheLanguageChooser)
{
    launch();
    smallest();
    delegate->onChangeLanguage();
    ASSERT_NE(delegate->languageSheet(), nullptr);
    ASSERT_TRUE(Settle::untilStill(delegate->languageSheet()));
    expectFits(delegate->languageSheet(), "language chooser");
    delegate->onCloseLanguage();

    delegate->onHelp();
    HelpWindowController *help = delegate->helpWindow();
    ASSERT_NE(help, nullptr);
    // With the host set in SetUp the page cannot load, so this waits for the load to fail and the
    // window is measured in that state.
    ASSERT_TRUE(waitFor([help] { return !help->isLoading(); }, 5000));
    ASSERT_TRUE(Settle::untilStill(help));
    expectFits(help, "help window");
}

// The restart question of the language chooser stands beside the chooser,
// below the window's menu bar, its texts whole.
TEST_P(TextFitTest, TheLanguageRestartAlertStandsBesideTheChooser)
{
    launch();
    delegate->window()->resize(1280, 800);
    ASSERT_TRUE(Settle::untilStill(delegate->window()));
    delegate->onChangeLanguage();
    LanguageChooserSheet *sheet = delegate->languageSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(Settle::untilStill(sheet));
    LanguageSettingVC *chooser = sheet->chooser();
    ASSERT_NE(chooser, nullptr);
    // Picks a language other than the running one, so that there is a change to ask about: "en"
    // when running in "ja", otherwise "ja".
    QTest::mouseClick(chooser->rowView(QString::fromLatin1(GetParam()) == "ja" ? "en" : "ja"), Qt::LeftButton);
    AlertPanel::setResponder(nullptr);
    bool seen = false;
    // Must be queued before the click on the choose button, since that click does not return while
    // the alert is open. The callback then runs inside the alert's own event loop.
    QTimer::singleShot(0, [&] {
        QMessageBox *box = ToolScreenTest::shownAlert();
        ASSERT_NE(box, nullptr);
        // Placed once shown.
        QTest::qWait(100);
        seen = true;
        // The geometry of a top-level box is in screen coordinates, so the chooser and the menu
        // bar are mapped to the screen before comparing.
        const QRect card(chooser->mapToGlobal(QPoint(0, 0)), chooser->size());
        EXPECT_FALSE(box->geometry().intersects(card)) << "the alert covers the chooser";
        const QWidget *bar = delegate->window()->menuWidget();
        if (bar && bar->isVisible()) {
            EXPECT_GE(box->geometry().top(), bar->mapToGlobal(QPoint(0, bar->height())).y()) << "the alert covers the menu bar";
        }
        TextFit::expectFits(box, QStringLiteral("language restart alert, %1").arg(QString::fromLatin1(GetParam())));
        // The page behind the modal chooser is dimmed and covered on purpose.
        Screenshot::save(delegate->window(), QStringLiteral("textfit-language-window-%1.png").arg(QString::fromLatin1(GetParam())),
            Screenshot::Taken::Now, Screenshot::Texts::NotJudged);
        Screenshot::save(box, QStringLiteral("textfit-language-alert-%1.png").arg(QString::fromLatin1(GetParam())), Screenshot::Taken::Now);
        box->buttons().value(1)->click(); // Cancel
    });
    // Returns only once the callback has closed the alert. The check of "seen" then catches the
    // case where no alert came up.
    QTest::mouseClick(chooser->chooseButton(), Qt::LeftButton);
    EXPECT_TRUE(seen);
    delegate->onCloseLanguage();
}

// Test names may hold only letters, digits and underscores, so "zh-Hans" becomes "zhHans" in the
// name.
INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("en", "ja", "zh-Hans"),
    [](const ::testing::TestParamInfo<const char *> &info) { return QString::fromLatin1(info.param).remove('-').toStdString(); });

} // namespace
