/*
 * Drives the results screen of the old files scan through real clicks and hovers, and compares the
 * file pane with the group list, the shared engine and the stored defaults. Most tests begin with
 * allFiles(), which scans and shows three files in one group. Lines are painted, and a live cell
 * exists only for the hovered one, so a test must hover a line before it can use its buttons.
 * Actions such as ignoring or revealing change the list or end the hover, which is why cells are
 * fetched again after them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include "OldScreenFixture.h"
#include "large-old/OldFileScan.h"
#include "large-old/ui/OldDetailFileViewController.h"
#include "large-old/ui/OldDetailViewController.h"
#include "large-old/ui/OldFileCell.h"
#include "large-old/ui/OldFileList.h"
#include "large-old/ui/OldViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/ui/DropListViewController.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/PathControl.h"
#include "public/ui/SelectFilleViewController.h"
#include "support/PainterWarnings.h"
#include "support/PathBarPointer.h"
#include "support/TestEnvironment.h"
#include "support/TextFit.h"
#include "toolscreen/FileInfoWindow.h"
#include "vc/window/MainWindow.h"

namespace {

// Hidden windows are passed over, so one that was closed but not yet deleted is not mistaken for
// the one just opened. Returns null when none is visible.
FileInfoWindow *shownInfoWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *info = qobject_cast<FileInfoWindow *>(window); info && info->isVisible())
            return info;
    }
    return nullptr;
}

// Searches both what the screen currently shows and the engine's full tree of ages and size
// buckets, so a file dropped from only one of them is still found. The name is matched against the
// end of the path.
bool anyGroupHolds(const QString &name)
{
    for (const OldTypePtr &group : OldFileScan::shareOldFileScan()->showData()) {
        for (const CustomFileInfoPtr &file : group->files()) {
            if (file->path().endsWith(name))
                return true;
        }
    }
    for (const OldTypePtr &age : OldFileScan::shareOldFileScan()->data()) {
        for (const OldSizeFileInfoPtr &bucket : age->data()) {
            for (const CustomFileInfoPtr &file : bucket->files()) {
                if (file->path().endsWith(name))
                    return true;
            }
        }
    }
    return false;
}

// The folder panel's label that shows the size, or an empty text.
QString panelShowing(SelectFilleViewController *panel, qint64 size)
{
    // Formatted by the same function the tests use for cell sizes, and matched as a part of the
    // label, since the label may hold other words around it.
    const QString wanted = CommonFunction::getSizeString(size);
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (label->text().contains(wanted))
            return label->text();
    }
    return QString();
}

} // namespace

// Adds to the screen fixture a record of what would be opened. The opener is replaced by one that
// stores the URL and reports success, so no file manager starts during a test.
class OldFileListTest : public OldScreenTest
{
protected:
    void SetUp() override
    {
        OldScreenTest::SetUp();
        Workspace::setOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        // Info windows are top-level and do not go away with the screen, so they are closed here;
        // otherwise shownInfoWindow() could find one left by an earlier test.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<FileInfoWindow *>(window))
                window->close();
        }
        // The opener holds a pointer to this fixture, so it is taken out before the fixture is
        // gone.
        Workspace::setOpener(nullptr);
        OldScreenTest::TearDown();
    }
    // Scans, opens the results and groups by size: "All Files" is row 0.
    OldDetailFileViewController *allFiles()
    {
        launch();
        scan();
        openResults();
        screen()->detailVC()->setGrouping(true);
        return screen()->detailVC()->filePane();
    }
    // Hovers the line of that name; its live widget.
    OldFileCell *cellNamed(OldDetailFileViewController *pane, const QString &name)
    {
        // A name that is not shown gives -1 and so a null cell, which callers check before they
        // click.
        const qsizetype at = pane->shownNames().indexOf(name);
        return at >= 0 ? hoverRow(pane, int(at)) : nullptr;
    }

    QList<QUrl> opened;
};

TEST_F(OldFileListTest, AHoveredLineShowsItsPathBarAndRevealsOrDescribesTheFile)
{
    OldDetailFileViewController *pane = allFiles();
    PainterWarnings painter;
    // At rest no line is a widget: every line is painted.
    EXPECT_EQ(pane->hoveredRow(), nullptr);
    EXPECT_EQ(pane->list()->model()->index(0, 0).data().toString(), pane->shownNames().first());
    // A QPointer, because the cell may be deleted as soon as the hover moves on; it then reads as
    // null instead of dangling.
    QPointer<OldFileCell> row = cellNamed(pane, QStringLiteral("a-report.pdf"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->isHovered());
    EXPECT_TRUE(row->hoverContent()->isVisible());
    // The number is kept apart from the cell, since it is needed again after the cell has gone.
    const int reportRow = row->row();
    EXPECT_TRUE(row->finderButton()->isVisible());
    EXPECT_FALSE(row->restContent()->isVisible());
    ASSERT_NE(pane->pathVC(), nullptr);
    EXPECT_EQ(pane->pathVC()->parentWidget(), row->pathHolder()) << "the bar sits in the line's holder";
    EXPECT_EQ(pane->pathVC()->obj().value<CustomFileInfoPtr>(), row->file());
    EXPECT_EQ(pane->currentRow(), row->row());
    EXPECT_EQ(row->ignoreButton()->toolTip(), QStringLiteral("Ignore this item"));
    saveScreenshot(QStringLiteral("old-results-hover-en.png"));
    TextFit::expectFits(delegate->window(), QStringLiteral("large and old hovered line, en"));

    // Another line takes the hover; scrolling drops it.
    QPointer<OldFileCell> other = cellNamed(pane, QStringLiteral("b-movie.mp4"));
    ASSERT_NE(other, nullptr);
    // Either outcome is accepted: the old cell may be deleted already or merely hidden.
    EXPECT_TRUE(!row || !row->isVisible());
    EXPECT_TRUE(other->isHovered());
    EXPECT_EQ(pane->hoveredRow(), other.data());
    // Called directly in place of a real scroll. The hovered cell, its path bar and the current
    // row must all be reset together.
    pane->tableClipBoundsChanged();
    EXPECT_EQ(pane->hoveredRow(), nullptr);
    EXPECT_EQ(pane->pathVC(), nullptr);
    EXPECT_EQ(pane->currentRow(), -1);

    row = hoverRow(pane, reportRow);
    ASSERT_NE(row, nullptr);
    click(row->finderButton());
    ASSERT_EQ(opened.size(), 1);
    // Revealing opens the folder that holds the file, not the file itself.
    EXPECT_EQ(opened.first().toLocalFile(), home(QStringLiteral("Downloads")));
    EXPECT_EQ(pane->currentRow(), -1) << "revealing ends the hover";

    // The reveal ended the hover, so the line has to be hovered again before its other button can
    // be clicked.
    row = hoverRow(pane, reportRow);
    ASSERT_NE(row, nullptr);
    click(row->viewerButton());
    FileInfoWindow *info = shownInfoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->path(), home(QStringLiteral("Downloads/a-report.pdf")));
    EXPECT_EQ(info->valueOf(QStringLiteral("Where")), home(QStringLiteral("Downloads")));
    info->close();

    // The context menu offers the same; outside every line it is empty.
    QMenu *menu = pane->contextMenuForRow(reportRow);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Finder"));
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Viewer"));
    menu->actions().at(0)->trigger();
    // The count goes from 1 to 2: the menu entry goes through the same opener as the button.
    EXPECT_EQ(opened.size(), 2);
    menu->actions().at(1)->trigger();
    ASSERT_NE(shownInfoWindow(), nullptr);
    EXPECT_EQ(shownInfoWindow()->path(), home(QStringLiteral("Downloads/a-report.pdf")));
    EXPECT_TRUE(pane->contextMenuForRow(-1)->actions().isEmpty());
    // With three files the valid rows are 0 to 2, so -1 and 99 test both sides of the range.
    EXPECT_TRUE(pane->contextMenuForRow(99)->actions().isEmpty());
    painter.expectNone("hovering the file list");
}

// The hovered line's path on the light list reads at 4.5:1, as it stands and
// with the folder under the pointer lit up.
TEST_F(OldFileListTest, AHoveredLinesPathReadsOnTheLightList)
{
    OldDetailFileViewController *pane = allFiles();
    // The path bar exists only while a line is hovered, so the hover must come before pathVC() is
    // read.
    ASSERT_NE(cellNamed(pane, QStringLiteral("a-report.pdf")), nullptr);
    PathControl *bar = pane->pathVC();
    ASSERT_NE(bar, nullptr);
    PathBarPointer::expectPathReads(delegate->window(), bar, QStringLiteral("large and old hovered line"),
        [this] { saveScreenshot(QStringLiteral("old-results-hover-lit-en.png")); });
}

TEST_F(OldFileListTest, IgnoringStoresThePathOnceAndDropsTheFileFromEveryView)
{
    OldDetailFileViewController *pane = allFiles();
    int updates = 0;
    NotificationCenter::defaultCenter().addObserver(
        &observer, QStringLiteral("OldIgnoreListUpdate"), [&updates](const Notification &) { ++updates; });
    const QString movie = home(QStringLiteral("Downloads/b-movie.mp4"));

    // NO with the box ticked: nothing ignored, the question is off for good.
    answer = AlertResult{1, true};
    OldFileCell *row = cellNamed(pane, QStringLiteral("b-movie.mp4"));
    ASSERT_NE(row, nullptr);
    click(row->ignoreButton());
    // Exactly one question was asked. The later check for the same count proves that the second
    // click asked none.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("A project is added to the ignore list"));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("IgnoreWarningHidden")));
    EXPECT_TRUE(anyGroupHolds(QStringLiteral("b-movie.mp4")));
    EXPECT_EQ(updates, 0);

    // The next Ignore asks nothing.
    row = cellNamed(pane, QStringLiteral("b-movie.mp4"));
    ASSERT_NE(row, nullptr);
    click(row->ignoreButton());
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(UserDefaults::standard().value(QStringLiteral("OldIgnoreList")).toStringList(), QStringList{movie});
    // One notification for the one path that was really stored; the refused attempt before it sent
    // nothing.
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(anyGroupHolds(QStringLiteral("b-movie.mp4")));
    EXPECT_FALSE(pane->shownNames().contains(QStringLiteral("b-movie.mp4")));
    // What the report and the backup hold together, once the movie is no longer counted.
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allSize(), 28 * 1000 * 1000);
    EXPECT_FALSE(panelShowing(screen()->selectVC(), 28 * 1000 * 1000).isEmpty()) << "the folder panel shows what is left";
    // The age grouping no longer has it either.
    screen()->detailVC()->setGrouping(false);
    // Selecting a row fills the pane with that age group, so walking through the rows looks at
    // every group of this grouping.
    for (int i = 0; i < screen()->detailVC()->rows().size(); ++i) {
        screen()->detailVC()->selectRow(i);
        EXPECT_FALSE(pane->shownNames().contains(QStringLiteral("b-movie.mp4")));
    }

    // A path already listed is not added twice, and nobody is told, but the file still goes.
    const QString report = home(QStringLiteral("Downloads/a-report.pdf"));
    // The report is put in the list by hand while its line is still on screen, which makes the
    // next Ignore meet a path that is already stored.
    UserDefaults::standard().setValue(QStringLiteral("OldIgnoreList"), QStringList{movie, report});
    screen()->detailVC()->setGrouping(true);
    row = cellNamed(pane, QStringLiteral("a-report.pdf"));
    ASSERT_NE(row, nullptr);
    click(row->ignoreButton());
    EXPECT_EQ(UserDefaults::standard().value(QStringLiteral("OldIgnoreList")).toStringList(), (QStringList{movie, report}));
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(anyGroupHolds(QStringLiteral("a-report.pdf")));
    EXPECT_EQ(pane->shownNames(), QStringList{QStringLiteral("c-backup.zip")});
}

TEST_F(OldFileListTest, EmptyGroupsSayWhetherTheScanWasComplete)
{
    launch();
    scan();
    openResults();
    OldDetailViewController *results = screen()->detailVC();
    // "6 months ago" holds the backup alone; once it is ignored the group is empty.
    UserDefaults::standard().setBool(QStringLiteral("IgnoreWarningHidden"), true);
    // The row is looked up by its name instead of a fixed position; -1 remains if the group is
    // missing and stops the test before it is used as an index.
    int group = -1;
    for (int row = 0; row < results->rows().size(); ++row) {
        if (results->rows().at(row)->name() == QStringLiteral("6 months ago"))
            group = row;
    }
    ASSERT_GE(group, 0);
    click(results->rowView(group));
    OldDetailFileViewController *pane = results->filePane();
    ASSERT_EQ(pane->shownNames(), QStringList{QStringLiteral("c-backup.zip")});
    OldFileCell *row = hoverRow(pane, 0);
    ASSERT_NE(row, nullptr);
    click(row->ignoreButton());
    // The emptied group keeps its row, so the same index stays valid here, but its box can no
    // longer be ticked.
    EXPECT_EQ(results->rows().at(group)->fileCount(), 0);
    EXPECT_FALSE(results->rowBox(group)->isEnabled());
    EXPECT_TRUE(results->rowView(group)->findChild<QWidget *>(QStringLiteral("oldBucketEmptyMark"))->isVisible());
    EXPECT_TRUE(pane->emptyView()->isVisible());
    EXPECT_EQ(pane->emptyText()->text(), QStringLiteral("No unneeded item to be removed"));
    EXPECT_EQ(pane->emptyDetailText()->text(), QStringLiteral("There are no unneeded Files to removed"));
    EXPECT_FALSE(pane->dropList()->isVisible());
    saveScreenshot(QStringLiteral("old-results-empty-group-en.png"));

    // A stopped scan calls its empty groups interrupted.
    click(screen()->backButton());
    click(screen()->restartButton());
    click(screen()->scanButton());
    click(screen()->stopButton());
    // The stop is not complete when the click returns, so the test waits for the screen to become
    // idle. A stopped scan still counts as finished for the engine, which is why the text has to
    // tell the two apart.
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing(); }));
    ASSERT_TRUE(OldFileScan::shareOldFileScan()->bFinish());
    results->reload();
    // A stopped scan may not have found this group at all, so an empty one is made by hand and
    // given to the pane.
    pane->setGroup(OldType::createGroup(QStringLiteral("6 months ago"), QString()));
    EXPECT_EQ(pane->emptyDetailText()->text(), QStringLiteral("Scan was interrupted before this section has been completely"));
}

TEST_F(OldFileListTest, TheFilePaneFollowsItsGroupsBoxesAndButtons)
{
    OldDetailFileViewController *pane = allFiles();
    OldDetailViewController *results = screen()->detailVC();
    EXPECT_TRUE(pane->allCheckButton()->isVisible());
    click(pane->allCheckButton());
    // Row 0 is the group shown in the pane, so its box must follow the pane's button.
    EXPECT_EQ(results->rowBox(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(pane->allDecheckButton()->isVisible());
    EXPECT_TRUE(screen()->removeButton()->isEnabled());
    // Unchecking one of a full group shows the partly-selected button; it checks all again.
    clickBox(pane, 1);
    EXPECT_TRUE(pane->halfSelectButton()->isVisible());
    click(pane->halfSelectButton());
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCheckCount(), 3);
    click(pane->allDecheckButton());
    EXPECT_EQ(OldFileScan::shareOldFileScan()->allCheckCount(), 0);
    EXPECT_FALSE(screen()->removeButton()->isEnabled());
    EXPECT_EQ(results->rowBox(0)->checkState(), Qt::Unchecked);
}

TEST_F(OldFileListTest, LinesArePaintedAndOnlyTheHoveredOneIsAWidget)
{
    OldDetailFileViewController *pane = allFiles();
    // Counts visible cells only, because a cell that lost the hover may still exist as a hidden
    // child.
    const auto liveCells = [pane] {
        int shown = 0;
        for (OldFileCell *cell : pane->findChildren<OldFileCell *>())
            shown += cell->isVisible() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(liveCells(), 0);
    const QStringList names = pane->shownNames();
    ASSERT_EQ(names.size(), 3);
    QAbstractItemModel *model = pane->list()->model();
    ASSERT_EQ(model->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model->index(row, 0).data().toString(), names.at(row));
        // The line shows the bare name, while the tooltip gives the full path.
        EXPECT_EQ(model->index(row, 0).data(Qt::ToolTipRole).toString(), home(QStringLiteral("Downloads/") + names.at(row)));
    }

    // A click on a painted box ticks that file alone.
    ASSERT_TRUE(pane->allCheckButton()->isVisible());
    clickBox(pane, 1);
    EXPECT_TRUE(pane->list()->file(1)->isCheck());
    EXPECT_FALSE(pane->list()->file(0)->isCheck());
    // One of three files is ticked, which is neither none nor all.
    EXPECT_EQ(screen()->detailVC()->rowBox(0)->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(pane->halfSelectButton()->isVisible());

    // The hovered line is the one live widget; it shows the same name, size and tick.
    OldFileCell *cell = hoverRow(pane, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(liveCells(), 1);
    EXPECT_EQ(cell->file(), pane->list()->file(1));
    EXPECT_TRUE(cell->checkBox()->isChecked());
    EXPECT_EQ(cell->sizeText()->text(), CommonFunction::getSizeString(cell->file()->size()));
    // The live cell's box changes the same file as the painted one did. It was the only ticked
    // file, so the group goes from partly checked straight to unchecked.
    click(cell->checkBox());
    EXPECT_FALSE(pane->list()->file(1)->isCheck());
    EXPECT_EQ(screen()->detailVC()->rowBox(0)->checkState(), Qt::Unchecked);
    // Moving the hover replaces the live cell and does not add a second one.
    hoverRow(pane, 2);
    EXPECT_EQ(liveCells(), 1);
}
