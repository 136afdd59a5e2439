/*
 * Checks the kind list and the file outline of the extensions screen through their models, their
 * painted rectangles and the objects behind the lines. The first two tests plant real files and
 * scan them, while the third puts thousands of made-up items straight into the pane. Input is sent
 * either to the viewport, where lines are only painted, or to the live cell that the pane creates
 * for one line at a time. Both ways have to change the same items, and the tests compare the two
 * throughout.
 */
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "ExtensionScreenFixture.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/PathControl.h"
#include "uninstaller/ui/ExtensionDetailFileViewController.h"
#include "uninstaller/ui/ExtensionFileList.h"
#include "uninstaller/ui/ExtensionKindList.h"
#include "uninstaller/ui/ExtensionShowVC.h"
#include "uninstaller/ui/ExtensionViewController.h"

// The two lists of the extensions screen are painted: their rows are read
// through the model, and a press on a painted box or arrow acts without a
// widget for the row.

namespace {

// A left press and release at a point of a painted list, with no move
// before it: the line under it stays painted.
void pressAt(QWidget *viewport, const QPoint &at)
{
    // Both events go straight to the viewport. The press lists the left button as held and the
    // release lists none, since Qt reports the buttons as they are after the event.
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    // Lets queued updates run, so the caller can check the result right away.
    QCoreApplication::processEvents();
}

// Sends only the context menu event, without a right button press before it. The target may be the
// viewport or a live cell, and the point is in that widget's own coordinates.
void rightClickAt(QWidget *target, const QPoint &at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
}

// The size text a line should carry. Zero bytes give an empty text, not a formatted zero.
QString sizeText(qint64 bytes)
{
    return bytes != 0 ? CommonFunction::getSizeString(bytes) : QString();
}

} // namespace

// Compares every row of the model with the name and image that ExtensionShowVC gives for the same
// index, then clicks one row and follows the choice through to the pane.
TEST_F(ExtensionScreenTest, KindListPaintsEveryKindAndAClickOnARowShowsItsPane)
{
    plantAll();
    launch();
    scanToResults();
    ExtensionKindList *kinds = categories()->tableView();
    ASSERT_EQ(kinds->count(), ExtensionShowVC::kindCount);
    for (int kind = 0; kind < ExtensionShowVC::kindCount; ++kind) {
        const QModelIndex at = kinds->model()->index(kind, 0);
        EXPECT_EQ(at.data(Qt::DisplayRole).toString(), ExtensionShowVC::nameWithIndex(kind)) << kind;
        EXPECT_EQ(at.data(Qt::DecorationRole).toString(), ExtensionShowVC::imageWithIndex(kind)) << kind;
    }
    EXPECT_TRUE(kinds->viewport()->findChildren<QWidget *>().isEmpty()) << "a kind's row is a widget";

    // The viewport has no child widget for a row, so the click is aimed at the middle of the
    // rectangle the view reports for row 2.
    QTest::mouseClick(kinds->viewport(), Qt::LeftButton, Qt::NoModifier, kinds->visualRect(kinds->model()->index(2, 0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(kinds->currentRow(), 2);
    EXPECT_EQ(categories()->currentExName(), 2);
    EXPECT_EQ(pane()->name(), "Firefox Extensions");
    // The two entries are the planted add-ons: Reader, a folder, and Notes, an archive.
    EXPECT_EQ(pane()->showData().size(), 2);
}

// One long session on the Chrome kind in which each block starts from the checks, folding and
// hovered line left by the block before it. The item and row pointers are the ones the list works
// on, so a press shows up in them directly.
TEST_F(ExtensionScreenTest, OutlineLinesReadTheirItemsAndPaintedBoxesArrowsAndTheMenuAct)
{
    plantAll();
    launch();
    scanToResults();
    chooseKind(1);
    ExtensionFileList *list = pane()->tableView();
    QWidget *viewport = list->viewport();
    const AppItemPtr alpha = itemNamed("Alpha");
    const AppItemPtr beta = itemNamed("Beta");
    ASSERT_TRUE(alpha && beta);
    // The order of Beta's two files is not assumed: the expected lines below are built from
    // whatever order the scan gave.
    const SubAppFileObjList rows = beta->fileDatas();
    ASSERT_EQ(rows.size(), 2);

    // Beta, the larger, first with its two files under it; then Alpha.
    const struct
    {
        QString name;
        int depth;
        QString path;
        qint64 bytes;
    } lines[] = {
        {"Beta", 0, beta->path(), beta->size()},
        {StringAddition::lastPathComponent(rows[0]->path()), 1, rows[0]->path(), rows[0]->size()},
        {StringAddition::lastPathComponent(rows[1]->path()), 1, rows[1]->path(), rows[1]->size()},
        {"Alpha", 0, alpha->path(), alpha->size()},
    };
    // Beta's line, its two files and Alpha's line make four. Alpha has a single file, which gets
    // no line of its own.
    ASSERT_EQ(list->count(), 4);
    for (int line = 0; line < 4; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(list->lineData(line, Qt::DisplayRole).toString(), lines[line].name);
        EXPECT_EQ(list->lineData(line, ExtensionFileList::DepthRole).toInt(), lines[line].depth);
        EXPECT_EQ(list->lineData(line, ExtensionFileList::PathRole).toString(), lines[line].path);
        EXPECT_EQ(list->lineData(line, ExtensionFileList::SizeTextRole).toString(), sizeText(lines[line].bytes));
        EXPECT_EQ(list->lineData(line, ExtensionFileList::CheckImageRole).toString(), "unselect");
        EXPECT_FALSE(list->iconOf(line).isNull());
    }
    EXPECT_TRUE(viewport->findChildren<CustomTableCellView *>().isEmpty());

    // A painted file box: the file is checked, Beta is half checked, the
    // summary follows, and no line became a widget.
    pressAt(viewport, list->boxRect(1).center());
    // No live cell may appear here, otherwise the checks that follow would no longer be about a
    // painted line.
    EXPECT_EQ(list->hoveredCell(), nullptr);
    EXPECT_TRUE(rows[0]->isCheck());
    // One of Beta's two files is checked, so the parent's box is neither empty nor full.
    EXPECT_EQ(list->lineData(0, Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
    EXPECT_EQ(list->lineData(0, ExtensionFileList::CheckImageRole).toString(), "select-unselect");
    // Only the checked file's size counts in the summary, not the whole of Beta.
    EXPECT_EQ(summary(), CommonFunction::getSizeString(rows[0]->size()) + "   unneeded files can be removed safe");
    EXPECT_TRUE(screen()->disableButton()->isEnabled());
    // Beta's painted box clears both files.
    pressAt(viewport, list->boxRect(0).center());
    // A press on a half checked parent empties it and does not fill it, so nothing is left to
    // remove and the button goes grey.
    EXPECT_FALSE(rows[0]->isCheck() || rows[1]->isCheck());
    EXPECT_EQ(list->lineData(2, ExtensionFileList::CheckImageRole).toString(), "unselect");
    EXPECT_FALSE(screen()->disableButton()->isEnabled());

    // The arrow folds Beta's files away and back, painted or hovered.
    pressAt(viewport, list->arrowRect(0).center());
    EXPECT_FALSE(list->isExpanded(0));
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(pane()->lineOf(rows[0]), -1);
    EXPECT_EQ(pane()->lineOf(alpha), 1);
    EXPECT_TRUE(list->arrowRect(1).isNull()) << "Alpha has one file: no arrow";
    CustomTableCellView *cell = pane()->cellOf(0);
    ASSERT_NE(cell, nullptr);
    QCoreApplication::processEvents();
    // The live cell lies exactly over its painted line.
    const ImageButton *liveBox = ExtensionDetailFileViewController::checkBoxOf(cell);
    EXPECT_EQ(QRect(liveBox->mapTo(viewport, QPoint(0, 0)), liveBox->size()), list->boxRect(0));
    // Half an indent from the left edge is where the arrow lies, so this click on the live cell
    // has to unfold Beta as the painted arrow does.
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(ExtensionFileList::indent / 2, cell->height() / 2));
    EXPECT_TRUE(list->isExpanded(0));
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(pane()->lineOf(rows[1]), 2);

    // The menu of a painted line and of the hovered one reveal their files.
    rightClickAt(viewport, list->visualRect(list->model()->index(3, 0)).center());
    ASSERT_TRUE(pane()->contextMenu()->isVisible());
    const QList<QAction *> actions = pane()->contextMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Finder");
    EXPECT_EQ(actions[1]->text(), "Viewer");
    actions[0]->trigger();
    pane()->contextMenu()->hide();
    ASSERT_EQ(opened.size(), 1);
    // The fixture's opener records the URL instead of opening it. What is asked for is the folder
    // that holds the file, not the file itself.
    EXPECT_EQ(opened.last().toLocalFile(), QFileInfo(alpha->path()).absolutePath());
    cell = cellOfRow(rows[1]);
    ASSERT_NE(cell, nullptr);
    rightClickAt(cell, cell->rect().center());
    ASSERT_TRUE(pane()->contextMenu()->isVisible());
    // The action taken from the first showing is triggered again, so the menu has to keep its
    // action objects and apply them to the line clicked last.
    actions[0]->trigger();
    pane()->contextMenu()->hide();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last().toLocalFile(), QFileInfo(rows[1]->path()).absolutePath());

    // The hovered line's own Viewer button and path bar are its file's.
    EXPECT_EQ(pane()->pathVC()->index(), 2);
    EXPECT_EQ(ExtensionDetailFileViewController::viewerButtonOf(cell)->toolTip(), "Viewer");
}

// Loads 2000 items with two files each. An item takes one line plus one for each file, which makes
// 2000 * 3 = 6000 lines, and no widget may exist until a line is asked for.
TEST_F(ExtensionScreenTest, AKindOfSixThousandLinesIsPaintedWithAtMostOneLineWidget)
{
    // One planted extension brings the screen to its results. The large set then replaces the
    // pane's data without a scan.
    plantSafari("Only");
    launch();
    scanToResults();
    constexpr int addOns = 2000;
    AppItemList items;
    for (int i = 0; i < addOns; ++i) {
        AppItemPtr item = AppItem::create();
        // The number is padded to four digits, so 7 gives "Add-on 0007" and order by name equals
        // order by index.
        item->setName(QStringLiteral("Add-on %1").arg(i, 4, 10, QLatin1Char('0')));
        item->setPath(homePath(QStringLiteral("Library/Add-ons/%1.plugin").arg(i)));
        item->setSize(1000 + i);
        SubAppFileObjList files;
        // These paths are only names: nothing is written to disk for them.
        for (const QString &path : {item->path(), homePath(QStringLiteral("Library/Caches/add-on-%1").arg(i))}) {
            SubAppFileObjPtr file = SubAppFileObj::create();
            file->setPath(path);
            file->setSize(500);
            files.append(file);
        }
        item->setFileDatas(files);
        items.append(item);
    }
    pane()->setData(items);
    pane()->loadData();

    ExtensionFileList *list = pane()->tableView();
    ASSERT_EQ(list->count(), addOns * 3);
    EXPECT_EQ(list->model()->rowCount(), addOns * 3);
    EXPECT_TRUE(list->viewport()->findChildren<QWidget *>().isEmpty()) << "a line is a widget";

    // The last line, hovered and ticked, is the one widget.
    CustomTableCellView *last = pane()->cellOf(list->count() - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(list->viewport()->findChildren<CustomTableCellView *>().size(), 1);
    // The last line, 5999, is the second file of item 1999. That item is also the largest, so the
    // pane has kept the order it was given.
    EXPECT_EQ(list->lineData(list->count() - 1, Qt::DisplayRole).toString(), QStringLiteral("add-on-%1").arg(addOns - 1));
    ASSERT_NE(pane()->pathVC(), nullptr);
    EXPECT_EQ(pane()->pathVC()->index(), list->count() - 1);
    click(ExtensionDetailFileViewController::checkBoxOf(last));
    EXPECT_TRUE(items.last()->fileDatas().last()->isCheck());
    // One of the item's two files is checked, hence Some.
    EXPECT_EQ(items.last()->checkStatus(), AppItem::Some);
}
