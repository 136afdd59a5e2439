/*
 * Drives the browser of found duplicates with mouse events and direct calls, and checks what its
 * lists, buttons, path bar and menus then show. A test starts from browse(), which fills a home
 * folder, launches the application, scans it and opens the results, and then works on the
 * controller it gets back. Two helpers turn the shown groups into plain lists of short names or
 * sizes, so that an order can be compared in one step. Because a group's row depends on the sort,
 * tests look it up by name first, and the copies list then follows whichever group is current.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTest>
#include <QUrl>
#include <cmath>

#include "DuplicateScreenFixture.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/ui/DuplicateCopyList.h"
#include "duplicates/ui/DuplicateCopyRow.h"
#include "duplicates/ui/DuplicateDetailNewVC.h"
#include "duplicates/ui/DuplicateGroupList.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "platform/ui/Workspace.h"
#include "public/DataSource.h"
#include "public/SettingModel.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/IndexButton.h"
#include "public/ui/MySplitView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/PathControl.h"
#include "public/ui/PathView.h"
#include "toolscreen/FileInfoWindow.h"

namespace {

// "holi", "song" or "tune": which group of the fixture home, whichever copy comes first.
QString firstName(const FileArrayPtr &group)
{
    // The last path section is cut to four characters: "Music/song (1).mp3" gives "song (1).mp3"
    // and then "song", so the copies of one group yield the same word. Reading index 0 needs a
    // group with at least one copy.
    return group->objectAtIndex(0)->path().section(QLatin1Char('/'), -1).left(4);
}

// Keeps the browser's order, so the index of a name in the result is also that group's row in the
// group list; indexOf gives -1 when no shown group has the name.
QStringList firstNames(const FileArrayList &groups)
{
    QStringList names;
    for (const FileArrayPtr &group : groups)
        names << firstName(group);
    return names;
}

// Sizes in the order shown, so the sort can be checked without knowing which group has which size.
QList<qint64> sizes(const FileArrayList &groups)
{
    QList<qint64> out;
    for (const FileArrayPtr &group : groups)
        out << group->noCheckSize();
    return out;
}

} // namespace

class DuplicateBrowser : public DuplicateScreenTest
{
protected:
    // The order of the steps matters: the files have to be on disk before the scan, and there are
    // results to open only after it. A test that needs more files writes them before calling
    // browse(), so that the same scan finds them.
    DuplicateDetailNewVC *browse()
    {
        makeHome();
        launch();
        scan();
        openResults();
        return screen()->detailVC();
    }

    // Unfolds the sort drop-down by its header and picks a row, as a person would.
    void pickSort(DuplicateDetailNewVC *browser, DropListViewController::Table table, int row)
    {
        // A failed ASSERT returns from this helper only; the test that called it still runs on.
        DropListViewController *drop = browser->dropList();
        QTest::mouseClick(drop->headerButton(), Qt::LeftButton);
        // The row is clicked only at the full height, because while the list unfolds the row may
        // still be moving or out of view.
        ASSERT_TRUE(waitFor([drop] { return drop->height() == DropListViewController::unfoldedHeight; }, 3000));
        QWidget *choice = drop->rowWidget(table, row);
        ASSERT_NE(choice, nullptr);
        ASSERT_TRUE(choice->isVisible());
        QTest::mouseClick(choice, Qt::LeftButton, Qt::NoModifier, choice->rect().center());
        // Waiting for the folded height lets the next call start from a closed list, where a click
        // on the header unfolds it.
        ASSERT_TRUE(waitFor([drop] { return drop->height() == DropListViewController::foldedHeight; }, 3000));
    }
};

TEST_F(DuplicateBrowser, SortMenuOrdersTheGroupsAndTheShownGroupFollows)
{
    DuplicateDetailNewVC *browser = browse();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->showData().size(), 3);

    // At first by size, largest first.
    QList<qint64> bySize = sizes(browser->showData());
    // Read backwards, a largest-first list has to rise: 9, 5, 5 becomes 5, 5, 9. Equal neighbours
    // pass.
    EXPECT_TRUE(std::is_sorted(bySize.rbegin(), bySize.rend())) << "not largest first";
    // Rules out a list of equal sizes, which would pass the check above in whatever order it
    // stood.
    EXPECT_GT(bySize.first(), bySize.last());
    EXPECT_EQ(browser->dropList()->headerText(), "Size");

    // The song group is current; sorting by name moves it, and it stays current.
    const int songRow = int(firstNames(browser->showData()).indexOf("song"));
    ASSERT_GE(songRow, 0);
    browser->groupList()->setCurrentRow(songRow);
    // The group itself is kept, not its row, because the sorts below move it to other rows.
    const FileArrayPtr song = browser->currentGroup();
    ASSERT_TRUE(song);
    pickSort(browser, DropListViewController::TypeTable, DataSource::Name);
    EXPECT_EQ(browser->ascData()->type(), DataSource::Name);
    // The picked sort has to arrive in two places, the browser's own data and the shared setting
    // model.
    EXPECT_EQ(SettingModel::shareSettingModel().currentSource().type(), DataSource::Name);
    EXPECT_EQ(firstNames(browser->showData()), QStringList({"holi", "song", "tune"}));
    // Current group, highlighted row and copies list have to agree after the sort; if one kept the
    // old row, it would show a different group from the others.
    EXPECT_EQ(browser->currentGroup(), song);
    EXPECT_EQ(browser->groupList()->currentRow(), browser->showData().indexOf(song));
    EXPECT_EQ(copyCount(browser), song->count());
    EXPECT_EQ(browser->dropList()->headerText(), "Name");

    // Descending turns it round; a kind filter keeps the choice.
    pickSort(browser, DropListViewController::AscTable, DataSource::Descending);
    EXPECT_EQ(firstNames(browser->showData()), QStringList({"tune", "song", "holi"}));
    click(browser->kindButton(FileArray::Music));
    EXPECT_EQ(firstNames(browser->showData()), QStringList({"tune", "song"}));

    // By selection: the group with most checked copies first.
    click(browser->kindButton(DuplicateDetailNewVC::kindAll));
    browser->groupList()->setCurrentRow(int(browser->showData().indexOf(song)));
    browser->selectCurrent(FileArray::Smart);
    // The list is still descending from the step above, so the direction is set back first. Smart
    // has by now checked two of the song's three copies, which puts its group on top when sorted
    // by selection.
    pickSort(browser, DropListViewController::AscTable, DataSource::Ascending);
    pickSort(browser, DropListViewController::TypeTable, DataSource::Selection);
    EXPECT_EQ(browser->showData().first(), song);
    saveScreenshot("duplicates-sorted-en.png");
}

TEST_F(DuplicateBrowser, RightClickOffersFinderAndViewerForTheClickedCopyOnly)
{
    QList<QUrl> opened;
    // The opener has to be in place before a menu action is triggered: it records the URL and
    // answers true, so the test can read what was asked for.
    Workspace::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    DuplicateDetailNewVC *browser = browse();
    const int songRow = int(firstNames(browser->showData()).indexOf("song"));
    browser->groupList()->setCurrentRow(songRow);
    ASSERT_EQ(copyCount(browser), 3);
    const DupFileInfoPtr second = browser->currentGroup()->objectAtIndex(1);

    // Outside any row: no items.
    EXPECT_TRUE(browser->contextMenuForRow(-1)->isEmpty());
    // The three copies are rows 0 to 2, so 3 is the first row past the end.
    EXPECT_TRUE(browser->contextMenuForRow(3)->isEmpty());

    // A real right-click on the second copy.
    QWidget *rows = browser->copiesList()->viewport();
    const QPoint at = browser->copiesList()->visualRect(browser->copiesList()->model()->index(1, 0)).center();
    // The event goes to the viewport, in whose coordinates visualRect answers; the global position
    // is derived from the same point. sendEvent delivers at once, so the handler has run when the
    // call returns.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
    QApplication::sendEvent(rows, &event);
    QMenu *menu = browser->contextMenuForRow(1);
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(0)->text(), "Finder");
    EXPECT_EQ(actions.at(0)->shortcut(), QKeySequence("F"));
    EXPECT_EQ(actions.at(1)->text(), "Viewer");
    EXPECT_EQ(actions.at(1)->shortcut(), QKeySequence("V"));

    actions.at(0)->trigger();
    ASSERT_EQ(opened.size(), 1);
    // Finder gets the folder that holds the copy, not the copy: for "Music/Old/song.mp3" that is
    // "Music/Old".
    EXPECT_EQ(opened.at(0).toLocalFile(), QFileInfo(second->path()).absolutePath());

    browser->contextMenuForRow(1)->actions().at(1)->trigger();
    FileInfoWindow *info = nullptr;
    // The info window is a top-level widget of its own, so it is searched for by type. Windows
    // that are not visible are passed over, and if several matched, the last would be taken.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<FileInfoWindow *>(window); candidate && candidate->isVisible())
            info = candidate;
    }
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->path(), second->path());
    info->close();
    menu->hide();
}

TEST_F(DuplicateBrowser, TheSplitKeepsBothListsAt110PointsAtLeast)
{
    DuplicateDetailNewVC *browser = browse();
    MySplitView *split = browser->splitView();
    ASSERT_NE(split, nullptr);
    // QSplitter numbers a handle after the widget to its right, and handle 0 is always hidden, so
    // 1 is the divider between the two lists.
    QSplitterHandle *handle = split->handle(1);
    ASSERT_TRUE(handle->isVisible());
    // Positions are relative to the handle, so dx is the distance from its centre at the press.
    // Pending events are processed before returning, so the sizes read next are settled.
    const auto drag = [handle](int dx) {
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(handle, start + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
        QCoreApplication::processEvents();
    };
    const int before = split->sizes().at(0);
    drag(-40);
    EXPECT_EQ(split->sizes().at(0), before - 40) << "the divider does not follow the mouse";
    // Far more than the window's width in either direction, so the divider has to stop at the
    // minimum and not where the mouse is.
    drag(-2000);
    EXPECT_EQ(split->sizes().at(0), DuplicateDetailNewVC::splitMin);
    EXPECT_EQ(browser->groupList()->width(), DuplicateDetailNewVC::splitMin);
    drag(4000);
    EXPECT_EQ(split->sizes().at(1), DuplicateDetailNewVC::splitMin);
    // Neither side collapses, and the group rows follow the divider.
    EXPECT_GT(split->sizes().at(0), DuplicateDetailNewVC::splitMin);
    // After the drag to the right the left list is wide; a count still laid out for another width
    // would be cut off or lie outside the viewport.
    const QRect count = browser->groupList()->countRect(0);
    ASSERT_FALSE(count.isEmpty());
    EXPECT_LE(count.right(), browser->groupList()->viewport()->width());
}

TEST_F(DuplicateBrowser, AHoveredCopyShowsItsWholePathInThePathBar)
{
    DuplicateDetailNewVC *browser = browse();
    browser->groupList()->setCurrentRow(int(firstNames(browser->showData()).indexOf("song")));
    ASSERT_EQ(copyCount(browser), 3);

    DuplicateCopyRow *second = hoverCopy(browser, 1);
    ASSERT_NE(second, nullptr);
    // The bar comes some time after the pointer, so the test waits for it before reading through
    // pathVC().
    ASSERT_TRUE(waitFor([browser] { return browser->pathVC() != nullptr; }, 3000));
    EXPECT_EQ(browser->currentRow(), 1);
    EXPECT_EQ(browser->pathVC()->parentWidget(), second->pathHolder());
    EXPECT_EQ(browser->pathVC()->pathView()->path(), second->copy()->path());
    // The bar stands where the row's plain path text was, so the two are not shown together.
    EXPECT_FALSE(second->pathText()->isVisible());
    EXPECT_TRUE(second->finderButton()->isVisible());
    saveScreenshot("duplicates-hovered-en.png");

    // The next row takes the bar; the second returns to its normal look: a
    // painted row again, without buttons.
    DuplicateCopyRow *first = hoverCopy(browser, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitFor([browser] { return browser->currentRow() == 0; }, 3000));
    EXPECT_EQ(browser->pathVC()->parentWidget(), first->pathHolder());
    // indexWidget is null for a row without a widget, so row 1 has given up its own. From here on
    // the test reads only `first` and leaves `second` alone.
    EXPECT_EQ(browser->copiesList()->indexWidget(browser->copiesList()->model()->index(1, 0)), nullptr);
    EXPECT_TRUE(first->finderButton()->isVisible());

    // The Finder button ends the hover look.
    click(first->finderButton());
    EXPECT_EQ(browser->currentRow(), -1);
    EXPECT_EQ(browser->pathVC(), nullptr);
    EXPECT_TRUE(first->pathText()->isVisible());
}

// Copies deep in the home: the hovered one's path bar spans the row's text
// column and reads every folder below the home down to the file, whole.
TEST_F(DuplicateBrowser, AHoveredCopysPathBarReadsItsFolderChain)
{
    // Equal bytes at two depths form one more group, found below as "repo". Both files are written
    // before browse(), since the scan runs inside it.
    const QByteArray report = noise(70'000, 9);
    writeFile("Downloads/Projects/Quarterly/report.pdf", report);
    writeFile("Downloads/Projects/report.pdf", report);
    DuplicateDetailNewVC *browser = browse();
    // A window wide enough for the chain, as a person makes it to read paths.
    browser->window()->resize(1280, 760);
    QCoreApplication::processEvents();
    browser->groupList()->setCurrentRow(int(firstNames(browser->showData()).indexOf("repo")));
    ASSERT_EQ(copyCount(browser), 2);

    for (int row = 0; row < 2; ++row) {
        DuplicateCopyRow *hovered = hoverCopy(browser, row);
        ASSERT_NE(hovered, nullptr);
        // Both conditions are needed: a bar may still be there from the row before, and only the
        // current row tells that it has moved on.
        ASSERT_TRUE(waitFor([browser, row] { return browser->pathVC() && browser->currentRow() == row; }, 3000));
        QCoreApplication::processEvents();
        PathControl *bar = browser->pathVC();
        const QString path = hovered->copy()->path();
        const QString at = "row " + QString::number(row) + ": " + path;

        QWidget *holder = hovered->pathHolder();
        // The bar's geometry is in its holder's coordinates, so equality with the holder's rect
        // means it starts at 0,0 and fills the holder.
        EXPECT_EQ(bar->geometry(), holder->rect()) << at.toStdString();
        EXPECT_EQ(holder->x(), hovered->nameText()->x()) << at.toStdString();
        EXPECT_EQ(holder->width(), hovered->nameText()->width()) << at.toStdString();
        // Without a lower bound, two widths collapsed to nothing would count as equal above.
        EXPECT_GT(holder->width(), 100) << at.toStdString();
        EXPECT_LT(holder->geometry().right(), hovered->finderButton()->x()) << at.toStdString();

        const QStringList below = DuplicateCopyRow::shownPath(path).split('/', Qt::SkipEmptyParts);
        // The loop reads both lists with the same index, so unequal lengths have to end the test
        // here. The two copies give chains of four and three parts: Downloads, Projects,
        // Quarterly, report.pdf, and the same without Quarterly.
        ASSERT_EQ(bar->pathView()->pathComs().size(), below.size()) << at.toStdString();
        for (int k = 0; k < below.size(); ++k) {
            EXPECT_EQ(bar->pathView()->pathComs().at(k), "/" + below.at(k)) << at.toStdString();
            // Buttons are placed inside the path view, which the bar can shift sideways. Adding
            // contentX gives the place in the bar: a button at 20 with contentX -5.4 counts as
            // being at 15.
            const QRect shown = bar->pathView()->buttons().at(k)->geometry().translated(int(std::lround(bar->contentX())), 0);
            EXPECT_GE(shown.left(), 0) << at.toStdString() << ", component " << k;
            EXPECT_LE(shown.right(), bar->width()) << at.toStdString() << ", component " << k;
        }
        EXPECT_EQ(bar->pathView()->path(), path) << at.toStdString();
        saveScreenshot(QString("duplicates-path-bar-%1-en.png").arg(row));
    }
}

TEST_F(DuplicateBrowser, KindButtonsShowTheirImagesAndEveryNamedImageExists)
{
    DuplicateDetailNewVC *browser = browse();
    // Some of these names contain U+FF0D, the full-width hyphen, in place of "-", so they are read
    // as UTF-8; Latin-1 would turn each such character into three.
    for (const char *name : {"pictures-icon(140)", "document-icon140", "archive-icon140", "other-files-icon(140)",
             "remove\uFF0Dtype\uFF0Dicon", "remove\uFF0Dtype2\uFF0Dicon", "duplicates-icon"})
        EXPECT_TRUE(NamedImage::exists(QString::fromUtf8(name))) << name;
    // Counts from Picture up to Other, so the kinds have to stay consecutive numbers with these
    // two at the ends.
    for (int kind = FileArray::Picture; kind <= FileArray::Other; ++kind)
        EXPECT_TRUE(NamedImage::exists(DuplicateFile::image140WithModule(kind))) << kind;

    // Buttons carry their image's name as a property. The chosen kind's name ends in "-click" and
    // the others' in "-normal", so a click on Music has to change two buttons: the new choice and
    // the old one.
    const auto imageOf = [browser](int kind) { return browser->kindButton(kind)->property("imageName").toString(); };
    EXPECT_EQ(imageOf(DuplicateDetailNewVC::kindAll), "duplicate-all-files-click");
    EXPECT_EQ(imageOf(FileArray::Picture), "duplicate-photo-normal");
    EXPECT_EQ(imageOf(FileArray::Music), "duplicate-music-normal");
    click(browser->kindButton(FileArray::Music));
    EXPECT_EQ(imageOf(DuplicateDetailNewVC::kindAll), "duplicate-all-files-normal");
    EXPECT_EQ(imageOf(FileArray::Music), "duplicate-music-click");
    for (QPushButton *button : browser->shownKindButtons()) {
        EXPECT_TRUE(NamedImage::exists(button->property("imageName").toString()));
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_TRUE(NamedImage::missingNames().isEmpty()) << qPrintable(NamedImage::missingNames().join(", "));
}

// A group row says its first copy's name and its checked and all copies;
// clicking a row makes its group current, and the rows are painted, never
// built: the list holds no widget per group.
TEST_F(DuplicateBrowser, GroupRowsShowNameAndCountsAndAClickMakesTheGroupCurrent)
{
    DuplicateDetailNewVC *browser = browse();
    DuplicateGroupList *list = browser->groupList();
    ASSERT_EQ(list->count(), browser->showData().size());
    const int songRow = int(firstNames(browser->showData()).indexOf("song"));
    ASSERT_GE(songRow, 0);
    const FileArrayPtr song = browser->showData().at(songRow);
    EXPECT_EQ(list->nameOf(songRow), song->objectAtIndex(0)->path().section('/', -1));
    EXPECT_EQ(list->model()->data(list->model()->index(songRow, 0)).toString(), list->nameOf(songRow));

    // Counts: all copies, then "checked  |  all" once some are checked.
    list->setCurrentRow(songRow == 0 ? 1 : 0);
    for (const DupFileInfoPtr &copy : song->array())
        copy->setIsCheck(false);
    EXPECT_EQ(list->countText(songRow), "3");
    const QRect row = list->visualRect(list->model()->index(songRow, 0));
    // The song was not current before the click: row 1 was chosen if it stands at 0, row 0
    // otherwise. So the checks below cannot pass on an earlier state.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(browser->currentGroup(), song);
    EXPECT_EQ(list->currentRow(), songRow);
    ASSERT_EQ(copyCount(browser), 3);
    click(hoverCopy(browser, 1)->checkBox());
    EXPECT_EQ(list->countText(songRow), "1  |  3");

    // The parts sit inside the row and do not overlap.
    const QRect count = list->countRect(songRow);
    const QRect name = list->nameRect(songRow);
    EXPECT_TRUE(row.contains(count));
    EXPECT_TRUE(row.contains(name));
    EXPECT_LT(name.right(), count.left());

    // findChildren searches the whole tree below the viewport, so a widget nested inside another
    // would be found too.
    EXPECT_TRUE(list->viewport()->findChildren<QWidget *>().isEmpty());
    saveScreenshot("duplicates-group-rows-en.png");
}
