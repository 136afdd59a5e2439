/*
 * Drives the running alias finder and eraser screens to check what a user sees: notes, row texts,
 * menus, fit and contrast. Most tests prepare the home folder, and the language where it matters,
 * before launch(), then open a tool and read its widgets. The alias tests go on to scan, comparing
 * the note under the folder list with the missing folders the shared AliasHelper reports. Row
 * menus are worked through a helper that posts a real context-menu event and answers the popup
 * from a timer.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "AliasShredderScreenFixture.h"
#include "alias-shredder/AliasHelper.h"
#include "alias-shredder/ui/AliasDetailFileViewController.h"
#include "alias-shredder/ui/AliasDetailViewController.h"
#include "alias-shredder/ui/AliasFileCell.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "platform/AliasFile.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Workspace.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleCell.h"
#include "public/ui/SelectFilleViewController.h"
#include "support/PainterWarnings.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "toolscreen/FileInfoWindow.h"
#include "vc/window/MainWindow.h"

namespace {

using AliasLook = AliasShredderScreenTest;

QLabel *resultNote(AliasViewController *screen)
{
    // The label is found by its object name, and findChild gives null when no such label exists,
    // so callers assert on the result before they read it.
    return screen->selectFileVC()->findChild<QLabel *>(QStringLiteral("detailText"));
}

// Opens a row's right-click menu as a mouse would and picks the item with
// the given name; returns the titles the menu offered.
QStringList pickFromRowMenu(QWidget *row, const QString &itemName)
{
    QStringList offered;
    // The timer has to be armed before the event is sent: the menu is answered while sendEvent
    // below is still running, and `offered` is filled through a reference by the time it returns.
    // An ASSERT in here leaves just the lambda, so a failed pick still returns what was collected
    // so far.
    QTimer::singleShot(100, [&offered, itemName] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu came up";
        // Titles are gathered before the pick, while the menu is still open.
        for (QAction *action : menu->actions())
            offered << action->text();
        QAction *chosen = menu->findChild<QAction *>(itemName);
        ASSERT_NE(chosen, nullptr);
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint at = row->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
    QApplication::sendEvent(row, &event);
    return offered;
}

} // namespace

// A home without a Desktop: the preset row still shows its path, marked as
// missing with why in its tip, and the scan says that folder was not
// scanned instead of reading as "no aliases there".
class AliasMissingDesktop : public AliasShredderScreenTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(AliasMissingDesktop, TheRowAndTheScanSaySoInEachLanguage)
{
    const QString lang = QString::fromLatin1(GetParam());
    // The language and the missing folder are both in place before launch(), so the first page is
    // already built from them.
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    QDir(homePath("Desktop")).removeRecursively();
    TextContrast::LightDesktop desktop;
    launch();
    PainterWarnings painter;
    MainWindow *window = delegate->window();
    // The smallest window leaves the least room for texts, which makes it the strictest size for
    // the fit checks below.
    window->resize(window->minimumSize());
    AliasViewController *screen = openAlias();
    // The missing folder stays in the chosen list; it is marked, not dropped.
    ASSERT_EQ(screen->files(), QStringList{homePath("Desktop")});
    ASSERT_TRUE(waitFor([screen] { return !screen->selectFileVC()->cells().isEmpty(); }));
    SelectFilleCell *row = screen->selectFileVC()->cells().first();
    ASSERT_TRUE(row->pathText()->isVisible());
    EXPECT_TRUE(row->missing());
    // The path is there, not a few icons: the row spans the panel.
    EXPECT_GE(row->pathText()->width(), 200);
    // The row's text is checked for the folder's name alone, while the whole path is looked for in
    // the tip.
    EXPECT_TRUE(row->pathText()->text().contains("Desktop")) << row->pathText()->text().toStdString();
    EXPECT_TRUE(row->pathText()->toolTip().contains(homePath("Desktop")));
    // Exact words are compared in English; the Japanese and Chinese runs rely on the path, fit and
    // contrast checks.
    if (lang == "en") {
        EXPECT_TRUE(row->pathText()->text().endsWith("(missing)")) << row->pathText()->text().toStdString();
        EXPECT_TRUE(row->pathText()->toolTip().contains("This folder does not exist."));
    }
    TextFit::expectFitsWhenSettled(window, "alias missing desktop, " + lang);
    TextContrast::expectReadable(window, screen->view(), "alias folders, " + lang);
    saveScreenshot("alias-missing-desktop-" + lang + ".png");

    scanToEnd(screen);
    EXPECT_EQ(AliasHelper::shareAliasHelper()->missingFolders(), QStringList{homePath("Desktop")});
    QLabel *note = resultNote(screen);
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->isVisible());
    // Either place may carry the full path, so a note that shows a shorter text still passes if
    // its tip has the whole of it.
    EXPECT_TRUE(note->text().contains(homePath("Desktop")) || note->toolTip().contains(homePath("Desktop"))) << note->text().toStdString();
    if (lang == "en") {
        EXPECT_TRUE(note->text().startsWith("Not scanned, the folder does not exist: ")) << note->text().toStdString();
    }
    TextFit::expectFitsWhenSettled(window, "alias missing desktop scanned, " + lang);
    TextContrast::expectReadable(window, screen->view(), "alias scanned, " + lang);
    saveScreenshot("alias-missing-desktop-scanned-" + lang + ".png");
    painter.expectNone("alias finder, missing desktop");
}

INSTANTIATE_TEST_SUITE_P(Languages, AliasMissingDesktop, ::testing::Values("en", "ja", "zh-Hans"));

TEST_F(AliasLook, AScanOfFoldersThatAreThereHasNoNote)
{
    // The counterpart of the missing case: with the folder made before launch, neither the row nor
    // the scan may report it.
    QDir().mkpath(homePath("Desktop"));
    launch();
    AliasViewController *screen = openAlias();
    ASSERT_FALSE(screen->selectFileVC()->cells().isEmpty());
    EXPECT_FALSE(screen->selectFileVC()->cells().first()->missing());
    EXPECT_FALSE(screen->selectFileVC()->cells().first()->pathText()->text().contains("(missing)"));
    scanToEnd(screen);
    EXPECT_TRUE(AliasHelper::shareAliasHelper()->missingFolders().isEmpty());
    QLabel *note = resultNote(screen);
    ASSERT_NE(note, nullptr);
    // The label exists even with nothing to say, so its visibility is what tells the two cases
    // apart.
    EXPECT_FALSE(note->isVisible());
}

// On a light desktop theme the Eraser's heading and hints stay light on its
// dark page.
class EraserLook : public AliasShredderScreenTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(EraserLook, TheStartPageReadsOnALightDesktop)
{
    const QString lang = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    TextContrast::LightDesktop desktop;
    launch();
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    ShredderViewController *screen = openShredder();
    ASSERT_NE(screen, nullptr);
    // Fit is checked before contrast and the screenshot, on a window already at its smallest size.
    TextFit::expectFitsWhenSettled(window, "eraser start, " + lang);
    TextContrast::expectReadable(window, screen->view(), "eraser start, " + lang);
    saveScreenshot("eraser-start-light-desktop-" + lang + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, EraserLook, ::testing::Values("en", "ja", "zh-Hans"));

// The alias list's rows answer a right-click with Show in Finder and Viewer.
TEST_F(AliasLook, ARowsRightClickMenuRevealsAndShowsTheAlias)
{
    const QString desktop = homePath("Desktop");
    QDir().mkpath(desktop);
    const QString alias = desktop + "/Budget alias";
    makeFile("Documents/budget.txt", 10);
    // The alias is written while its target exists and the target is removed afterwards, which
    // leaves one broken alias for the scan to list.
    AliasFile::write(alias, homePath("Documents/budget.txt"));
    QFile::remove(homePath("Documents/budget.txt"));
    QList<QUrl> opened;
    // Requests to open a URL are recorded here instead of reaching the desktop; returning true
    // reports them as handled.
    Workspace::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    launch();
    AliasViewController *screen = openAlias();
    scanToEnd(screen);
    openResults(screen);
    AliasDetailFileViewController *pane = screen->detailVC()->shownPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->cells().size(), 1);
    AliasFileCell *row = pane->cells().first();

    const QStringList offered = pickFromRowMenu(row, "showInFinder");
    EXPECT_EQ(offered, (QStringList{"Show in Finder", "Viewer"}));
    ASSERT_EQ(opened.size(), 1);
    // Showing the alias opens the folder that holds it, not the alias or its target.
    EXPECT_EQ(opened.first().toLocalFile(), desktop);

    // The row is fetched from the pane again rather than reused from before the first menu.
    pickFromRowMenu(pane->cells().first(), "viewer");
    FileInfoWindow *info = nullptr;
    // The viewer opens as a window of its own, so it is searched for among the application's
    // top-level widgets, and hidden ones are passed over.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<FileInfoWindow *>(top); candidate && candidate->isVisible())
            info = candidate;
    }
    ASSERT_NE(info, nullptr);
    // The viewer describes the alias itself; its target no longer exists.
    EXPECT_EQ(info->path(), alias);
    info->close();
    Workspace::setOpener(nullptr);
}
