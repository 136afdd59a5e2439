#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "public/SettingModel.h"
#include "public/ui/TableRowView.h"
#include "shell/IgnoreListStore.h"
#include "support/TestEnvironment.h"
#include "vc/WhiteList.h"
#include "vc/window/SettingsRowList.h"
#include "vc/window/SettingsTabButton.h"
#include "vc/window/SettingsWindowController.h"

namespace {

void waitForPage(SettingsWindowController &window, SettingsWindowController::Page page)
{
    QTRY_VERIFY_WITH_TIMEOUT(window.currentPage() == page && !window.isAnimating(), 3000);
    QTest::qWait(30);
}

TEST(SettingsScreenshotTest, EveryPage)
{
    UserDefaults::standard().clear();
    IgnoreListStore store;
    store.addPaths("SystemIgnoreList",
        {TestEnvironment::home() + "/Library/Caches/com.example.editor", TestEnvironment::home() + "/Library/Logs/DiagnosticReports"});
    store.addPaths("DuplicateIgnoreList", {TestEnvironment::home() + "/Pictures/Exports", TestEnvironment::home() + "/Music"});
    store.addExtensionsOfFiles("duplicateExtensionKey", {"a.jpg", "b.png", "c.mov", "d.heic", "e.psd", "f.tiff", "g.raw", "h.mp3"});
    UserDefaults::standard().setBool("Trash", false);
    UserDefaults::standard().setValue("Keep_Language", QStringList{"en", "ja", "fr", "de"});
    SettingModel::shareSettingModel().setSelectFile(true);

    SettingsWindowController window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString dir = TestEnvironment::artifactDir();
    window.grab().save(dir + "/settings-general.png");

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
        window.grab().save(dir + QStringLiteral("/settings-%1.png").arg(p.name));
    }
    WhiteList *page = window.whiteListVC();
    QTest::mouseClick(page->tableView()->row(2), Qt::LeftButton);
    QTest::qWait(30);
    window.grab().save(dir + "/settings-ignore-duplicates.png");
    QTest::mouseClick(page->tableView()->row(4), Qt::LeftButton);
    QTest::qWait(30);
    window.grab().save(dir + "/settings-ignore-uninstaller.png");
}

} // namespace
