/*
 * Checks how the application's delegate switches between tool screens and keeps the list, the
 * menus and the stored totals in step with them. Most tests launch the shell with spy screens that
 * log their calls, then act through rows, keys, notifications or the delegate and compare logs,
 * widgets and saved values. Rows and screens are numbered differently: chooseRow() and
 * toDetailView() take a row, while spy(), state() and the progress calls take a screen number,
 * with screenOfRow linking the two. The ToolScreens test builds a delegate with the real screens
 * instead and looks them up by tool id.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "Adware/ui/AdwareViewController.h"
#include "Itunes/ui/iTunesViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "ShellFixture.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "public/ui/ToolsMenu.h"
#include "security/ui/SecurityViewController.h"
#include "shell/UserBehavior.h"
#include "startup/ui/StartupViewController.h"
#include "uninstaller/ui/ExtensionViewController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

namespace {

// Reads the file again on each call, so it sees what has been written so far. A key that was never
// written gives 0.
qint64 counter(const QString &key)
{
    return PlistCodec::fromFile(UserBehavior::plistPath()).toMap().value(key).toLongLong();
}

// Screen number of each list row.
const int screenOfRow[] = {0, 2, 4, 3, 6, 8, 7};

} // namespace

// Row 0 is on screen after launch, so the walk starts from there and each step checks both the
// screen that comes and the one that goes.
TEST_F(ShellTest, ChoosingRowsMakesEachScreenOnceAndLeavesThePreviousOne)
{
    // Set before launch so that the spies have top and bottom views, whose parents are compared
    // below.
    barsOnScreens = true;
    launch(true);
    MainWindow *window = delegate->window();
    // Rows 1 to 6 are first visits. The second visits to 3 and 1 show that a screen is kept and
    // used again: its created count must still be 1.
    const QList<int> order = {1, 2, 3, 4, 5, 6, 0, 3, 1};
    int previousRow = 0;
    for (int row : order) {
        SCOPED_TRACE(row);
        const int number = screenOfRow[row];
        const int previousNumber = screenOfRow[previousRow];
        // Spies add up their calls over the whole test, so the counts are taken before the click
        // and compared as differences. A screen not yet made has no spy and counts as 0 starts.
        const int exitsBefore = spy(previousNumber)->count("exit");
        const int startsBefore = spy(number) ? spy(number)->count("start") : 0;
        chooseRow(row);

        SpyScreen *shown = spy(number);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(created.value(number), 1);
        EXPECT_EQ(shown->index(), number);
        EXPECT_EQ(delegate->selected(), row);
        EXPECT_EQ(delegate->currentVC(), shown);
        EXPECT_EQ(window->tableView()->selectedRow(), row);
        EXPECT_EQ(shown->count("start"), startsBefore + 1);
        EXPECT_EQ(spy(previousNumber)->count("exit"), exitsBefore + 1);
        // Only the shown screen's views are installed.
        EXPECT_EQ(shown->view()->parentWidget(), window->contentView());
        EXPECT_EQ(shown->getTopView()->parentWidget(), window->topView());
        EXPECT_EQ(shown->getBottomView()->parentWidget(), window->bottomView());
        // The screen left behind still exists, but its views are taken out of the window and have
        // no parent, rather than only being hidden.
        EXPECT_EQ(spy(previousNumber)->view()->parentWidget(), nullptr);
        EXPECT_EQ(spy(previousNumber)->getTopView()->parentWidget(), nullptr);
        // Only direct children are counted, so a view left over from an earlier screen would make
        // this 2.
        EXPECT_EQ(window->contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        // The guide is taken down first while it is on.
        EXPECT_GE(shown->count("exitGuide"), 1);
        previousRow = row;
    }
    // Rows 1 and 3 occur twice in the order, the others once. Row 0 counts 1 although it was also
    // shown at launch, so only the later choice is counted.
    EXPECT_EQ(counter("enter_privacy"), 2);
    EXPECT_EQ(counter("enter_oldfile"), 2);
    EXPECT_EQ(counter("enter_sweep"), 1);
    EXPECT_EQ(counter("enter_system"), 1);
    saveScreenshot("shell-switching.png");
}

// Row 2 holds screen 4. Comparing the whole log rules out any logged call, not just a second start
// or exit, and the usage counter must stay at 1 as well.
TEST_F(ShellTest, ChoosingTheSelectedRowAgainChangesNothing)
{
    launch(true);
    chooseRow(2);
    const QStringList log = spy(4)->log;
    chooseRow(2);
    EXPECT_EQ(spy(4)->log, log);
    EXPECT_EQ(counter("enter_duplicate"), 1);
}

// Down goes from row 0 to 1 and the first Up back to 0. The second Up must stay there instead of
// wrapping round to the last row.
TEST_F(ShellTest, ArrowKeysMoveThroughTheList)
{
    launch(true);
    QTest::keyClick(delegate->window()->tableView(), Qt::Key_Down);
    EXPECT_EQ(delegate->selected(), 1);
    QTest::keyClick(delegate->window()->tableView(), Qt::Key_Up);
    QTest::keyClick(delegate->window()->tableView(), Qt::Key_Up);
    EXPECT_EQ(delegate->selected(), 0);
}

TEST_F(ShellTest, TheListHasSevenRowsAndTheUninstallerRowIsTall)
{
    launch(true);
    ToolListView *list = delegate->window()->tableView();
    ASSERT_EQ(list->numberOfRows(), 7);
    const char *names[] = {"System Junks", "Privacy", "Duplicates", "Large & Old", "Startup", "Uninstaller", "Photo Cleaner"};
    for (int row = 0; row < 7; ++row) {
        // The uninstaller is row 5; the other six rows share one height.
        EXPECT_EQ(list->cell(row)->height(), row == 5 ? 110 : 63);
        EXPECT_EQ(list->cell(row)->nameText(), names[row]);
    }
    // The ending tells the state: "-click" for the selected row, "-normal" for the rest. Choosing
    // row 1 must therefore change both icons. The spelling in the names is part of the key.
    EXPECT_EQ(list->cell(0)->iconName(), "leftbutton-sys-click");
    EXPECT_EQ(list->cell(1)->iconName(), "leftbutton-broswer-normal");
    chooseRow(1);
    EXPECT_EQ(list->cell(0)->iconName(), "leftbutton-sys-normal");
    EXPECT_EQ(list->cell(1)->iconName(), "leftbutton-broswer-click");
}

// Follows one row through its states: 0 at rest, 1 running, 2 finished. The spinner belongs to
// state 1 only, and the size badge to a finish that reported bytes.
TEST_F(ShellTest, ProgressCallBacksShowOnTheToolsRow)
{
    launch(true);
    ToolListView *list = delegate->window()->tableView();
    // The duplicates screen is number 4 and sits in row 2.
    delegate->startRotateAnimi(4);
    EXPECT_EQ(delegate->state(4), 1);
    EXPECT_TRUE(list->cell(2)->spinnerShown());
    saveScreenshot("shell-row-busy.png");
    delegate->stopRotateAnimi(4, 2500000);
    EXPECT_EQ(delegate->state(4), 2);
    EXPECT_FALSE(list->cell(2)->spinnerShown());
    // Sizes are shown in decimal units: 2500000 / 1000000 gives 2.5, where units of 1024 would
    // give 2.4.
    EXPECT_EQ(list->cell(2)->badgeText(), "2.5 MB");
    saveScreenshot("shell-row-states.png");
    // The end of a clean leaves the row finished, without the size the scan found.
    delegate->stopRotateAnimi(4);
    EXPECT_EQ(delegate->state(4), 2);
    EXPECT_EQ(list->cell(2)->badgeText(), "");
    // Gives the row a size again, so that resetCell() has a state, a size and a badge to clear.
    delegate->stopRotateAnimi(4, 2500000);
    delegate->resetCell(4);
    EXPECT_EQ(delegate->state(4), 0);
    EXPECT_EQ(delegate->fileSize(4), 0);
    EXPECT_EQ(list->cell(2)->badgeText(), "");

    // A screen without a row (adware, 1) keeps only its state; numbers out of range are ignored.
    delegate->startRotateAnimi(1);
    EXPECT_EQ(delegate->state(1), 1);
    delegate->startRotateAnimi(20);
    delegate->stopRotateAnimi(-1);
    // A number out of range reads as state 0, so the start call above left nothing behind. For -1
    // it is enough that the call returns.
    EXPECT_EQ(delegate->state(20), 0);
}

TEST_F(ShellTest, RowsOfToolsThatReportACountShowNoSize)
{
    launch(true);
    ToolListView *list = delegate->window()->tableView();
    // The privacy screen (2, row 1) and the startup screen (6, row 4) report how many
    // items they found; that figure is kept but never drawn as bytes.
    const struct
    {
        qint64 screen;
        int row;
    } counting[] = {{2, 1}, {6, 4}};
    for (const auto &tool : counting) {
        SCOPED_TRACE(tool.screen);
        delegate->startRotateAnimi(tool.screen);
        // 21 is a number of items here. It must come back from fileSize() unchanged while the
        // badge stays empty.
        delegate->stopRotateAnimi(tool.screen, 21);
        EXPECT_EQ(delegate->state(tool.screen), 2);
        EXPECT_EQ(delegate->fileSize(tool.screen), 21);
        EXPECT_FALSE(list->cell(tool.row)->spinnerShown());
        EXPECT_EQ(list->cell(tool.row)->badgeText(), "");
    }
    // A tool that reports bytes still shows them.
    delegate->stopRotateAnimi(3, 2500000);
    // Screen 3 also sits in row 3, so the same number serves both calls. No start call came
    // before: finishing alone sets the badge.
    EXPECT_EQ(list->cell(3)->badgeText(), "2.5 MB");
    saveScreenshot("shell-row-count.png");
}

// The delegate counts running scans rather than keeping a flag. After two scans begin, the end of
// the first must leave the button hidden, and only the return to 0 shows it again.
TEST_F(ShellTest, TheBackButtonHidesWhileAnyToolScans)
{
    launch(true);
    QAbstractButton *back = delegate->window()->backScanButton();
    EXPECT_TRUE(back->isVisible());
    delegate->addScanningModule();
    delegate->addScanningModule();
    EXPECT_FALSE(back->isVisible());
    delegate->reduceScanningModule();
    EXPECT_FALSE(back->isVisible());
    delegate->reduceScanningModule();
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(delegate->scanModuleCount(), 0);
}

TEST_F(ShellTest, AddCleanTotleKeepsTheRunningTotalAndTheLastClean)
{
    // Stored before launch as the total from earlier runs, so the clean below must give 1000 +
    // 2500000 = 2501000.
    UserDefaults::standard().setInteger("totleCleanKey", 1000);
    launch(true);
    delegate->addCleanTotle(2500000);
    EXPECT_EQ(delegate->cleanTotle(), 2501000);
    // A second object opened on the same file shows what has reached the disk, not just what the
    // shared defaults hold in memory.
    UserDefaults reread(UserDefaults::standardFilePath());
    EXPECT_EQ(reread.integerForKey("totleCleanKey"), 2501000);
    EXPECT_EQ(reread.integerForKey("lastCleanSize"), 2500000);
    EXPECT_EQ(reread.stringForKey("lastCleanDate"), QDate::currentDate().toString("MM/dd/yyyy"));

    // An old date is planted because today's is already stored. Without it, the check after the
    // empty clean could not tell whether the date was written again.
    UserDefaults::standard().setValue("lastCleanDate", "01/01/2000");
    // A clean of 0 bytes still counts as the last clean: the total stays, while the last size
    // becomes 0 and the date is renewed.
    delegate->addCleanTotle(0);
    UserDefaults again(UserDefaults::standardFilePath());
    EXPECT_EQ(again.integerForKey("totleCleanKey"), 2501000);
    EXPECT_EQ(again.integerForKey("lastCleanSize"), 0);
    EXPECT_EQ(again.stringForKey("lastCleanDate"), QDate::currentDate().toString("MM/dd/yyyy"));
}

// Asking whether tools are busy must not build screens just to ask them. Screen 9 is the probe:
// its created count has to be 0 before and after.
TEST_F(ShellTest, BusyTestsAskOnlyScreensThatExist)
{
    launch(true);
    EXPECT_FALSE(delegate->isDoingWork());
    EXPECT_FALSE(delegate->isDoingMemory());
    EXPECT_EQ(created.value(9), 0);
    spy(4)->setIsDoing(true); // duplicates
    EXPECT_TRUE(delegate->isDoingWork());
    // Cleared first, so that the next answer depends on the adware screen alone.
    spy(4)->setIsDoing(false);
    spy(1)->setIsDoing(true); // adware does not count
    EXPECT_FALSE(delegate->isDoingWork());
    EXPECT_EQ(created.value(9), 0); // asking made no shredder screen
}

// The first notification marks screens whose views are not loaded yet; the second asks for the
// list to be redrawn. Both are checked straight after posting, so their handlers have to finish
// within post().
TEST_F(ShellTest, TheOneClickScanMarksUnloadedScreensAndRedrawsRows)
{
    launch(true);
    NotificationCenter::defaultCenter().post("One_scan_finish");
    // The system junk screen was shown, so its view is loaded; the others were not.
    EXPECT_FALSE(spy(0)->hasAlreadySanned());
    EXPECT_TRUE(spy(2)->hasAlreadySanned());
    EXPECT_TRUE(spy(4)->hasAlreadySanned());
    EXPECT_TRUE(spy(3)->hasAlreadySanned());
    EXPECT_TRUE(spy(1)->hasAlreadySanned());
    // The startup screen (6) is not made just to be marked.
    EXPECT_EQ(created.value(6), 0);

    int redrawn = 0;
    // Connected only after the first notification, so the count covers the second one alone: one
    // signal for each of the seven rows.
    QObject::connect(delegate.get(), &AppDelegate::rowChanged, [&] { ++redrawn; });
    NotificationCenter::defaultCenter().post("CleanDataFromOneScan");
    EXPECT_EQ(redrawn, 7);
}

// The one-click page and the tool area take turns in the same window, and the back button shows
// only with the tool area.
TEST_F(ShellTest, TheOneClickPageAndBack)
{
    launch(true);
    MainWindow *window = delegate->window();
    QTest::mouseClick(window->backScanButton(), Qt::LeftButton);
    EXPECT_TRUE(window->scanView()->isVisible());
    EXPECT_FALSE(window->detailView()->isVisible());
    EXPECT_FALSE(window->backScanButton()->isVisible());
    EXPECT_FALSE(window->cleanupText()->isVisible());
    saveScreenshot("shell-one-click-page.png");

    // Back to the tool area on the duplicates row: the selection switches the screen.
    delegate->toDetailView(2);
    EXPECT_TRUE(window->detailView()->isVisible());
    EXPECT_EQ(delegate->currentVC(), spy(4));
    EXPECT_TRUE(window->backScanButton()->isVisible());
    const int starts = spy(4)->count("start");
    // Row 2 is already selected, so no selection change can start the screen this time. It must be
    // started again all the same, unlike a repeated click on the row in the list.
    delegate->toDetailView(2);
    EXPECT_EQ(spy(4)->count("start"), starts + 1);
}

// The menu is switched off through the static helper with the window and on again through the
// delegate, so both ways have to reach the same setting.
TEST_F(ShellTest, SheetsTakeTheToolsMenuAwayWhileTheyShow)
{
    launch(true);
    EXPECT_TRUE(delegate->toolsMenuEnabled());
    ToolsMenu::setMenuItem(delegate->window(), false); // a sheet begins
    EXPECT_FALSE(delegate->toolsMenuEnabled());
    delegate->setMenuItem(true); // a screen's sheet ended
    EXPECT_TRUE(delegate->toolsMenuEnabled());
}

TEST_F(ShellTest, SharedAnimationValues)
{
    launch(true);
    // From 0 going down: the first tick turns the direction up.
    delegate->updateanimiAlpha();
    EXPECT_FLOAT_EQ(delegate->animiAlpha(), -0.05f);
    delegate->updateanimiAlpha();
    // Adding steps of 0.05 may leave a tiny remainder, and a relative float comparison is too
    // strict around zero, hence the fixed tolerance.
    EXPECT_NEAR(delegate->animiAlpha(), 0.0f, 1e-6);
    // Each call turns by -2 degrees: 179 calls give -358, and the next one completes the circle
    // and reads 0 instead of -360.
    for (int i = 0; i < 179; ++i)
        delegate->addForRotateDegree();
    EXPECT_EQ(delegate->degree(), -358);
    delegate->addForRotateDegree();
    EXPECT_EQ(delegate->degree(), 0);
    delegate->setAlpha(0.4f);
    EXPECT_FLOAT_EQ(delegate->alpha(), 0.4f);
}

// getVC() takes a tool id, which is neither of the other numberings throughout. For tools in the
// list it equals the row, as with id 1 for screen 2; tools outside the list have ids of their own,
// such as 900 for screen 9. A failed cast gives null, so each ASSERT_NE checks the class as well
// as the presence.
TEST(ToolScreens, EveryToolIdHasItsRealScreenWithItsScreenNumber)
{
    // Set before the delegate and its screens are made, so that they find the local address from
    // the start.
    qputenv("MORAVEL_WEB_HOST", "http://127.0.0.1:1");
    AppDelegate delegate;
    // Every tool has its real screen, under its screen number.
    auto *systemJunk = qobject_cast<SystemClearViewController *>(delegate.getVC(0));
    ASSERT_NE(systemJunk, nullptr);
    EXPECT_EQ(systemJunk->index(), 0);
    // So has the privacy tool.
    auto *privacy = qobject_cast<BrowserViewController *>(delegate.getVC(1));
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->index(), 2);
    EXPECT_EQ(privacy->delegate(), &delegate);
    // So has the startup manager.
    auto *startup = qobject_cast<StartupViewController *>(delegate.getVC(4));
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->index(), 6);
    EXPECT_EQ(startup->delegate(), &delegate);
    // And the extensions tool.
    auto *extensions = qobject_cast<ExtensionViewController *>(delegate.getVC(1000));
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(extensions->index(), 10);
    EXPECT_EQ(extensions->delegate(), &delegate);
    auto *shredder = qobject_cast<ShredderViewController *>(delegate.getVC(900));
    ASSERT_NE(shredder, nullptr);
    EXPECT_EQ(shredder->index(), 9);
    auto *alias = qobject_cast<AliasViewController *>(delegate.aliasVC());
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->index(), 11);
    // Id 700 and aliasVC() must lead to the same object, not to two screens of one class.
    EXPECT_EQ(delegate.getVC(700), alias);
    // So has the uninstaller.
    auto *uninstaller = qobject_cast<UnistallViewController *>(delegate.getVC(5));
    ASSERT_NE(uninstaller, nullptr);
    EXPECT_EQ(uninstaller->index(), 8);
    EXPECT_EQ(uninstaller->delegate(), &delegate);
    // So has the iTunes junk cleaner.
    auto *itunes = qobject_cast<iTunesViewController *>(delegate.getVC(500));
    ASSERT_NE(itunes, nullptr);
    EXPECT_EQ(itunes->index(), 5);
    EXPECT_EQ(itunes->delegate(), &delegate);
    // And the duplicate finder.
    auto *duplicates = qobject_cast<DuplicateViewController *>(delegate.getVC(2));
    ASSERT_NE(duplicates, nullptr);
    EXPECT_EQ(duplicates->index(), 4);
    EXPECT_EQ(duplicates->delegate(), &delegate);
    // The adware tool, and the virus scan in a slot of its own.
    auto *adware = qobject_cast<AdwareViewController *>(delegate.getVC(100));
    ASSERT_NE(adware, nullptr);
    EXPECT_EQ(adware->index(), 1);
    EXPECT_EQ(adware->delegate(), &delegate);
    auto *security = qobject_cast<SecurityViewController *>(delegate.securityVC());
    ASSERT_NE(security, nullptr);
    EXPECT_EQ(security->index(), 13);
    // The cast brings both pointers to the base type that getVC() returns, so they can be
    // compared.
    EXPECT_NE(static_cast<ToolBaseViewController *>(security), delegate.getVC(900));
    // And the similar photos tool, under both of its list ids.
    auto *photos = qobject_cast<PhotoSweepVC *>(delegate.getVC(6));
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->index(), 7);
    EXPECT_EQ(photos->delegate(), &delegate);
    EXPECT_EQ(delegate.getVC(6), delegate.getVC(11));
    // Ids without a tool give null. 10 and 7 do occur as screen numbers, of the extensions and
    // photos tools, which shows that the two numberings must not be mixed.
    EXPECT_EQ(delegate.getVC(10), nullptr);
    EXPECT_EQ(delegate.getVC(7), nullptr);
}

TEST_F(ShellTest, TheListSpeaksTheChosenLanguage)
{
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    // The language is stored first and the fixture's delegate then replaced, so that the new one
    // is built under it. The terminator belonged to the old object and has to be set again before
    // launch.
    delegate = std::make_unique<AppDelegate>();
    delegate->setTerminator([this] { ++terminations; });
    launch(true);
    ToolListView *list = delegate->window()->tableView();
    EXPECT_EQ(list->cell(0)->nameText(), QString::fromUtf8("システムジャンク"));
    EXPECT_EQ(list->cell(5)->nameText(), QString::fromUtf8("アンインストーラ"));
    // The product name in the title stays the same in every language, unlike the row names.
    EXPECT_EQ(delegate->window()->windowTitle(), "Moravel");
    saveScreenshot("shell-main-window-ja.png");
}
