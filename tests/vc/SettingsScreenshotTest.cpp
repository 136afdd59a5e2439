/*
 * Opens the settings window, clicks through its pages with the mouse and saves pictures on the
 * way, checking page heights and the contents of two ignore lists as it goes. Both tests first
 * clear the process-wide defaults, store what the pages should show and only then build the
 * window. After a tab click, waitForPage holds the test until the switch is over, because the
 * click may only start it.
 */
#include <QApplication>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "public/SettingModel.h"
#include "public/ui/TableRowView.h"
#include "shell/IgnoreListStore.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "toolscreen/SettingsRowList.h"
#include "vc/IgnoreListVC.h"
#include "vc/WhiteList.h"
#include "vc/window/SettingsTabButton.h"
#include "vc/window/SettingsWindowController.h"

namespace {

// Waits up to three seconds until the page is current and the animation is over; neither alone
// means the window is ready for a picture. ASSERT_TRUE leaves only this helper, so after a failure
// the calling test still goes on.
void waitForPage(SettingsWindowController &window, SettingsWindowController::Page page)
{
    ASSERT_TRUE(QTest::qWaitFor([&window, page] { return window.currentPage() == page && !window.isAnimating(); }, 3000))
        << "the page never settled";
    // Lets events still queued at the end of the switch run before the caller measures or pictures
    // the window.
    QCoreApplication::processEvents();
}

TEST(SettingsScreenshotTest, EveryPage)
{
    UserDefaults::standard().clear();
    IgnoreListStore store;
    store.addPaths("SystemIgnoreList",
        {TestEnvironment::home() + "/Library/Caches/com.example.editor", TestEnvironment::home() + "/Library/Logs/DiagnosticReports"});
    store.addPaths("DuplicateIgnoreList", {TestEnvironment::home() + "/Pictures/Exports", TestEnvironment::home() + "/Music"});
    // Eight file names with eight different extensions, which is where the 8 expected further down
    // comes from.
    store.addExtensionsOfFiles("duplicateExtensionKey", {"a.jpg", "b.png", "c.mov", "d.heic", "e.psd", "f.tiff", "g.raw", "h.mp3"});
    UserDefaults::standard().setBool("Trash", false);
    UserDefaults::standard().setValue("Keep_Language", QStringList{"en", "ja", "fr", "de"});
    SettingModel::shareSettingModel().setSelectFile(true);

    SettingsWindowController window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Screenshot::save(&window, "settings-general.png", Screenshot::Taken::Now);

    // General is not in the table: the window opens on it and its picture is already saved. The
    // name ends up in the picture's file name and in the message of a failed height check.
    const struct
    {
        SettingsWindowController::Page page;
        const char *name;
    } pages[] = {
        {SettingsWindowController::Cookies, "cookies"},
        {SettingsWindowController::Restore, "restore"},
        {SettingsWindowController::Scanning, "scanning"},
        {SettingsWindowController::Sweep, "sweeper"},
        {SettingsWindowController::OneScan, "onescan"},
        {SettingsWindowController::Ignore, "ignore"},
    };
    for (const auto &p : pages) {
        QTest::mouseClick(window.tabButton(p.page), Qt::LeftButton);
        waitForPage(window, p.page);
        EXPECT_EQ(window.height(), SettingsWindowController::pageHeight(p.page)) << p.name;
        Screenshot::save(&window, QStringLiteral("settings-%1.png").arg(p.name), Screenshot::Taken::Now);
    }
    // The ignore list of each tool row shows what the user stored for that tool.
    WhiteList *page = window.whiteListVC();
    QTest::mouseClick(page->tableView()->row(2), Qt::LeftButton);
    // The editor is tested for null before its row is read, so the wait also covers a moment
    // without one.
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->currentVC() && page->currentVC()->row() == 2; }, 5000));
    EXPECT_EQ(page->currentVC()->saveKey(), "DuplicateIgnoreList");
    // Compared as sets, so the order of the paths does not matter; the row count below would show
    // a path listed twice.
    EXPECT_EQ(QSet<QString>(page->currentVC()->datas().cbegin(), page->currentVC()->datas().cend()),
        QSet<QString>({TestEnvironment::home() + "/Pictures/Exports", TestEnvironment::home() + "/Music"}));
    EXPECT_EQ(page->currentVC()->topTable()->count(), 2);
    EXPECT_EQ(page->currentVC()->extension().size(), 8);
    Screenshot::save(&window, "settings-ignore-duplicates.png", Screenshot::Taken::Now);
    // Nothing was stored for row 4, so its editor must come up empty and not keep the two paths of
    // row 2.
    QTest::mouseClick(page->tableView()->row(4), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->currentVC() && page->currentVC()->row() == 4; }, 5000));
    EXPECT_EQ(page->currentVC()->saveKey(), "UninstallerIgnoreList");
    EXPECT_TRUE(page->currentVC()->datas().isEmpty());
    EXPECT_EQ(page->currentVC()->topTable()->count(), 0);
    Screenshot::save(&window, "settings-ignore-uninstaller.png", Screenshot::Taken::Now);
}

} // namespace

namespace {

// The language is stored before the window is built, so it is in place from the start. No wording
// is checked: the pictures are there to be looked at.
TEST(SettingsScreenshotTest, GeneralAndIgnorePagesInJapanese)
{
    UserDefaults::standard().clear();
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    SettingModel::shareSettingModel().setSelectFile(true);
    SettingsWindowController window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Screenshot::save(&window, "settings-general-ja.png", Screenshot::Taken::Now);
    QTest::mouseClick(window.tabButton(SettingsWindowController::Ignore), Qt::LeftButton);
    waitForPage(window, SettingsWindowController::Ignore);
    Screenshot::save(&window, "settings-ignore-ja.png", Screenshot::Taken::Now);
    QTest::mouseClick(window.tabButton(SettingsWindowController::Scanning), Qt::LeftButton);
    waitForPage(window, SettingsWindowController::Scanning);
    Screenshot::save(&window, "settings-scanning-ja.png", Screenshot::Taken::Now);
}

} // namespace
