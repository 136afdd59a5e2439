/*
 * Drives the uninstaller screen from its start page through a scan to the list and its files pane,
 * and checks what shows at each stop. The usual path is launch(), then scanToList(), then clicks
 * on widgets taken from the panes' static accessors, after which labels and check states are
 * compared with the engine's figures. Settings, defaults, notifications and the search engine are
 * process-wide objects that tests and screen both reach, so a value the screen reads while it is
 * built has to be stored before launch(). Rows are looked up by name, because a search, a sort or
 * an ignored application changes their positions. The closing suite repeats the fit, contrast and
 * painting checks in three languages.
 */
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include "UninstallerScreenFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/OpenPanel.h"
#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "public/SettingModel.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "public/ui/PathControl.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/TrackingButton.h"
#include "public/ui/UninstallHomeViewController.h"
#include "support/PainterWarnings.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "toolscreen/FileInfoWindow.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/ui/AppDetailFileViewController.h"
#include "uninstaller/ui/AppDetailViewController.h"
#include "uninstaller/ui/AppSelectViewController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/window/MainWindow.h"

namespace {

// Keeps the order of currentData(), so comparing the result with a list of names checks the sort
// order and the search filter as well as the contents.
QStringList shownNames(const AppDetailViewController *pane)
{
    QStringList names;
    for (const AppItemPtr &item : pane->currentData())
        names.append(item->name());
    return names;
}

// Gives the first row of the type in fileDatas() order, or null when the application has none, so
// callers assert the result before using it.
SubAppFileObjPtr rowOfType(const AppItemPtr &item, qint64 type)
{
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (row->type() == type)
            return row;
    }
    return nullptr;
}

// The summary labels hold rich text. Loading it into a document and reading it back drops the
// markup, so a test can compare the words alone, whatever colours or fonts they carry.
QString plainText(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

} // namespace

// Follows a grant made on the page itself: the panel's answer stores the access, the grant view
// fades out and one notification goes out with the screen as its object.
TEST_F(UninstallerScreenTest, WithoutAccessTheGrantPanelShowsAndAGrantCrossFadesToTheStartPage)
{
    // Cleared before launch(), so that the screen is built without access and has a reason to show
    // the grant view.
    SettingModel::shareSettingModel().setSelectFile(false);
    launch(false);
    // The flag is read again because launching may set it. With access already granted there is no
    // grant view to look at, so the test is skipped rather than failed.
    if (SettingModel::shareSettingModel().selectFile())
        GTEST_SKIP() << "the shell granted access on its own";
    ASSERT_NE(screen()->homeFolderVC(), nullptr);
    QWidget *page = screen()->view();
    // isVisibleTo() asks whether the widget would show if the page did, so the answer does not
    // depend on the page's own window being on screen.
    EXPECT_TRUE(screen()->fileSelectView2()->isVisibleTo(page));
    EXPECT_FALSE(screen()->reportParentView()->isVisibleTo(page));
    saveScreenshot("uninstaller-grant.png");

    // Answers the folder panel in place of a user, with the home folder as the choice, so that
    // onHome() goes through without a dialog.
    OpenPanel::setResponder([](const OpenPanelOptions &) { return QStringList{UninstallerScreenTest::home()}; });
    QList<QVariant> objects;
    QObject observer;
    // The observer keeps the object of each note. It refers to the local list, so it has to be
    // taken off before the test's locals go away.
    NotificationCenter::defaultCenter().addObserver(
        &observer, "fileSelectNotfication", [&](const Notification &note) { objects.append(note.object); });
    screen()->homeFolderVC()->onHome();
    // The grant view stays visible while it fades, so its disappearance is waited for; the checks
    // after this line describe the page once the fade is over.
    ASSERT_TRUE(waitFor([&] { return !screen()->fileSelectView2()->isVisibleTo(page); }, 5000));
    EXPECT_TRUE(screen()->reportParentView()->isVisibleTo(page));
    EXPECT_TRUE(screen()->scanBottomButton()->isVisibleTo(page));
    EXPECT_EQ(screen()->state(), UnistallViewController::StartPage);
    // One grant makes exactly one note. The cast back to QObject shows that the screen names
    // itself as the sender, which lets listeners tell its grants from others.
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects[0].value<QObject *>(), screen());
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

// The counterpart of a grant on the page: here the note comes from another object, and the screen
// has to follow it although it did not ask for access itself.
TEST_F(UninstallerScreenTest, AccessGrantedElsewhereShowsTheStartPageAtOnce)
{
    SettingModel::shareSettingModel().setSelectFile(false);
    launch(false);
    if (SettingModel::shareSettingModel().selectFile())
        GTEST_SKIP() << "the shell granted access on its own";
    QObject other;
    // The setting is stored before the note is posted, so whoever handles the note and looks the
    // setting up finds access already granted.
    SettingModel::shareSettingModel().setSelectFile(true);
    NotificationCenter::defaultCenter().post("fileSelectNotfication", QVariant::fromValue<QObject *>(&other));
    // A single turn of the event loop is enough here, where the grant on the page needs a wait of
    // up to five seconds for its fade.
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen()->fileSelectView2()->isVisibleTo(screen()->view()));
    EXPECT_TRUE(screen()->reportParentView()->isVisibleTo(screen()->view()));
    EXPECT_EQ(screen()->state(), UnistallViewController::StartPage);
}

// Covers the list from the end of the scan to the first check: names at once, sizes as they
// arrive, and a summary that turns from a count of applications into a size.
TEST_F(UninstallerScreenTest, ScanListsTheApplicationsWithSizesAndTheSummary)
{
    launch();
    // The start page is animated until the scan has led to the list; the same call is false once
    // the list shows.
    EXPECT_TRUE(screen()->appSelectVC()->isAnimating());
    scanToList();
    EXPECT_EQ(shownNames(list()), (QStringList{"Editor.app", "MySafe.app", "Safari.app"}));
    EXPECT_FALSE(screen()->appSelectVC()->isAnimating());
    ASSERT_FALSE(notifier.delivered.isEmpty());
    // Sizes arrive after the list; every row ends with its own.
    ASSERT_TRUE(waitFor([this] {
        for (QWidget *row : list()->rows()) {
            // Each row widget carries its index into the data in the "row" property, so a label is
            // compared with its own item even if rows() is in another order.
            const AppItemPtr item = list()->currentData()[row->property("row").toInt()];
            // Three things must hold for a row: loading is over, the size is not zero, and the
            // label has caught up with the item. The last can lag behind the first two, so the
            // item alone is not enough.
            if (item->isSizeLoading() || item->size() == 0
                || AppDetailViewController::sizeOf(row)->text() != CommonFunction::getSizeString(item->size()))
                return false;
        }
        return true;
    })) << "the sizes never showed";
    EXPECT_EQ(plainText(screen()->titleDesText()), "3   applications were found");

    // Checking Editor puts its checked bytes in the summary, the size highlighted.
    const qint64 row = rowOf("Editor.app");
    click(AppDetailViewController::checkBoxOf(list()->rows()[row]));
    const qint64 checked = SearchApplications::shareSearchApplications()->allCheckAppSize();
    // Asserted because the expected summary is built from this figure; with nothing counted, the
    // text comparison would prove little.
    ASSERT_GT(checked, 2'500'000);
    const QString size = CommonFunction::getSizeString(checked);
    EXPECT_EQ(plainText(screen()->titleDesText()), size + "   unneeded files can be removed safe");
    // Looks at the raw rich text, since the highlight is markup and plainText() has dropped it
    // from the comparison before.
    EXPECT_TRUE(screen()->titleDesText()->text().contains("239"));
    EXPECT_TRUE(screen()->unistallButton()->isEnabled());
    saveScreenshot("uninstaller-list.png");
}

// The engine outlives a restart of the screen, so a second scan must forget both the application
// that went and the check mark it had.
TEST_F(UninstallerScreenTest, ScanningAgainAfterABundleWentToTheTrashNoLongerOffersIt)
{
    launch();
    scanToList();
    // Editor is checked before it goes, so that bytes wrongly kept from the first scan would show
    // in the checked total at the end.
    click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf("Editor.app")]));
    ASSERT_FALSE(itemNamed("Editor.app")->fileDatas().isEmpty());
    // Editor and its leftovers leave outside Moravel.
    ASSERT_TRUE(QDir().mkpath(homePath(".Trash")));
    ASSERT_TRUE(QDir().rename(editor(), homePath(".Trash/Editor.app")));
    // A leftover may be a folder or a single file, and the two need different calls:
    // QFile::remove() does not delete a folder.
    for (const QString &path : editorLeftovers())
        QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);

    click(screen()->restartButton());
    // Both conditions are needed: the state tells which page is the current one, isAnimil()
    // whether the change to it is still running.
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::StartPage && !screen()->isAnimil(); }));
    scanToList();
    EXPECT_EQ(shownNames(list()), (QStringList{"MySafe.app", "Safari.app"}));
    EXPECT_FALSE(itemNamed("Editor.app"));
    // Nothing has been checked since the restart, so any other total would come from the
    // application that is gone.
    EXPECT_EQ(SearchApplications::shareSearchApplications()->allCheckAppSize(), 0);
    EXPECT_EQ(plainText(screen()->titleDesText()), "2   applications were found");
}

TEST_F(UninstallerScreenTest, RestartAndScanListAnApplicationPutBackInTheSameRun)
{
    launch();
    scanToList();
    ASSERT_TRUE(QDir().mkpath(homePath(".Trash")));
    // Just the bundle moves; its leftovers stay where they are. The next scan must not make a row
    // for Editor from those alone.
    ASSERT_TRUE(QDir().rename(editor(), homePath(".Trash/Editor.app")));
    click(screen()->restartButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::StartPage && !screen()->isAnimil(); }));
    scanToList();
    EXPECT_EQ(shownNames(list()), (QStringList{"MySafe.app", "Safari.app"}));

    // Put back from the Trash: the next scan lists it again.
    ASSERT_TRUE(QDir().rename(homePath(".Trash/Editor.app"), editor()));
    // The second restart happens in the same process, so an engine that remembered Editor as gone
    // would keep leaving it out. All three names must come back.
    click(screen()->restartButton());
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::StartPage && !screen()->isAnimil(); }));
    scanToList();
    EXPECT_EQ(shownNames(list()), (QStringList{"Editor.app", "MySafe.app", "Safari.app"}));
    EXPECT_EQ(plainText(screen()->titleDesText()), "3   applications were found");
}

// Whatever the kind bar did, a checked application's files are what the
// pane shows, never the empty pane's "no unneeded files".
TEST_F(UninstallerScreenTest, TheFilesPaneAgreesWithTheCheckedApplicationAfterAKindSwitch)
{
    launch();
    scanToList();
    click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf("Editor.app")]));
    ASSERT_GT(SearchApplications::shareSearchApplications()->allCheckAppSize(), 0);
    // Goes to the second kind and straight back, with no wait in between, so the checks that
    // follow run while the old files pane may still be fading.
    click(screen()->typeButtons()[1]);
    click(screen()->typeButtons()[0]);
    ASSERT_TRUE(files());
    // Checked before the fade is waited for: the new pane must have its files from the start, not
    // just once the old one is gone.
    EXPECT_FALSE(files()->noDataView()->isVisible());
    // The pane going away fades over the new one, which has all the room.
    EXPECT_EQ(files()->geometry(), files()->parentWidget()->rect());
    saveScreenshot("uninstaller-kind-switch-fading.png");
    // During the fade the list holds two files panes, the old and the new. One left means that the
    // old one has been deleted.
    EXPECT_TRUE(waitFor([this] { return list()->findChildren<AppDetailFileViewController *>().size() == 1; }, 3000));
    ASSERT_TRUE(files()->item());
    // value(0) gives a null item for an empty list where an index would be out of range. The pane
    // must show the list's first application, here the checked one.
    EXPECT_EQ(files()->item(), list()->currentData().value(0));
    EXPECT_FALSE(files()->item()->fileDatas().isEmpty());
    EXPECT_NE(files()->cellAt(0), nullptr) << "the pane lists the shown application's files";
    EXPECT_GT(SearchApplications::shareSearchApplications()->allCheckAppSize(), 0);
    saveScreenshot("uninstaller-kind-switch.png");
}

TEST_F(UninstallerScreenTest, OneApplicationDroppedGivesTheSingularSummary)
{
    launch();
    // Hands one path to the screen directly, as a drop would, so the search covers this
    // application and not the whole system.
    screen()->selectAppFinish({editor()});
    ASSERT_TRUE(waitFor([this] { return screen()->state() == UnistallViewController::List && !screen()->doing(); }));
    EXPECT_EQ(shownNames(list()), QStringList{"Editor.app"});
    // Handed over one by one: every row starts checked.
    EXPECT_GT(SearchApplications::shareSearchApplications()->allCheckAppSize(), 0);
    // Unchecking everything in the files pane clears the application too. With no bytes checked
    // the summary goes back to the count, in its wording for one.
    click(files()->allDecheckButton());
    EXPECT_EQ(plainText(screen()->titleDesText()), "1   application was found");
    EXPECT_FALSE(screen()->unistallButton()->isEnabled());
}

TEST_F(UninstallerScreenTest, SearchTypeSwitchAndSortMenu)
{
    launch();
    scanToList();
    // The search ignores case and matches anywhere in a name: "SAF" is found at the start of
    // Safari.app and in the middle of MySafe.app, but not in Editor.app.
    QTest::keyClicks(screen()->searchTextFeild(), "SAF");
    EXPECT_EQ(shownNames(list()), (QStringList{"MySafe.app", "Safari.app"}));
    EXPECT_TRUE(screen()->searchCleanButton()->isVisible());
    // Typing adds to what is in the box, so the text is now "SAFZZ", which matches nothing. The
    // empty view then takes the place of the whole split view.
    QTest::keyClicks(screen()->searchTextFeild(), "ZZ");
    EXPECT_TRUE(list()->okView()->isVisible());
    EXPECT_FALSE(list()->splitView()->isVisible());
    click(screen()->searchCleanButton());
    EXPECT_EQ(shownNames(list()).size(), 3);

    // The type switch clears the box and shows that type unfiltered (empty here).
    QTest::keyClicks(screen()->searchTextFeild(), "Edit");
    click(screen()->typeButtons()[1]);
    EXPECT_TRUE(screen()->searchTextFeild()->text().isEmpty());
    EXPECT_TRUE(list()->currentData().isEmpty());
    EXPECT_TRUE(screen()->typeButtons()[1]->selected());
    EXPECT_FALSE(screen()->typeButtons()[0]->selected());
    click(screen()->typeButtons()[0]);
    // Three names and not just Editor.app: coming back to the first kind does not revive the
    // "Edit" filter that the switch cleared.
    EXPECT_EQ(shownNames(list()).size(), 3);

    // Size order: the largest bundle first, then reversed.
    ASSERT_TRUE(waitFor([] {
        // The order by size means something only when each application has one, and sizes arrive
        // after the list, so the sort waits until none is zero.
        for (const AppItemPtr &app : SearchApplications::shareSearchApplications()->allApplicationsForUninstall()) {
            if (app->size() <= 0)
                return false;
        }
        return true;
    }));
    // Menu entries are reached by position, and a separator counts as an action too, so a new
    // entry in the menu shifts the indexes used here.
    list()->sortMenu()->actions()[0]->trigger();
    // By size the order is Editor, MySafe, Safari, which is also the alphabetical one. The type
    // and the label are what show that size is the key in use.
    EXPECT_EQ(list()->ascData()->type(), DataSource::Size);
    EXPECT_EQ(list()->sortText()->text(), "Size");
    EXPECT_EQ(shownNames(list()), (QStringList{"Editor.app", "MySafe.app", "Safari.app"}));
    // Entries 4 and 5 are the two directions. Choosing 5 turns the same key round and takes the
    // check mark from 4.
    list()->sortMenu()->actions()[5]->trigger();
    EXPECT_EQ(shownNames(list()), (QStringList{"Safari.app", "MySafe.app", "Editor.app"}));
    EXPECT_TRUE(list()->sortMenu()->actions()[5]->isChecked());
    EXPECT_FALSE(list()->sortMenu()->actions()[4]->isChecked());
}

// Walks the three states of an application's box: All after the first click, Some when one file is
// unchecked, None after a click on the mixed box, then All again.
TEST_F(UninstallerScreenTest, CheckBoxCycleAndFilesPaneChecks)
{
    launch();
    scanToList();
    const AppItemPtr item = itemNamed("Editor.app");
    ASSERT_TRUE(item);
    // Finds the box again at each use, so that it is still the right one if a click has made the
    // list build its rows anew.
    const auto box = [this] { return AppDetailViewController::checkBoxOf(list()->rows()[rowOf("Editor.app")]); };
    click(box());
    EXPECT_EQ(item->isSelected(), AppItem::All);
    // Checking an application also brings it up in the files pane, which the next step needs to
    // find the cell of one of its files.
    EXPECT_EQ(files()->item(), item);
    for (const SubAppFileObjPtr &row : item->fileDatas())
        EXPECT_TRUE(row->isCheck()) << row->path().toStdString();
    EXPECT_EQ(box()->select(), AppItem::All);

    // One row unchecked in the files pane: the list box turns mixed.
    CustomTableCellView *cell = cellOfPath(editorLeftovers()[1]);
    ASSERT_TRUE(cell);
    click(AppDetailFileViewController::checkBoxOf(cell));
    EXPECT_EQ(item->isSelected(), AppItem::Some);
    EXPECT_EQ(box()->select(), AppItem::Some);
    // Mixed: a click unchecks every row; another checks them all.
    click(box());
    EXPECT_EQ(item->isSelected(), AppItem::None);
    for (const SubAppFileObjPtr &row : item->fileDatas())
        EXPECT_FALSE(row->isCheck());
    // With no row checked there is nothing to remove, so the mixed box's click has to disable the
    // button as well.
    EXPECT_FALSE(screen()->unistallButton()->isEnabled());
    click(box());
    EXPECT_EQ(item->isSelected(), AppItem::All);
}

TEST_F(UninstallerScreenTest, FilesPaneSelectByButtonsHelperNamesFinderViewerAndMenu)
{
    launch();
    scanToList();
    selectApp("Editor.app");
    const AppItemPtr item = files()->item();
    ASSERT_TRUE(item);
    ASSERT_EQ(item->name(), "Editor.app");
    EXPECT_TRUE(files()->selectTypeLabel()->isVisible());
    // right() is the last pixel inside a rectangle: a label at x 10 and 50 wide gives 59, so a
    // button starting at 60 passes. The three comparisons together fix the order from left to
    // right.
    EXPECT_LE(files()->selectTypeLabel()->geometry().right(), files()->allCheckButton()->x());
    EXPECT_LE(files()->allCheckButton()->geometry().right(), files()->halfSelectButton()->x());
    EXPECT_LE(files()->halfSelectButton()->geometry().right(), files()->allDecheckButton()->x());

    // Agents are named by their program, or by their file name's last part.
    SubAppFileObjPtr agent;
    SubAppFileObjPtr inside;
    // Editor has two launch agents that differ in where their program is, and with that in their
    // name. They are told apart by path, as the type would not separate them.
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (row->path() == updaterAgent())
            agent = row;
        if (row->path() == editorAgent())
            inside = row;
    }
    ASSERT_TRUE(agent);
    ASSERT_TRUE(inside);
    // The updater's program lies in a bundle outside Editor.app. That bundle becomes the row's
    // appPath and gives the row its name.
    EXPECT_EQ(agent->appPath(), homePath("opt/EditorUpdater.app"));
    EXPECT_EQ(AppDetailFileViewController::rowName(agent), "EditorUpdater.app (Helper)");
    EXPECT_EQ(AppDetailFileViewController::rowName(inside), "helper (Helper)");
    CustomTableCellView *agentCell = cellOfPath(agent->path());
    ASSERT_TRUE(agentCell);
    // A name cut to the row keeps the whole of it as its tool tip.
    const QLabel *name = AppDetailFileViewController::nameOf(agentCell);
    EXPECT_EQ(name->toolTip().isEmpty() ? name->text() : name->toolTip(), "EditorUpdater.app (Helper)");

    // Application Reset: the bundle and the agent stay, the rest goes.
    click(files()->halfSelectButton());
    // The rule for this button is that a row is checked exactly when its noFile() is false, so the
    // expected state is read from each row and not from a fixed list.
    for (const SubAppFileObjPtr &row : item->fileDatas())
        EXPECT_EQ(row->isCheck(), !row->noFile()) << row->path().toStdString();
    // The bundle is the first of the rows, which the context menu check at the end uses as well
    // when it asks for row 0.
    EXPECT_FALSE(item->fileDatas().first()->isCheck());
    EXPECT_EQ(item->fileDatas().first()->path(), editor());
    EXPECT_FALSE(agent->isCheck());
    EXPECT_FALSE(inside->isCheck());
    click(files()->allCheckButton());
    for (const SubAppFileObjPtr &row : item->fileDatas())
        EXPECT_TRUE(row->isCheck());

    // Hover shows the path bar, Finder reveals the agent's program and the agent.
    agentCell = cellOfPath(agent->path());
    // Calls the hover handler by name, as if the pointer had entered the cell, so the test does
    // not depend on where the real pointer is. On the same thread the call has finished when the
    // next line runs.
    QMetaObject::invokeMethod(files(), "enterCell", Q_ARG(CustomTableCellView *, agentCell));
    ASSERT_TRUE(files()->pathVC());
    EXPECT_TRUE(AppDetailFileViewController::finderButtonOf(agentCell)->isVisible());
    saveScreenshot("uninstaller-files-hover.png");
    opened.clear();
    click(AppDetailFileViewController::finderButtonOf(agentCell));
    // Two paths are opened for one agent row: its property list and the program it starts. The
    // click also ends the hover, so the path bar is gone.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_FALSE(files()->pathVC());

    // Viewer: one window for the agent and one for its program.
    agentCell = cellOfPath(agent->path());
    // The cell has to be entered again, because the click before closed the hover and with it the
    // path bar.
    QMetaObject::invokeMethod(files(), "enterCell", Q_ARG(CustomTableCellView *, agentCell));
    click(AppDetailFileViewController::viewerButtonOf(agentCell));
    QStringList windows;
    // Viewer windows are windows of their own and not children of the pane, so they are looked for
    // among the application's top-level widgets. Hidden ones are passed over.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *info = qobject_cast<FileInfoWindow *>(top); info && info->isVisible())
            windows.append(info->path());
    }
    // The order of topLevelWidgets() is not fixed, so both lists are sorted before they are
    // compared.
    windows.sort();
    QStringList expected{agent->appPath(), agent->path()};
    expected.sort();
    EXPECT_EQ(windows, expected);

    // The context menu: Finder and Viewer for file and agent rows only.
    const qint64 agentRow = item->fileDatas().indexOf(agent);
    QMenu *menu = files()->contextMenuForRow(agentRow);
    EXPECT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(files()->contextMenuForRow(0)->actions().size(), 2);
    // Index -1 stands for no row and gives an empty menu, not a null one. A login item, which has
    // no file to reveal, gets an empty menu too.
    EXPECT_TRUE(files()->contextMenuForRow(-1)->actions().isEmpty());
    const SubAppFileObjPtr login = rowOfType(item, SubAppFileObj::LoginItem);
    ASSERT_TRUE(login);
    EXPECT_TRUE(files()->contextMenuForRow(item->fileDatas().indexOf(login))->actions().isEmpty());
}

TEST_F(UninstallerScreenTest, EmptyStatePerKindAndTheSplitLimits)
{
    launch();
    scanToList();
    click(screen()->typeButtons()[3]);
    // No application has files of this kind here, so the pane shows its empty view, with the name
    // of the chosen kind.
    EXPECT_TRUE(files()->noDataView()->isVisible());
    EXPECT_EQ(files()->typeText()->text(), "Preference");
    list()->splitView()->setSizes({50, list()->splitView()->width() - 50});
    // The list was just asked to take 50 px. Growing the splitter by one pixel makes it lay out
    // again, so the lower limit has to hold after a resize as well as after the request.
    list()->splitView()->resize(list()->splitView()->size() + QSize(1, 0));
    QCoreApplication::processEvents();
    EXPECT_GE(list()->splitView()->sizes()[0], AppDetailViewController::minimumListWidth);
}

TEST_F(UninstallerScreenTest, IgnoringWritesOnceNotifiesOnceAndTheLastRowResetsTheSearch)
{
    launch();
    scanToList();
    // With the warning hidden, ignoring goes ahead without asking. The responder still counts
    // sheets, to show that none came.
    UserDefaults::standard().setBool("IgnoreWarningHidden", true);
    int sheets = 0;
    AlertPanel::setResponder([&](const AlertRequest &) {
        ++sheets;
        return AlertResult{};
    });
    int notes = 0;
    QObject observer;
    // Counts the notes, so that both a missing one and a repeated one fail. It is removed at the
    // end because it writes to a local variable.
    NotificationCenter::defaultCenter().addObserver(&observer, "UninstallerIgnoreListUpdate", [&](const Notification &) { ++notes; });
    QTest::keyClicks(screen()->searchTextFeild(), "Edit");
    ASSERT_EQ(shownNames(list()), QStringList{"Editor.app"});
    // The index counts the rows as shown: with the filter on, 0 is Editor.app, the single match.
    list()->handleIgnore(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheets, 0);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(UserDefaults::standard().value("UninstallerIgnoreList").toStringList(), QStringList{editor()});
    EXPECT_FALSE(itemNamed("Editor.app"));
    // The last row went: the search is reset and the other applications show.
    EXPECT_TRUE(screen()->searchTextFeild()->text().isEmpty());
    EXPECT_EQ(shownNames(list()), (QStringList{"MySafe.app", "Safari.app"}));
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

// Ignores MySafe twice: the first time the sheet is declined with its box ticked, the second time
// no sheet comes and the application goes.
TEST_F(UninstallerScreenTest, IgnoringAsksFirstAndTheBoxSilencesLaterSheets)
{
    launch();
    scanToList();
    QList<AlertRequest> asked;
    AlertPanel::setResponder([&](const AlertRequest &request) {
        asked.append(request);
        // Button 1 with the box ticked. The choice about later sheets is stored even though the
        // answer itself declines.
        return AlertResult{1, true};
    });
    list()->handleIgnore(rowOf("MySafe.app"));
    // The sheet's answer is taken on a later turn of the event loop.
    ASSERT_TRUE(waitFor([] { return UserDefaults::standard().boolForKey("IgnoreWarningHidden"); }, 3000));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].messageText, "A project is added to the ignore list");
    EXPECT_TRUE(asked[0].showsSuppressionButton);
    EXPECT_EQ(asked[0].windowSize, QSize(420, 153));
    // Still listed, as the sheet was declined. The next call finds the stored flag and ignores the
    // application without asking.
    EXPECT_TRUE(itemNamed("MySafe.app"));
    list()->handleIgnore(rowOf("MySafe.app"));
    EXPECT_TRUE(waitFor([this] { return !itemNamed("MySafe.app"); }, 3000));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(shownNames(list()), (QStringList{"Editor.app", "Safari.app"}));
}

TEST_F(UninstallerScreenTest, RemoveModeMenuIsKeptAcrossAReload)
{
    launch();
    scanToList();
    EXPECT_EQ(screen()->removeTypeText()->text(), "Move to Trash");
    screen()->removeSettingMenu()->actions()[1]->trigger();
    // The menu writes the choice to the defaults at once, and that stored value is all the second
    // screen has to go by.
    EXPECT_TRUE(UserDefaults::standard().boolForKey("REMOVE_IMMEDIATE4"));
    EXPECT_EQ(screen()->removeTypeText()->text(), "Remove Immediately");
    EXPECT_TRUE(screen()->removeSettingMenu()->actions()[1]->isChecked());
    EXPECT_FALSE(screen()->removeSettingMenu()->actions()[0]->isChecked());
    // A new screen reads the stored choice.
    delegate.reset();
    // The engine is shared and outlives the screen, so it is cleared by hand; otherwise the new
    // screen would start on the old one's data.
    SearchApplications::shareSearchApplications()->resetData();
    launch();
    EXPECT_EQ(screen()->removeTypeText()->text(), "Remove Immediately");
    EXPECT_TRUE(screen()->removeSettingMenu()->actions()[1]->isChecked());
    screen()->removeSettingMenu()->actions()[0]->trigger();
    EXPECT_FALSE(UserDefaults::standard().boolForKey("REMOVE_IMMEDIATE4"));
}

TEST_F(UninstallerScreenTest, TheStartPagesAndTheScreensSwitchesStartAndStopTheWatcher)
{
    launch();
    click(screen()->uninstallDemoButton());
    EXPECT_TRUE(UserDefaults::standard().boolForKey("Kestrune"));
    // The record holds each switch in order, so comparing the whole of it also catches a start or
    // stop that was sent twice.
    EXPECT_EQ(watcherSwitches, QList<bool>{true});
    click(screen()->uninstallDemoButton());
    EXPECT_FALSE(UserDefaults::standard().boolForKey("Kestrune"));
    EXPECT_EQ(watcherSwitches, (QList<bool>{true, false}));
    // The page's own switch does the same.
    screen()->appSelectVC()->onSettingDemo();
    EXPECT_TRUE(UserDefaults::standard().boolForKey("Kestrune"));
    screen()->appSelectVC()->onSettingDemo();
    EXPECT_FALSE(UserDefaults::standard().boolForKey("Kestrune"));
    EXPECT_EQ(watcherSwitches, (QList<bool>{true, false, true, false}));
}

TEST_F(UninstallerScreenTest, StartPageAnimationTurnsAndPulsesOnTheSharedValues)
{
    launch();
    // The page on screen moves the same shared alpha by its own timer, so it is stopped before the
    // values are stepped by hand.
    screen()->appSelectVC()->stopAnimi();
    AppSelectViewController page;
    page.setShell(delegate.get());
    delegate->setAlpha(0);
    page.animi();
    // The step is 0.05. From 0 the first tick goes down to -0.05, which turns the direction
    // upwards, and the second tick is back at about 0.
    EXPECT_FLOAT_EQ(delegate->alpha(), -0.05f);
    EXPECT_TRUE(page.addAlpha());
    page.animi();
    EXPECT_NEAR(delegate->alpha(), 0.0f, 1e-6);
    // From 0 to 1 takes about 20 steps of 0.05. The limit of 30 leaves room for rounding and ends
    // the loop if the direction never turns.
    for (int tick = 0; tick < 30 && page.addAlpha(); ++tick)
        page.animi();
    EXPECT_FALSE(page.addAlpha());
    EXPECT_GT(delegate->alpha(), 0.99f);
    // A second start while the page is already running must not add a timer, which would make the
    // animation go at twice the pace.
    page.startAnimi();
    page.startAnimi();
    EXPECT_EQ(page.findChildren<QTimer *>().size(), 1);
    AppSelectViewController *shown = screen()->appSelectVC();
    shown->setPathText("x");
    // Stopping also clears the path the scan was showing, so that old text is not there on the
    // next visit.
    shown->stopAnimi();
    EXPECT_TRUE(shown->pathLabel()->text().isEmpty());
}

class UninstallerScreenLanguage : public UninstallerScreenTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(UninstallerScreenLanguage, StartPageAndListFitTheirTextsAndPaintCleanly)
{
    const QString language = QString::fromLatin1(GetParam());
    // Stored before launch(), so that the screen is built with its texts in this language.
    UserDefaults::standard().setValue("LanguageSetting", language);
    // Made before the first window and asked at the very end, so that painting problems from all
    // the pages in between count.
    PainterWarnings painter;
    launch();
    // The smallest window leaves the least room for text, so what fits here is the hard case. The
    // window keeps this size for the list.
    delegate->window()->resize(delegate->window()->minimumSize());
    TextFit::expectFitsWhenSettled(delegate->window(), QStringLiteral("uninstaller start page, %1").arg(language));
    saveScreenshot(QStringLiteral("uninstaller-start-%1.png").arg(language));
    scanToList();
    selectApp("Editor.app");
    TextFit::expectFitsWhenSettled(delegate->window(), QStringLiteral("uninstaller list, %1").arg(language));
    // RESTART and Add on the dark secondary pill.
    EXPECT_GE(TextContrast::expectPillTitlesReadable(
                  delegate->window(), delegate->window(), "bottom-button-secondary", QStringLiteral("uninstaller list, %1").arg(language)),
        2);
    // The unselected kind tabs and the count line on the dark strips.
    QWidget *window = delegate->window();
    // Tabs are found by object name, typeButton0 to typeButton3. Each needs a contrast of at least
    // 4.5 against what is painted behind it, and a renamed tab fails the null check.
    for (int kind = 0; kind < 4; ++kind) {
        const auto *tab = window->findChild<QWidget *>(QStringLiteral("typeButton%1").arg(kind));
        ASSERT_NE(tab, nullptr);
        EXPECT_GE(TextContrast::ratioOf(window, tab), 4.5) << "tab " << kind << ", " << language.toStdString();
    }
    const auto *summary = window->findChild<QWidget *>(QStringLiteral("titleDesText"));
    ASSERT_NE(summary, nullptr);
    EXPECT_GE(TextContrast::ratioOf(window, summary), 4.5) << language.toStdString();
    saveScreenshot(QStringLiteral("uninstaller-list-%1.png").arg(language));
    painter.expectNone("uninstaller start page and list");
}

INSTANTIATE_TEST_SUITE_P(Languages, UninstallerScreenLanguage, ::testing::Values("en", "ja", "zh-Hans"));
