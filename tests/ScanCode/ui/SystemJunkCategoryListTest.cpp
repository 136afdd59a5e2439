/*
 * Drives the junk screen's category list as a person would and checks that its views agree with
 * the shared engine and the user defaults. The fixture launches the application, scans the fixture
 * home to the results page and opens the list, so each of its tests begins with category 0 in the
 * pane. Clicks and hovers go to real widgets; alerts and the file opener are replaced by
 * responders that record the request and answer at once. A change made in the pane has to show up
 * in its category cell, in the list's three-state buttons, in the Remove button and on the results
 * page. The pane is fetched again after another category is chosen.
 */
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/FileItemCell.h"
#include "ScanCode/ui/FileItemModel.h"
#include "ScanCode/ui/ModuleCell.h"
#include "ScanCode/ui/ScanProgressViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "ScanCode/ui/SystemDetailFileViewController.h"
#include "ScanCode/ui/SystemDetailViewController.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/Workspace.h"
#include "public/CommonFunction.h"
#include "public/ui/CellEnterView.h"
#include "public/ui/CellView.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/PathControl.h"
#include "support/PathBarPointer.h"
#include "support/Screenshot.h"
#include "support/Settle.h"
#include "support/TestEnvironment.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "toolscreen/FileInfoWindow.h"
#include "toolscreen/PageAnimator.h"
#include "vc/JunkScreenFixture.h"
#include "vc/window/MainWindow.h"

namespace {

// What a label shows, as plain text.
QString plain(const QLabel *label)
{
    // Labels may hold rich text, so it is rendered to plain text first. Non-breaking spaces become
    // ordinary ones, or comparisons with normally typed text would fail.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().replace(QChar(0xA0), QLatin1Char(' '));
}

// The size the results page shows for a category, -1 without a row.
qint64 shownSize(const ScanProgressViewController *progress, int module)
{
    // Zero can be a real size, so a missing row is reported as -1.
    for (const ScanModuleDataPtr &row : progress->scanData()) {
        if (row->module() == module)
            return row->size();
    }
    return -1;
}

} // namespace

// Opens the list before each test. The helpers use fatal assertions, which leave only the helper
// and not the test that called it.
class CategoryListTest : public JunkScreenTest
{
protected:
    void SetUp() override
    {
        // The steps build on one another: the base prepares the home, launch makes the window, the
        // scan fills the engine, and only then is there a list to open. A failed assertion here
        // keeps the test body from running.
        JunkScreenTest::SetUp();
        launch();
        scanToResults();
        openCategoryList();
        ASSERT_NE(shownPane(), nullptr);
    }

    ModuleCell *category(int module) const { return categoryList()->cellForModule(module); }
    // Picks a category in the list as a person would.
    void choose(int module)
    {
        ModuleCell *cell = category(module);
        ASSERT_NE(cell, nullptr);
        // Clicks halfway down, 20 pixels in from the right edge, so the cell itself is hit
        // whatever its width in the current layout.
        QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(cell->width() - 20, cell->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_EQ(shownPane()->category(), module);
    }
    void ignoreVia(int row)
    {
        // The ignore button belongs to the hover cell, so the row has to be hovered before there
        // is anything to click.
        FileItemCell *cell = hoverRow(shownPane(), row);
        ASSERT_EQ(cell->row(), row);
        ASSERT_TRUE(cell->ignoreButton()->isVisible());
        click(cell->ignoreButton());
        QCoreApplication::processEvents();
    }
};

TEST_F(CategoryListTest, CategoriesComeLargestFirstAndEachListLargestFirst)
{
    QList<int> order;
    for (ModuleCell *cell : categoryList()->cells())
        order.append(cell->module());
    // Categories that found nothing follow in the engine's order.
    EXPECT_EQ(order, QList<int>({0, 2, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(shownPane()->category(), 0);
    EXPECT_EQ(shownNames(shownPane()), QStringList({"com.example.browser", "com.example.editor", "com.example.mail"}));
    // The three items add up: 12,000,000 for the browser, 4,200,000 for the editor and 800,000 for
    // mail.
    EXPECT_EQ(category(0)->sizeText()->text(), CommonFunction::getSizeString(17'000'000));
    // A category without finds shows a tick in place of its size, and its box cannot be used.
    EXPECT_TRUE(category(3)->tickImage()->isVisible());
    EXPECT_FALSE(category(3)->checkBox()->isEnabled());
    EXPECT_FALSE(category(3)->sizeText()->isVisible());

    // The middle row hovered: its path bar, its buttons.
    FileItemCell *row = hoverRow(shownPane(), 1);
    saveScreenshot("systemjunk-category-list.png");
    ASSERT_NE(shownPane()->pathVC(), nullptr);
    EXPECT_EQ(shownPane()->currentRow(), 1);
    EXPECT_EQ(row->row(), 1);
    // The hover cell has two faces, and exactly one is to be seen: the one with path and buttons
    // while hovered.
    EXPECT_TRUE(row->hoverContent()->isVisible());
    EXPECT_FALSE(row->normalContent()->isVisible());

    // Straight on to the next row: one hovered row, one path bar, its own path.
    FileItemCell *next = hoverRow(shownPane(), 2);
    EXPECT_EQ(shownPane()->currentRow(), 2);
    EXPECT_NE(next->row(), 1);
    EXPECT_EQ(next->row(), 2);
    EXPECT_TRUE(next->hoverContent()->isVisible());
    QCoreApplication::processEvents();
    // A bar from the row left behind may still exist as a hidden child, so only visible ones are
    // counted.
    QList<PathControl *> bars = shownPane()->listView()->findChildren<PathControl *>();
    bars.removeIf([](PathControl *bar) { return !bar->isVisible(); });
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0]->index(), 2);
}

// A hovered row shows the item's path on the dark list; it reads at 4.5:1 as
// it stands and with the folder under the pointer lit up.
TEST_F(CategoryListTest, AHoveredRowsPathReadsOnTheDarkList)
{
    SystemDetailFileViewController *pane = shownPane();
    // The path bar goes with the hovered row, so it is asked for after the hover and not before.
    hoverRow(pane, 1);
    PathControl *bar = pane->pathVC();
    ASSERT_NE(bar, nullptr);
    // The picture is passed as a callback, which leaves the moment of taking it to the helper.
    PathBarPointer::expectPathReads(
        delegate->window(), bar, QStringLiteral("a hovered junk row"), [this] { saveScreenshot("systemjunk-hovered-path.png"); });
}

TEST_F(CategoryListTest, TickingUpdatesTheThreeStateBoxesAndTheRemoveButton)
{
    SystemDetailFileViewController *pane = shownPane();
    ModuleCell *cache = category(0);
    EXPECT_EQ(cache->checkState(), Qt::Checked);
    // Three buttons share the work of one three-state box: allDecheckButton stands for everything
    // checked, halfSelectButton for partly and allCheckButton for nothing. One of them is visible
    // at a time.
    EXPECT_TRUE(categoryList()->allDecheckButton()->isVisible());
    // The flag starts off and goes on with the first changed tick.
    EXPECT_FALSE(categoryList()->refreshFlag());

    // One item off: its category and the whole page are partly checked.
    clickRowBox(pane, 0);
    EXPECT_FALSE(pane->model()->itemAt(0)->isCheck());
    EXPECT_EQ(cache->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(pane->halfSelectButton()->isVisible());
    EXPECT_FALSE(pane->allDecheckButton()->isVisible());
    EXPECT_TRUE(categoryList()->halfSelectButton()->isVisible());
    EXPECT_FALSE(categoryList()->allDecheckButton()->isVisible());
    EXPECT_TRUE(categoryList()->refreshFlag());
    EXPECT_TRUE(screen()->cleanDetailButton()->isEnabled());
    // Row 0 is the browser with 9,400,000 + 2,600,000 bytes, so the header has to show the total
    // less these 12,000,000.
    EXPECT_TRUE(plain(screen()->topdesText()).contains(CommonFunction::getSizeString(JunkScreenTest::junkTotal() - 9'400'000 - 2'600'000)));

    // The category box of a partly checked category checks all of it.
    click(cache->checkBox());
    EXPECT_EQ(cache->checkState(), Qt::Checked);
    EXPECT_TRUE(rowChecked(pane, 0));
    EXPECT_TRUE(categoryList()->allDecheckButton()->isVisible());

    // Everything off: nothing to remove.
    click(categoryList()->allDecheckButton());
    // The loop also covers categories that found nothing, so it asks merely that none is checked.
    // Category 2, which has items, is then held to the exact state.
    for (ModuleCell *cell : categoryList()->cells())
        EXPECT_NE(cell->checkState(), Qt::Checked) << cell->module();
    EXPECT_EQ(category(2)->checkState(), Qt::Unchecked);
    // The open pane has to follow a change made through the list's own button.
    for (int row = 0; row < pane->model()->rowCount(); ++row)
        EXPECT_FALSE(rowChecked(pane, row)) << row;
    EXPECT_TRUE(categoryList()->allCheckButton()->isVisible());
    EXPECT_FALSE(screen()->cleanDetailButton()->isEnabled());
    // The dimming is applied to the button's parent, so that is where the opacity is read.
    EXPECT_EQ(PageAnimator::opacity(screen()->cleanDetailButton()->parentWidget()), 0.5);
    // With nothing checked the header changes its sentence from what can be removed to what was
    // found.
    EXPECT_TRUE(plain(screen()->topdesText()).contains("junk files were found"));
    // The ticks live in the engine's items, so its checked total drops to zero with the boxes.
    EXPECT_EQ(KypCleanManager::shareKypCLean()->totleSizeAllModule(), 0);

    // One item back on from the empty state: partly checked, removable again.
    choose(2);
    clickRowBox(shownPane(), 0);
    EXPECT_EQ(category(2)->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(categoryList()->halfSelectButton()->isVisible());
    EXPECT_TRUE(screen()->cleanDetailButton()->isEnabled());
    EXPECT_TRUE(plain(screen()->topdesText()).contains("unneeded files can be removed safe"));

    // Back on the results page the totals still show everything found.
    click(screen()->backButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->restartButton()->isVisible(); }));
    EXPECT_TRUE(screen()->cleanButton()->isEnabled());
    // Rows are kept for the three categories with finds, although most of their items are now
    // unchecked.
    EXPECT_EQ(screen()->scanProgressVC()->resultRows().size(), 3);
}

TEST_F(CategoryListTest, IgnoringAnItemTakesItOutAndListsItsPathOnce)
{
    QList<AlertRequest> asked;
    AlertPanel::setResponder([&asked](const AlertRequest &request) {
        asked.append(request);
        // Button 0 is YES, and true means the "do not show again" box was ticked.
        return AlertResult{0, true};
    });
    SystemDetailFileViewController *pane = shownPane();
    const QString editor = homePath("Library/Caches/com.example.editor");
    ignoreVia(rowNamed(pane, "com.example.editor"));
    // The row need not be gone as soon as the click returns, so the count is polled.
    ASSERT_TRUE(waitFor([pane] { return pane->model()->rowCount() == 2; }, 3000));

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].messageText, "A project is added to the ignore list");
    EXPECT_EQ(asked[0].buttons, QStringList({"YES", "NO"}));
    EXPECT_TRUE(asked[0].showsSuppressionButton);
    EXPECT_EQ(asked[0].suppressionText, "Do not show this warning again");
    EXPECT_EQ(shownNames(pane), QStringList({"com.example.browser", "com.example.mail"}));
    // The full path is stored, which is what the scan compares against.
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey("SystemIgnoreList"), QStringList({editor}));
    EXPECT_TRUE(UserDefaults::standard().boolForKey("IgnoreWarningHidden"));
    // Ignoring lowers the size at once, without a new scan: 17,000,000 - 4,200,000 = 12,800,000.
    EXPECT_EQ(category(0)->sizeText()->text(), CommonFunction::getSizeString(17'000'000 - 4'200'000));
    int updates
        = int(std::count_if(posted.begin(), posted.end(), [](const Notification &n) { return n.name == "SystemIgnoreListUpdate"; }));
    // The notification tells listeners that the stored list changed, and one added path makes one
    // of them.
    EXPECT_EQ(updates, 1);
    // The results page follows.
    EXPECT_EQ(shownSize(screen()->scanProgressVC(), 0), 17'000'000 - 4'200'000);

    // A path that is already on the list is not added again; with the
    // warning switched off the row goes without a question.
    const QString mail = homePath("Library/Caches/com.example.mail");
    // The path is put on the list by hand so that the click meets a duplicate.
    UserDefaults::standard().setValue("SystemIgnoreList", QStringList({editor, mail}));
    ignoreVia(rowNamed(pane, "com.example.mail"));
    ASSERT_TRUE(waitFor([pane] { return pane->model()->rowCount() == 1; }, 3000));
    // Still the one question from before, as the suppression was stored with the first answer.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey("SystemIgnoreList"), QStringList({editor, mail}));
    updates = int(std::count_if(posted.begin(), posted.end(), [](const Notification &n) { return n.name == "SystemIgnoreListUpdate"; }));
    // The stored list did not change this time, so no second notification is due.
    EXPECT_EQ(updates, 1);

    // The next scan does not find them, and they are still on the disk.
    click(screen()->backButton());
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->restartButton()->isVisible(); }));
    click(screen()->restartButton());
    scanToResults();
    // The browser's 12,000,000 are left: 17,000,000 - 4,200,000 - 800,000.
    EXPECT_EQ(shownSize(screen()->scanProgressVC(), 0), 9'400'000 + 2'600'000);
    // Ignoring hides an item from the scan and never deletes it.
    EXPECT_TRUE(QFile::exists(editor + "/thumbnails.db"));
    EXPECT_TRUE(QFile::exists(mail + "/index"));
}

TEST_F(CategoryListTest, AnsweringNoKeepsTheItemButRemembersTheChoice)
{
    // Button 1 is NO, again with the suppression box ticked.
    AlertPanel::setResponder([](const AlertRequest &) { return AlertResult{1, true}; });
    SystemDetailFileViewController *pane = shownPane();
    ignoreVia(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->model()->rowCount(), 3);
    EXPECT_TRUE(UserDefaults::standard().stringArrayForKey("SystemIgnoreList").isEmpty());
    // The box is honoured whichever button was pressed, so a later ignore will not ask.
    EXPECT_TRUE(UserDefaults::standard().boolForKey("IgnoreWarningHidden"));
}

TEST_F(CategoryListTest, TheSortPopUpOrdersTheList)
{
    SystemDetailFileViewController *pane = shownPane();
    choose(2);
    // The other category brings its own pane, so the pointer taken before the choice is out of
    // date.
    pane = shownPane();
    EXPECT_EQ(shownNames(pane), QStringList({"Holiday backup", "old-report.pdf"}));
    EXPECT_EQ(pane->sortText()->text(), "Size");

    click(pane->sortButton());
    ASSERT_TRUE(waitFor([pane] { return pane->sortMenu()->isVisible(); }, 2000));
    // The arrow image follows the menu: one picture while it is open, another once it has closed.
    EXPECT_EQ(pane->sortMenuImage()->imageName(), "sortby-click");
    pane->sortMenu()->actions()[1]->trigger(); // Name
    // Triggering an action from code does not close the menu, so this is done by hand.
    pane->sortMenu()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(pane->sortMenuImage()->imageName(), "sortby-normal");
    EXPECT_EQ(pane->sortText()->text(), "Name");
    // By name the order happens to equal the order by size, as H comes before o. The reversal
    // further down is what shows that sorting took effect.
    EXPECT_EQ(shownNames(pane), QStringList({"Holiday backup", "old-report.pdf"}));
    EXPECT_TRUE(pane->sortMenu()->actions()[1]->isChecked());
    EXPECT_FALSE(pane->sortMenu()->actions()[0]->isChecked());

    pane->sortMenu()->actions()[5]->trigger(); // Descending
    EXPECT_EQ(shownNames(pane), QStringList({"old-report.pdf", "Holiday backup"}));
    EXPECT_TRUE(pane->sortMenu()->actions()[5]->isChecked());
    // Actions 4 and 5 exclude each other, as do the sort keys: choosing one direction unticks the
    // other.
    EXPECT_FALSE(pane->sortMenu()->actions()[4]->isChecked());

    // A new scan puts the controls back; the choice itself stays with the pane.
    pane->resetUI();
    // The label and the menu ticks go back to their defaults while the rows stay sorted by name,
    // descending.
    EXPECT_EQ(pane->sortText()->text(), "Size");
    EXPECT_TRUE(pane->sortMenu()->actions()[0]->isChecked());
    EXPECT_TRUE(pane->sortMenu()->actions()[4]->isChecked());
    EXPECT_EQ(shownNames(pane), QStringList({"old-report.pdf", "Holiday backup"}));
}

TEST_F(CategoryListTest, ShowInFinderAndGetInfoOpenTheItem)
{
    QList<QUrl> opened;
    // Replaces the real opener, so no file browser window appears and each request can be
    // inspected.
    Workspace::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    SystemDetailFileViewController *pane = shownPane();
    const int editor = rowNamed(pane, "com.example.editor");
    FileItemCell *row = hoverRow(pane, editor);
    click(row->finderButton());
    ASSERT_EQ(opened.size(), 1);
    // The folder that contains the item is opened, not the item itself.
    EXPECT_EQ(opened[0].toLocalFile(), homePath("Library/Caches"));
    // Revealing ends the hover.
    EXPECT_EQ(pane->currentRow(), -1);

    // The pointer first goes to the bottom corner, below the three rows, so that coming back to
    // the same row is a real movement and starts a new hover.
    QTest::mouseMove(pane->listView()->viewport(), QPoint(5, pane->listView()->viewport()->height() - 5));
    row = hoverRow(pane, editor);
    click(row->viewerButton());
    FileInfoWindow *info = nullptr;
    // The info window is a top-level window of its own, so it is searched for among all of them.
    // The visibility test passes over ones that are merely still in memory.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<FileInfoWindow *>(window); candidate && candidate->isVisible())
            info = candidate;
    }
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->path(), homePath("Library/Caches/com.example.editor"));
    EXPECT_EQ(info->valueOf("Where"), homePath("Library/Caches"));
    EXPECT_EQ(info->valueOf("Kind"), "Folder");
    // The folder's size is not there when the window opens, so it is polled.
    ASSERT_TRUE(waitFor([info] { return info->valueOf("Size") == CommonFunction::getSizeString(4'200'000); }, 3000));
    Screenshot::save(info, "systemjunk-info-window.png", Screenshot::Taken::Now);
    // Closed here so that the search for a visible info window in another test cannot find this
    // one.
    info->close();

    // The context menu of a row offers the same; outside every row it is empty.
    QMenu *menu = pane->contextMenuForRow(0);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Finder");
    menu->actions()[0]->trigger();
    EXPECT_EQ(opened.size(), 2);
    // For no row the menu exists but is empty, so callers can use it without a null check.
    EXPECT_TRUE(pane->contextMenuForRow(-1)->actions().isEmpty());
}

TEST_F(CategoryListTest, ACategoryThatFoundNothingSaysSo)
{
    choose(3);
    SystemDetailFileViewController *pane = shownPane();
    // A pane without items swaps its list for a message; the two are never shown together.
    EXPECT_TRUE(pane->okImage()->isVisible());
    EXPECT_FALSE(pane->dataShowView()->isVisible());
    EXPECT_EQ(pane->okTitleView()->text(), "No unneeded item to be removed");
    EXPECT_EQ(pane->okDetailView()->text(), "There are no unneeded Files to removed");
    EXPECT_EQ(pane->okImageView2()->imageName(), "complete-icon");
    // With no items there is nothing to check or uncheck, so the pane shows neither button.
    EXPECT_FALSE(pane->allCheckButton()->isVisible());
    EXPECT_FALSE(pane->allDecheckButton()->isVisible());
}

TEST_F(CategoryListTest, TheHelpTipOpensAndClosesAndIsRemembered)
{
    SystemDetailFileViewController *pane = shownPane();
    EXPECT_TRUE(pane->tipView()->isVisible());
    click(pane->helpTipButton());
    // The tip moves with an animation. Both conditions are needed, since visibility alone does not
    // tell that the movement has ended.
    ASSERT_TRUE(waitFor([pane] { return !pane->animi() && !pane->tipView()->isVisible(); }, 3000));
    // The stored value reads the other way round from its key: true means the tip is closed, false
    // that it is open.
    EXPECT_TRUE(UserDefaults::standard().boolForKey("SystemTipShow"));
    // Another category's pane opens with the tip closed too.
    choose(2);
    // The state is shared through the user defaults, so a pane that was not on screen at the time
    // follows it.
    EXPECT_FALSE(shownPane()->tipView()->isVisible());
    click(shownPane()->helpTipButton());
    ASSERT_TRUE(waitFor([this] { return !shownPane()->animi() && shownPane()->tipView()->isVisible(); }, 3000));
    EXPECT_FALSE(UserDefaults::standard().boolForKey("SystemTipShow"));
}

TEST_F(CategoryListTest, APaintedRowShowsItsItemAndTheHoverCellActsOnIt)
{
    QList<AlertRequest> asked;
    AlertPanel::setResponder([&asked](const AlertRequest &request) {
        asked.append(request);
        // YES without the suppression box, so each ignore in this test asks again.
        return AlertResult{0, false};
    });
    QList<QUrl> opened;
    Workspace::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    SystemDetailFileViewController *pane = shownPane();
    FileItemModel *model = pane->model();
    const int editor = rowNamed(pane, "com.example.editor");
    // The editor is in the middle, with a row on either side to show that its neighbours are left
    // alone.
    ASSERT_EQ(editor, 1);
    const QModelIndex index = model->index(editor);
    EXPECT_EQ(index.data(Qt::DisplayRole).toString(), "com.example.editor");
    EXPECT_EQ(index.data(FileItemModel::SizeTextRole).toString(), CommonFunction::getSizeString(4'200'000));
    // The icon is looked up by the item's path, which tells apart items that share a name.
    EXPECT_EQ(index.data(FileItemModel::IconKeyRole).toString(), homePath("Library/Caches/com.example.editor"));
    EXPECT_FALSE(index.data(FileItemModel::CanotRemoveRole).toBool());
    EXPECT_TRUE(rowChecked(pane, editor));
    EXPECT_EQ(pane->listView()->sizeHintForRow(editor), FileItemCell::rowHeight);
    // Nothing hovered: no widget lies over the rows.
    EXPECT_FALSE(pane->hoverCell()->isVisible());

    // The painted box ticks its own item only, and the boxes above follow.
    clickRowBox(pane, editor);
    EXPECT_FALSE(rowChecked(pane, editor));
    EXPECT_TRUE(rowChecked(pane, 0));
    EXPECT_TRUE(rowChecked(pane, 2));
    EXPECT_EQ(category(0)->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(pane->halfSelectButton()->isVisible());

    // Hovered, the row shows the same item with its path bar and buttons, over its own place.
    FileItemCell *cell = hoverRow(pane, editor);
    EXPECT_TRUE(cell->isVisible());
    EXPECT_EQ(cell->row(), editor);
    // The hover cell lies exactly over the painted row. Any offset would put its buttons on a
    // neighbour.
    EXPECT_EQ(cell->geometry(), pane->rowRect(editor));
    EXPECT_EQ(cell->item()->name(), "com.example.editor");
    EXPECT_TRUE(cell->hoverNameText()->text().contains("com.example.editor"));
    EXPECT_EQ(cell->sizeText()->text(), index.data(FileItemModel::SizeTextRole).toString());
    // The tick was taken off through the painted box, and the hover cell has to pick that up from
    // the item.
    EXPECT_FALSE(cell->isChecked());
    for (IndexButton *button : {cell->finderButton(), cell->viewerButton(), cell->ignoreButton()})
        EXPECT_TRUE(button->isVisible());
    ASSERT_NE(pane->pathVC(), nullptr);
    EXPECT_EQ(pane->pathVC()->index(), editor);

    // Its box turns the tick back on, in the model too.
    click(cell->checkBox());
    EXPECT_TRUE(rowChecked(pane, editor));
    // The third item is checked again, so the category goes from partly to fully checked.
    EXPECT_EQ(category(0)->checkState(), Qt::Checked);

    click(cell->finderButton());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), homePath("Library/Caches"));
    // Opening the folder ends the hover, so the row is painted normally again.
    EXPECT_FALSE(pane->hoverCell()->isVisible());

    // Ignoring through the hover cell takes that row out, and no other.
    cell = hoverRow(pane, rowNamed(pane, "com.example.mail"));
    click(cell->ignoreButton());
    ASSERT_TRUE(waitFor([pane] { return pane->model()->rowCount() == 2; }, 3000));
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(shownNames(pane), QStringList({"com.example.browser", "com.example.editor"}));
    EXPECT_EQ(UserDefaults::standard().stringArrayForKey("SystemIgnoreList"), QStringList({homePath("Library/Caches/com.example.mail")}));
    // The pointer rests below the last row now: nothing is hovered.
    EXPECT_FALSE(pane->hoverCell()->isVisible());
    EXPECT_EQ(pane->currentRow(), -1);

    // The row that moves in under a resting pointer is hovered at once, with its own item.
    click(hoverRow(pane, 0)->ignoreButton());
    ASSERT_TRUE(waitFor([pane] { return pane->model()->rowCount() == 1; }, 3000));
    // The second ignore asks again, because the first answer left the warning on.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(pane->hoverCell()->isVisible());
    EXPECT_EQ(pane->hoverCell()->row(), 0);
    // The cell must take over the new item; keeping the old one would let its buttons act on
    // something already gone.
    EXPECT_EQ(pane->hoverCell()->item()->name(), "com.example.editor");
    EXPECT_EQ(pane->currentRow(), 0);
}

TEST_F(CategoryListTest, AHundredThousandItemsAreRowsOfTheModelNotWidgets)
{
    constexpr int count = 100'000;
    ScaneOuputObjectList many;
    many.reserve(count);
    for (int i = 0; i < count; ++i) {
        ScaneOuputObjectPtr item = ScaneOuputObject::create();
        item->setName(QStringLiteral("cache-%1").arg(i));
        item->setPath(homePath(QStringLiteral("Library/Caches/many/cache-%1").arg(i)));
        // Sizes grow with the index, so this list is in ascending order.
        item->setFileSize(1000 + i);
        item->setIsCheck(true);
        many.append(item);
    }
    // Replaces category 0 directly in the engine's store, which spares the test a hundred thousand
    // real files.
    KypCleanManager::shareKypCLean()->discData()[0] = many;
    SystemDetailFileViewController *pane = shownPane();
    // Counts how often the model is rebuilt. The update has to bring in all items with one reset.
    int resets = 0;
    QObject::connect(pane->model(), &QAbstractItemModel::modelReset, pane, [&resets] { ++resets; });
    pane->update();
    QCoreApplication::processEvents();

    EXPECT_EQ(resets, 1);
    EXPECT_EQ(pane->model()->rowCount(), count);
    // The last item is the largest one, so the pane shows the stored order as it is and does not
    // sort again on update.
    EXPECT_EQ(pane->model()->itemAt(count - 1)->name(), "cache-99999");
    // The rows are painted: the hover cell is the only row widget, and the
    // list holds as many widgets as it did for three items.
    EXPECT_EQ(pane->listView()->findChildren<FileItemCell *>().size(), 1);
    EXPECT_LT(pane->listView()->findChildren<QWidget *>().size(), 100);
    EXPECT_TRUE(pane->listView()->uniformItemSizes());
    // The scroll range plus one viewport is the full content height, so it has to equal 100,000
    // row heights. This holds only if each row is accounted for without having been laid out as a
    // widget.
    EXPECT_EQ(pane->listView()->verticalScrollBar()->maximum() + pane->listView()->viewport()->height(), count * FileItemCell::rowHeight);

    // The last row is reached and hovered like the first.
    pane->listView()->scrollToBottom();
    // Lets the scrolling take effect before the row's position is used for the hover.
    QCoreApplication::processEvents();
    FileItemCell *cell = hoverRow(pane, count - 1);
    EXPECT_EQ(cell->row(), count - 1);
    EXPECT_EQ(cell->item()->name(), "cache-99999");
    EXPECT_EQ(pane->listView()->findChildren<FileItemCell *>().size(), 1);
}

namespace {

// Builds on the plain screen fixture and not on CategoryListTest, whose SetUp would launch the
// application before the test could set its language.
class CategoryNamesTest : public JunkScreenTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

// At the smallest window, every category's name shows whole in the list, in
// each language: the list starts wide enough for the longest one.
TEST_P(CategoryNamesTest, EveryCategoryNameShowsWhole)
{
    const QString language = QString::fromLatin1(GetParam());
    // Has to be stored before launch so that the window is built with the names of this language.
    UserDefaults::standard().setValue("LanguageSetting", language);
    launch();
    QWidget *window = delegate->window();
    window->resize(window->minimumSize());
    scanToResults();
    openCategoryList();
    // Text is measured only once the layout has come to rest, as widths may still change after the
    // resize.
    ASSERT_TRUE(Settle::untilStill(window));
    int shown = 0;
    for (int module = 0; module < KypCleanManager::kScannedModules; ++module) {
        const ModuleCell *cell = categoryList()->cellForModule(module);
        // A missing cell is passed over here but not forgiven: the count after the loop has to
        // reach the full number of categories.
        if (!cell)
            continue;
        ++shown;
        // The expected name comes from the engine in the same language, so a shortened text in the
        // cell would differ from it.
        EXPECT_EQ(plain(cell->nameText()), KypCleanManager::convertModule(module)) << module;
        EXPECT_TRUE(cell->nameText()->toolTip().isEmpty()) << module;
    }
    EXPECT_EQ(shown, KypCleanManager::kScannedModules);
    TextFit::expectFitsAtEitherEnd(window, categoryList()->listScrollView(), "system junk categories, " + language);
    // The language is part of the file name, otherwise the three runs would overwrite each other's
    // picture.
    saveScreenshot("systemjunk-categories-" + language + ".png");
}

// Runs the test once per language, each time with a fresh fixture.
INSTANTIATE_TEST_SUITE_P(Languages, CategoryNamesTest, ::testing::Values("en", "ja", "zh-Hans"));

// With nothing checked the results page dims its "Detailed Results" link,
// which still opens the list where items are checked again: a link that
// acts reads at 4.5:1 however dim.
TEST_F(CategoryListTest, TheDimmedDetailLinkStillReadsAndOpensTheList)
{
    click(categoryList()->allDecheckButton());
    EXPECT_FALSE(screen()->cleanDetailButton()->isEnabled());
    click(screen()->backButton());
    // The page changes with an animation, so both its end and the results page's own button are
    // waited for.
    ASSERT_TRUE(waitFor([this] { return !screen()->isAniming() && screen()->restartButton()->isVisible(); }));
    QWidget *window = delegate->window();
    // Contrast and opacity are read from the finished picture; during a fade they would be values
    // in between.
    ASSERT_TRUE(Settle::untilStill(window));
    // Two controls react differently to an empty selection: the clean button is switched off,
    // while the link is dimmed but keeps working.
    EXPECT_FALSE(screen()->cleanButton()->isEnabled());
    EXPECT_LT(PageAnimator::opacity(screen()->detailButtonView()), 1.0) << "nothing checked: the link is dimmed";
    EXPECT_TRUE(screen()->detailButton()->isEnabled());
    // The ratio is taken from the link as it appears in the window, so the dimming is included.
    EXPECT_GE(TextContrast::ratioOf(window, screen()->detailButton()), 4.5);
    saveScreenshot("systemjunk-results-nothing-checked.png");

    openCategoryList();
    EXPECT_TRUE(categoryList()->isVisible());
}
