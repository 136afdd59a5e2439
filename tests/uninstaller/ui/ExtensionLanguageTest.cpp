/*
 * Takes the extensions tool through one full session per language, using the ExtensionScreenTest
 * fixture for planting, launching and clicking. The single parameterized test hands its language
 * code to walk(), which goes from start page to report. Each stage leaves the state that the next
 * one starts from, such as the checked file that makes removal possible, so the blocks cannot be
 * swapped.
 */
#include <QPushButton>
#include <QTest>

#include "ExtensionScreenFixture.h"
#include "platform/UserDefaults.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/WuzSheet.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "uninstaller/ui/ExtensionDetailFileViewController.h"
#include "uninstaller/ui/ExtensionShowVC.h"
#include "uninstaller/ui/ExtensionViewController.h"
#include "vc/AppDelegate.h"
#include "vc/window/MainWindow.h"

namespace {

// Walks the start page, the category list with an outline and its tip, the
// quit sheet, the cleaning screen and the report in one language: every text
// fits at the window's smallest size, nothing paints with warnings, and each
// state leaves a screenshot.
class ExtensionLanguages : public ExtensionScreenTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void walk(const QString &code)
    {
        // Stored before launch(), so the delegate is built with the language already in the
        // settings.
        UserDefaults::standard().setValue("LanguageSetting", code);
        // Created before the window exists, so the first paint of the start page falls within its
        // lifetime too.
        PainterWarnings painter;
        plantAll();
        launch();
        delegate->window()->resize(delegate->window()->minimumSize());
        TextFit::expectFitsWhenSettled(delegate->window(), "extensions start page, " + code);
        saveScreenshot("extensions-start-" + code + ".png");

        scanToResults();
        chooseKind(1);
        // Checking one of Beta's two files enables the disable button, which both presses further
        // down depend on.
        checkRow(itemNamed("Beta")->fileDatas().last());
        // Alpha hovered: its live cell with the path bar.
        ASSERT_NE(cellOfItem(itemNamed("Alpha")), nullptr);
        TextFit::expectFitsWhenSettled(delegate->window(), "extensions results, " + code);
        saveScreenshot("extensions-results-" + code + ".png");
        painter.expectNone("start page and results");

        // The fixture's provider reads this list at each call, so setting it now is enough: the
        // next press raises the quit sheet instead of cleaning.
        running = {runningApp(51, "com.google.Chrome")};
        click(screen()->disableButton());
        ASSERT_TRUE(waitFor([this] { return screen()->sheet() && screen()->sheet()->isVisible(); }, 3000));
        TextFit::expectFitsWhenSettled(screen()->sheet(), "extensions quit sheet, " + code);
        Screenshot::save(screen()->sheet(), "extensions-sheet-" + code + ".png", Screenshot::Taken::Now);
        click(screen()->sheet()->findChild<QPushButton *>("cancelButton2"));
        // With no browser reported as running, the second press goes on to the cleaning screen and
        // not back to the sheet.
        running.clear();

        click(screen()->disableButton());
        ASSERT_TRUE(waitFor([this] { return screen()->cleanReportVC() && !screen()->isAnimating(); }, 5000));
        // Measured at once, without waiting for the window to settle, because this screen gives
        // way to the report by itself.
        TextFit::expectFits(delegate->window(), "extensions cleaning, " + code);
        saveScreenshot("extensions-cleaning-" + code + ".png");
        ASSERT_TRUE(waitFor([this] { return screen()->state() == ExtensionViewController::Report && !screen()->isAnimating(); }));
        TextFit::expectFitsWhenSettled(delegate->window(), "extensions report, " + code);
        saveScreenshot("extensions-report-" + code + ".png");
        painter.expectNone("sheet, cleaning and report");
    }
};

} // namespace

TEST_P(ExtensionLanguages, EveryStateFitsAndPaintsCleanly)
{
    walk(QString::fromLatin1(GetParam()));
}

// GoogleTest allows only letters, digits and underscores in these names, so the hyphen is dropped:
// "zh-Hans" becomes "zhHans".
INSTANTIATE_TEST_SUITE_P(Languages, ExtensionLanguages, ::testing::Values("en", "ja", "zh-Hans"),
    [](const ::testing::TestParamInfo<const char *> &info) { return QString::fromLatin1(info.param).remove('-').toStdString(); });
