/*
 * Checks the startup page by what it shows and by what it leaves on disk: row widgets and counters
 * on one side, the login item list, agent files and records on the other. The StartupScreenTest
 * cases run the whole application through the fixture and work mostly by mouse. The StartupScreen
 * cases build a page alone, so they prepare the home and the access setting themselves and call
 * the page's methods directly. Expected names, counts and order follow from the items the
 * fixture's SetUp writes, unless a case changes them before launch.
 */
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include "StartupScreenFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/SettingModel.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "public/ui/IndexButton.h"
#include "public/ui/NSSwitch.h"
#include "public/ui/TableRowView.h"
#include "shell/UserBehavior.h"
#include "startup/StartupTestHome.h"
#include "startup/ui/RestoreViewController.h"
#include "startup/ui/StartupItemCell.h"
#include "startup/ui/StartupReportRow.h"
#include "startup/ui/StartupViewController.h"
#include "support/FailingWrites.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "toolscreen/SettingsRowList.h"

namespace {

// Only a label set to rich text is stripped of its markup. Other labels, including those left on
// automatic detection, give back their text unchanged.
QString plain(const QLabel *label)
{
    QTextDocument document;
    document.setHtml(label->text());
    return label->textFormat() == Qt::RichText ? document.toPlainText() : label->text();
}

// Looks in the shared model rather than on the page, so a test can compare the object behind a row
// with the row's widgets.
StartObjectPtr item(const QString &name)
{
    return StartupTestHome::find(StartupFunction::shareStartupFunction()->data(), name);
}

} // namespace

TEST_F(StartupScreenTest, TheListShowsEveryItemWithItsSwitchAndColumns)
{
    launch();
    StartupViewController *page = screen();
    EXPECT_EQ(page->index(), 6);
    // Player and Notes plus the sync and helper agents from SetUp.
    ASSERT_EQ(page->shownItems().size(), 4);
    EXPECT_TRUE(page->contentView()->isVisible());
    EXPECT_FALSE(page->noServerView()->isVisible());
    EXPECT_TRUE(page->restoreButton()->isVisible());
    EXPECT_EQ(plain(page->titleText2()), "4 Startup items can optimize");

    StartupItemCell *player = cell("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->height(), 48);
    EXPECT_EQ(player->typeText()->text(), "Application");
    EXPECT_TRUE(player->switchButton()->state());
    EXPECT_FALSE(player->isChecked());
    EXPECT_FALSE(player->finderButton()->isVisible());
    // What is not a login item must read "Server". The item's index in the shown list is also its
    // row.
    for (const StartObjectPtr &agent : page->shownItems()) {
        if (!agent->isLogin()) {
            EXPECT_EQ(page->cellAt(page->shownItems().indexOf(agent))->typeText()->text(), "Server");
        }
    }
    // Nothing checked: the action button waits.
    EXPECT_FALSE(page->disableButton()->isEnabled());
    EXPECT_FALSE(page->disableImageView()->isVisible());
    saveScreenshot("startup-list-en.png");
}

// The line has two modes: while something is checked it counts the checked items, otherwise the
// switched-off ones. It reads 0 off, 1 checked, 2 checked, then 1 and 2 off once both checks are
// cleared. Zero and one take the singular, two the plural. The spacing is part of the expected
// text: four spaces after the number in the off form, three in the checked form.
TEST_F(StartupScreenTest, TheSelectionLineCountsCheckedItemsOrSwitchedOffOnes)
{
    launch();
    StartupViewController *page = screen();
    EXPECT_EQ(plain(page->detailTopDes()), "0    startup item was turned off");
    click(cell("Player")->checkBox());
    // The checkbox writes through to the model item, not just to the cell.
    EXPECT_TRUE(item("Player")->isCheck());
    EXPECT_EQ(plain(page->detailTopDes()), "1   startup item can be optimized");
    EXPECT_TRUE(page->disableButton()->isEnabled());
    click(cell("Notes")->checkBox());
    EXPECT_EQ(plain(page->detailTopDes()), "2   startup items can be optimized");
    click(cell("Notes")->checkBox());
    click(cell("Player")->checkBox());
    EXPECT_FALSE(page->disableButton()->isEnabled());

    // One switched off and nothing checked.
    click(cell("Notes")->switchButton()->clickArea());
    EXPECT_EQ(plain(page->detailTopDes()), "1    startup item was turned off");
    click(cell("Player")->switchButton()->clickArea());
    EXPECT_EQ(plain(page->detailTopDes()), "2    startup items were turned off");
}

// The two kinds of item are switched off differently. An agent keeps its file and gets "/disable"
// appended to its program path, with the arguments untouched. A login item leaves the system list
// and is kept as a record until it is switched on again.
TEST_F(StartupScreenTest, ASwitchActsOnTheFilesAtOnceBothWays)
{
    launch();
    // Read before the first click, as the state the second click has to bring back.
    const QStringList program = agentProgram(syncAgentPath());
    StartupItemCell *sync = nullptr;
    // The agent is found by its file path, so the test does not depend on the name the page shows
    // for it.
    for (const StartObjectPtr &i : screen()->shownItems()) {
        if (i->path() == syncAgentPath())
            sync = screen()->cellAt(screen()->shownItems().indexOf(i));
    }
    ASSERT_NE(sync, nullptr);
    click(sync->switchButton()->clickArea());
    EXPECT_FALSE(sync->switchButton()->state());
    EXPECT_EQ(agentProgram(syncAgentPath()), QStringList({"/usr/local/bin/acme-sync/disable", "--daemon"}));
    click(sync->switchButton()->clickArea());
    EXPECT_TRUE(sync->switchButton()->state());
    EXPECT_EQ(agentProgram(syncAgentPath()), program);

    click(cell("Notes")->switchButton()->clickArea());
    EXPECT_EQ(loginItemNames(), QStringList({"Player"}));
    // The single record is the one for Notes; the sync agent, already back on, has left none.
    EXPECT_EQ(StartupTestHome::records().size(), 1);
    click(cell("Notes")->switchButton()->clickArea());
    EXPECT_EQ(loginItemNames(), QStringList({"Player", "Notes"}));
    EXPECT_TRUE(StartupTestHome::records().isEmpty());
}

// Switched off and on again from the list, an agent another program wrote
// comes back byte for byte, and the first login item first again.
TEST_F(StartupScreenTest, OffAndOnGivesBackTheSameFilesInTheSameOrder)
{
    using namespace StartupTestHome;
    // Replaces the two items of SetUp with three, so that Player has others behind it. If
    // switching on merely appended, the list would end as Notes, Mail, Player and the order check
    // would fail.
    writeLoginItems(
        {loginEntry("Player", app("Player", "com.acme.player")), loginEntry("Notes", app("Notes")), loginEntry("Mail", app("Mail"))});
    const QString player = StartupFunction::launchAgentsPath() + "/org.example.player.plist";
    TestFiles::write(player, foreignBinaryAgent());
    launch();

    // Lower-case "player" is the agent and "Player" the login item; cell tells them apart by case.
    ASSERT_NE(cell("player"), nullptr);
    click(cell("player")->switchButton()->clickArea());
    EXPECT_FALSE(cell("player")->switchButton()->state());
    EXPECT_EQ(agentProgram(player), QStringList({"/opt/example/player/disable", "--quiet"}));
    click(cell("player")->switchButton()->clickArea());
    EXPECT_TRUE(cell("player")->switchButton()->state());
    // Compares raw bytes, so a file rewritten with equal values in another layout would not pass.
    EXPECT_EQ(TestFiles::read(player), foreignBinaryAgent());

    click(cell("Player")->switchButton()->clickArea());
    EXPECT_EQ(loginItemNames(), QStringList({"Notes", "Mail"}));
    click(cell("Player")->switchButton()->clickArea());
    EXPECT_EQ(loginItemNames(), QStringList({"Player", "Notes", "Mail"}));
    EXPECT_TRUE(StartupTestHome::records().isEmpty());
    saveScreenshot("startup-off-and-on.png");
}

TEST_F(StartupScreenTest, ASwitchWhoseFileCannotBeWrittenGoesBack)
{
    launch();
    StartupItemCell *notes = cell("Notes");
    {
        // The block limits the failing writes to this one click; the checks after it run with
        // writes working again.
        FailingWrites failing;
        click(notes->switchButton()->clickArea());
    }
    // The switch, the model item, the login list and the records must all be as before, or the
    // page would show a state the disk does not have.
    EXPECT_TRUE(notes->switchButton()->state());
    EXPECT_FALSE(item("Notes")->disable());
    EXPECT_EQ(loginItemNames(), QStringList({"Player", "Notes"}));
    EXPECT_TRUE(StartupTestHome::records().isEmpty());
}

TEST_F(StartupScreenTest, CheckedItemsGoOffBehindTheCleaningScreenAndAreReported)
{
    launch();
    StartupViewController *page = screen();
    // Taken before the run, because the counter is later compared with its own earlier value plus
    // one.
    const QVariantMap counters = PlistCodec::fromFile(UserBehavior::plistPath()).toMap();
    click(cell("Player")->checkBox());
    for (const StartObjectPtr &i : page->shownItems()) {
        if (i->path() == helperAgentPath())
            click(page->cellAt(page->shownItems().indexOf(i))->checkBox());
    }
    click(page->disableButton());
    // The cleaning screen slides in over the page.
    ASSERT_TRUE(waitFor([page] { return page->cleanReportVC() && page->cleanReportVC()->isVisible(); }));
    EXPECT_FALSE(page->firstView()->isVisible());
    EXPECT_FALSE(page->topView()->isVisible());
    EXPECT_EQ(page->cleanReportVC()->datas().size(), 2);
    ASSERT_TRUE(waitFor([page] { return page->reportView()->isVisible() && !page->cleanReportVC() && !page->isAniming(); }));
    saveScreenshot("startup-report-en.png");

    EXPECT_EQ(plain(page->reportSizeText()), "2 items   optimized");
    ASSERT_EQ(page->removeObjs().size(), 2);
    EXPECT_EQ(page->reportRowAt(0)->height(), 42);
    // Two rows of 42 make 84, so everything fits and scrolling stays off.
    EXPECT_EQ(page->scrollView2()->height(), 84);
    EXPECT_FALSE(page->scrollView2()->enable());
    EXPECT_EQ(loginItemNames(), QStringList({"Notes"}));
    // The helper agent has a Program and no arguments, so the changed path is the only string.
    EXPECT_EQ(agentProgram(helperAgentPath()), QStringList({"/opt/example/helper/disable"}));
    // Two items went off but the counter rises by one: it counts runs, not items.
    EXPECT_EQ(PlistCodec::fromFile(UserBehavior::plistPath()).toMap().value("startup_disable").toInt(),
        counters.value("startup_disable").toInt() + 1);

    click(page->reportDoneButton());
    EXPECT_TRUE(page->firstView()->isVisible());
    EXPECT_TRUE(page->topView()->isVisible());
    EXPECT_FALSE(page->doneView()->isVisible());
    // The list keeps the items, off and unchecked, until the next scan.
    EXPECT_EQ(page->shownItems().size(), 4);
    EXPECT_FALSE(cell("Player")->switchButton()->state());
    EXPECT_FALSE(cell("Player")->isChecked());
    EXPECT_FALSE(page->disableButton()->isEnabled());
    EXPECT_EQ(plain(page->detailTopDes()), "2    startup items were turned off");
}

TEST_F(StartupScreenTest, TheReportShowsFourRowsAndScrollsBeyond)
{
    // Written before launch so that the first scan finds them: three extra agents and the four
    // items of SetUp make seven rows.
    for (int n = 0; n < 3; ++n) {
        StartupTestHome::agent(QStringLiteral("net.extra%1.plist").arg(n),
            QVariantMap{{"Label", QStringLiteral("net.extra%1").arg(n)}, {"Program", QStringLiteral("/opt/extra%1").arg(n)}});
    }
    launch();
    StartupViewController *page = screen();
    ASSERT_EQ(page->shownItems().size(), 7);
    for (int row = 0; row < 5; ++row)
        page->onCheck(row, true);
    switchOffChecked();
    EXPECT_EQ(plain(page->reportSizeText()), "5 items   optimized");
    // The height stops at four rows, 4 x 42 = 168. Five rows would need 210, so the list has to
    // scroll.
    EXPECT_EQ(page->scrollView2()->height(), 168);
    EXPECT_TRUE(page->scrollView2()->enable());
    // The buttons follow the capped height: they sit 1 + 168 + 14 = 183 below the top line's
    // position, however many rows the report holds.
    EXPECT_EQ(page->reportButtonView()->y(), page->topLineView()->y() + 1 + 168 + 14);
}

// The desktop box alone is enough to enable the action button. A run with no checked items still
// ends in a report, with zero rows and a list of height 0, and leaves the login items alone.
TEST_F(StartupScreenTest, NothingCheckedWithTheDesktopBoxReportsNothing)
{
    launch();
    StartupViewController *page = screen();
    click(page->cleanDesktopCheck());
    EXPECT_TRUE(page->disableButton()->isEnabled());
    // The box stores nothing by itself.
    EXPECT_FALSE(UserDefaults::standard().contains("DestopPathKey"));
    switchOffChecked();
    EXPECT_EQ(plain(page->reportSizeText()), "0 item   optimized");
    EXPECT_EQ(page->scrollView2()->height(), 0);
    EXPECT_EQ(loginItemNames(), QStringList({"Player", "Notes"}));
    click(page->reportDoneButton());
    // The box is still on after the report, so this click clears it and leaves the button with
    // nothing to act on.
    click(page->cleanDesktopCheck());
    EXPECT_FALSE(page->disableButton()->isEnabled());
}

TEST_F(StartupScreenTest, HoverButtonsRevealAndRemove)
{
    launch();
    StartupViewController *page = screen();
    StartupItemCell *player = cell("Player");
    hover(player);
    EXPECT_TRUE(player->finderButton()->isVisible());
    EXPECT_TRUE(player->removeButton()->isVisible());
    EXPECT_EQ(player->removeButton()->toolTip(), "Remove");
    EXPECT_EQ(page->currentRow(), player->row());
    // Moving on to another row takes the buttons along.
    StartupItemCell *notes = cell("Notes");
    hover(notes);
    EXPECT_FALSE(player->finderButton()->isVisible());
    EXPECT_TRUE(notes->finderButton()->isVisible());

    click(notes->finderButton());
    // The opener installed by SetUp recorded the request. Using the button also hides it, although
    // the pointer has not left the row.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(notes->finderButton()->isVisible());

    hover(player);
    click(player->removeButton());
    // Gone at once, without a rescan.
    EXPECT_EQ(page->shownItems().size(), 3);
    EXPECT_EQ(cell("Player"), nullptr);
    EXPECT_EQ(loginItemNames(), QStringList({"Notes"}));

    // Looked up only now, since removing Player may have shifted the rows.
    StartupItemCell *sync = nullptr;
    for (const StartObjectPtr &i : page->shownItems()) {
        if (i->path() == syncAgentPath())
            sync = page->cellAt(page->shownItems().indexOf(i));
    }
    hover(sync);
    click(sync->removeButton());
    // Removing an agent deletes its file, whereas switching it off only edits the program path.
    EXPECT_FALSE(QFileInfo::exists(syncAgentPath()));
    EXPECT_EQ(page->shownItems().size(), 2);
    // The title is counted afresh after each removal: four items less Player and sync.
    EXPECT_EQ(plain(page->titleText2()), "2 Startup items can optimize");
}

TEST_F(StartupScreenTest, RestoreOpensTheSettingsWindowOnItsRestorePage)
{
    launch();
    click(cell("Notes")->switchButton()->clickArea());
    click(screen()->restoreButtonControl());
    ASSERT_NE(restorePage(), nullptr);
    EXPECT_TRUE(restorePage()->isVisible());
    // Only Notes was switched off, so the restore page has one row.
    EXPECT_EQ(restorePage()->numberOfRows(), 1);
}

TEST_F(StartupScreenTest, SwitchesAndRestoresShowOnTheOtherPageAtOnce)
{
    launch();
    // A second restore page, shown beside the running application, stands for the other page that
    // must keep up without being reopened.
    RestoreViewController restore;
    restore.resize(640, 340);
    restore.show();
    ASSERT_EQ(restore.tableView()->count(), 0);
    QObject other;
    QList<QObject *> senders;
    // Collects the sender of every update. The count matters as much as the identity: one switch
    // must post exactly one notification, with the startup page as its object.
    NotificationCenter::defaultCenter().addObserver(
        &other, "startupUpdate", [&](const Notification &note) { senders << note.object.value<QObject *>(); });

    // A switch here lists the item there.
    click(cell("Notes")->switchButton()->clickArea());
    EXPECT_EQ(senders, QList<QObject *>({screen()}));
    ASSERT_EQ(restore.tableView()->count(), 1);

    // A restore there turns the switch on here.
    QTest::mouseClick(restore.tableView()->row(0), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    restore.restoreButton()->click();
    // Notes returns to its old place behind Player, and the switch and the counter on the startup
    // page follow without a new scan being asked for here.
    EXPECT_EQ(loginItemNames(), QStringList({"Player", "Notes"}));
    ASSERT_NE(cell("Notes"), nullptr);
    EXPECT_TRUE(cell("Notes")->switchButton()->state());
    EXPECT_EQ(plain(screen()->detailTopDes()), "0    startup item was turned off");
    // The callback holds references to local variables, so it is removed before they go out of
    // scope.
    NotificationCenter::defaultCenter().removeObserver(&other);
}

TEST_F(StartupScreenTest, AnEmptyListSaysSoAndHidesRestore)
{
    // Drops what SetUp wrote, so the scan during launch finds nothing.
    StartupTestHome::reset();
    launch();
    StartupViewController *page = screen();
    EXPECT_TRUE(page->noServerView()->isVisible());
    EXPECT_FALSE(page->contentView()->isVisible());
    EXPECT_EQ(page->noServerText()->text(), "No item to be optimized");
    EXPECT_FALSE(page->restoreButton()->isVisible());
}

// The page on its own, as the shell makes it before any grant.
TEST(StartupScreen, AGrantFromAnotherPageStartsOneScanTheOwnOneNone)
{
    StartupTestHome::reset();
    StartupTestHome::agent("com.acme.sync.plist", QVariantMap{{"Label", "com.acme.sync"}, {"Program", "/opt/acme/sync"}});
    // Without a selected folder the page offers the folder choice in place of the list, and start
    // must not scan.
    SettingModel::shareSettingModel().setSelectFile(false);
    StartupViewController page;
    QWidget *view = page.view();
    view->resize(680, 500);
    ASSERT_NE(page.homeFolderVC(), nullptr);
    // The view is never shown, so isVisible would be false for all its children. isVisibleTo asks
    // whether a child would appear if the view did.
    EXPECT_FALSE(page.contentView()->isVisibleTo(view));
    EXPECT_TRUE(page.fileSelectView()->isVisibleTo(view));
    page.start();
    EXPECT_TRUE(StartupFunction::shareStartupFunction()->data().isEmpty());

    // The page finds itself as the sender and ignores the note, so the model stays empty.
    NotificationCenter::defaultCenter().post("fileSelectNotfication", QVariant::fromValue<QObject *>(&page));
    EXPECT_TRUE(StartupFunction::shareStartupFunction()->data().isEmpty());
    EXPECT_TRUE(page.shownItems().isEmpty());

    QObject otherPage;
    // With another sender the page scans. The results are checked right after the post, with no
    // wait, so here the scan has to finish within it.
    NotificationCenter::defaultCenter().post("fileSelectNotfication", QVariant::fromValue<QObject *>(&otherPage));
    EXPECT_EQ(page.shownItems().size(), 1);
    EXPECT_TRUE(page.contentView()->isVisibleTo(view));
    EXPECT_FALSE(page.fileSelectView()->isVisibleTo(view));
    StartupTestHome::reset();
}

TEST(StartupScreen, WheelScrollingOnlyWhenTheRowsOverflow)
{
    // Rows are 48 high and the viewport is 400: eight rows take 384 and fit, nine take 432 and
    // overflow.
    const struct
    {
        int agents;
        bool scrolls;
    } cases[] = {{8, false}, {9, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.agents);
        // The home is emptied for each case; otherwise the eight agents of the first would add to
        // the nine of the second.
        StartupTestHome::reset();
        // The agents share one label and differ in file name and program, yet each must get a row
        // of its own.
        for (int n = 0; n < c.agents; ++n)
            StartupTestHome::agent(
                QStringLiteral("net.a%1.plist").arg(n), QVariantMap{{"Label", "x"}, {"Program", QStringLiteral("/opt/a%1").arg(n)}});
        SettingModel::shareSettingModel().setSelectFile(true);
        StartupViewController page;
        QWidget *view = page.view();
        // The 122 is the height the rest of the page takes, leaving 400 for the list. The
        // assertion below stops the test if that layout changes, since the row counts would then
        // prove nothing.
        view->resize(680, 400 + 122);
        view->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(page.scrollView()->height(), 400);
        page.startScan();
        EXPECT_EQ(page.shownItems().size(), c.agents);
        EXPECT_EQ(page.scrollView()->enable(), c.scrolls);
    }
    StartupTestHome::reset();
}

TEST(StartupScreen, TheDesktopChooserKeepsABookmarkOfTheDesktopOrAnAncestor)
{
    const QString desktop = TestEnvironment::home() + "/Desktop";
    QDir().mkpath(desktop);
    QDir().mkpath(TestEnvironment::home() + "/Documents");
    // Documents lies beside the desktop and is refused, the desktop itself is kept, and so is the
    // home folder, which contains it.
    const struct
    {
        QString chosen;
        bool kept;
    } cases[] = {{TestEnvironment::home() + "/Documents", false}, {desktop, true}, {TestEnvironment::home(), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        // Clears the key for each case, so a bookmark kept by an earlier one cannot pass for the
        // result of this one.
        UserDefaults::standard().removeObjectForKey("DestopPathKey");
        SettingModel::shareSettingModel().setSelectFile(false);
        StartupViewController page;
        page.view()->resize(680, 500);
        OpenPanelOptions asked;
        // Answers the panel with the folder of this case and copies the options, so the test can
        // check what the page asked for: one directory, no files.
        OpenPanel::setResponder([&](const OpenPanelOptions &options) {
            asked = options;
            return QStringList{c.chosen};
        });
        page.onCheckDesktop();
        EXPECT_TRUE(asked.canChooseDirectories);
        EXPECT_FALSE(asked.canChooseFiles);
        EXPECT_FALSE(asked.allowsMultipleSelection);
        // The page's own flag and the stored key must agree, whether the choice was kept or
        // refused.
        EXPECT_EQ(page.chooseDesktop(), c.kept);
        EXPECT_EQ(UserDefaults::standard().contains("DestopPathKey"), c.kept);
        // Counted as off: nothing else enables the button.
        EXPECT_FALSE(page.disableButton()->isEnabled());
    }
    // The responder refers to variables of the loop, so it must not stay installed after the test.
    OpenPanel::setResponder(nullptr);
}
