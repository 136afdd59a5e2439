/*
 * Takes the startup page through its list, report and restore states in English, Japanese and
 * Simplified Chinese, with walk doing the whole run for the language code it is given.
 */
#include <QTest>

#include "StartupScreenFixture.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "startup/ui/RestoreViewController.h"
#include "startup/ui/StartupItemCell.h"
#include "startup/ui/StartupViewController.h"
#include "support/PainterWarnings.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "vc/window/MainWindow.h"
#include "vc/window/SettingsWindowController.h"

namespace {

// Drives the list, the switch-off report and the restore page in one
// language: every text fits, nothing paints with warnings, and each state
// leaves a screenshot.
class StartupScreenLanguage : public StartupScreenTest
{
protected:
    void walk(const QString &code)
    {
        // Stored before launch, so the application is built with this language already set.
        UserDefaults::standard().setValue("LanguageSetting", code);
        // Created ahead of launch so that warnings from the first paint count as well.
        PainterWarnings painter;
        launch();
        // The smallest window leaves the texts the least room. It must come to rest before
        // anything is measured.
        delegate->window()->resize(delegate->window()->minimumSize());
        ASSERT_TRUE(Settle::untilStill(delegate->window()));
        click(cell("Player")->checkBox());
        hover(cell("Notes"));
        TextFit::expectFits(delegate->window(), "startup list, " + code);
        saveScreenshot("startup-list-" + code + ".png");

        // Player is still checked from the list step, so the report covers two items.
        click(cell("Notes")->checkBox());
        switchOffChecked();
        TextFit::expectFits(delegate->window(), "startup report, " + code);
        saveScreenshot("startup-report-" + code + ".png");
        painter.expectNone("list and report");

        click(screen()->reportDoneButton());
        click(screen()->restoreButtonControl());
        ASSERT_NE(restorePage(), nullptr);
        SettingsWindowController *settings = delegate->settingsWindow();
        TextFit::expectFitsWhenSettled(settings, "restore page, " + code);
        Screenshot::save(settings, "startup-restore-" + code + ".png", Screenshot::Taken::Now);
        painter.expectNone("restore page");
    }
};

} // namespace

TEST_F(StartupScreenLanguage, English)
{
    walk("en");
}

TEST_F(StartupScreenLanguage, Japanese)
{
    walk("ja");
}

TEST_F(StartupScreenLanguage, SimplifiedChinese)
{
    walk("zh-Hans");
}
