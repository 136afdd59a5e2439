/*
 * Checks what the start of the shell leaves behind: the window, the menus, the status item and the
 * tool screens. The tests put their state in place first, in the stored defaults, the marker file
 * or the helper folder, because it is the start that acts on it, and then look at the delegate.
 * The answer of the folder panel comes from a responder that has to be set before the button is
 * clicked. One test does without the fixture and drives a delegate of its own from the grant to
 * Quit.
 */
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "ShellFixture.h"
#include "platform/AppPaths.h"
#include "platform/Bookmark.h"
#include "platform/ConsoleLog.h"
#include "platform/LoginItemSwitch.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "public/SettingModel.h"
#include "public/ui/ColorAddation.h"
#include "public/ui/ImageButton.h"
#include "public/ui/UninstallHomeViewController.h"
#include "shell/StartupMarker.h"
#include "shell/UserBehavior.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "toolscreen/ToolBaseViewController.h"
#include "vc/JoStatusItemPopup.h"
#include "vc/window/MainWindow.h"
#include "vc/window/MoveWindowImageView.h"
#include "vc/window/ToolListView.h"

namespace {

// Opening for writing empties an older file, and empty content still leaves a file, which is a
// case of its own below. The file is closed on return, so the content is on disk before the
// launch.
void writeMarker(const QByteArray &content)
{
    QDir().mkpath(QFileInfo(StartupMarker::path()).absolutePath());
    QFile file(StartupMarker::path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST_F(ShellTest, FirstStartShowsTheGrantPanelAndAfterTheGrantTheToolsAndTheStatusItem)
{
    launch(false);
    MainWindow *window = delegate->window();
    ASSERT_NE(delegate->homeFolderVC(), nullptr);
    // Without access the grant panel lies over the window and both views are hidden, and there is
    // no menu or status item yet.
    EXPECT_EQ(window->overlay(), delegate->homeFolderVC());
    EXPECT_TRUE(delegate->homeFolderVC()->isVisible());
    EXPECT_FALSE(window->leftView()->isVisible());
    EXPECT_FALSE(window->rightView()->isVisible());
    EXPECT_TRUE(window->backgroundImage()->showHome());
    EXPECT_FALSE(delegate->hasMenu());
    EXPECT_EQ(delegate->statusItemPopup(), nullptr);
    EXPECT_FALSE(delegate->viewMenuItem()->isEnabled());
    EXPECT_FALSE(delegate->settingMenuItem()->isEnabled());
    EXPECT_TRUE(SettingModel::shareSettingModel().playSound()); // absent "Play_Sound" means on
    EXPECT_TRUE(SettingModel::shareSettingModel().showGuide());
    EXPECT_FALSE(SettingModel::shareSettingModel().selectFile());
    EXPECT_TRUE(spies.isEmpty()); // no tool screen before access
    // Stored already at this point, so it does not wait for the grant.
    EXPECT_EQ(UserDefaults::standard().integerForKey("NSInitialToolTipDelay"), 50);
    saveScreenshot("shell-main-window-grant.png");

    // The user proceeds and confirms the home folder.
    OpenPanel::setResponder([](const OpenPanelOptions &) { return QStringList{TestEnvironment::home()}; });
    QTest::mouseClick(delegate->homeFolderVC()->proceedButton(), Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_EQ(delegate->homeFolderVC(), nullptr);
    EXPECT_EQ(window->overlay(), nullptr);
    EXPECT_TRUE(window->leftView()->isVisible());
    EXPECT_TRUE(window->rightView()->isVisible());
    EXPECT_FALSE(window->backgroundImage()->showHome());
    EXPECT_TRUE(SettingModel::shareSettingModel().selectFile());
    EXPECT_TRUE(UserDefaults::standard().contains("searchLocationKey"));
    EXPECT_EQ(delegate->urlStr(), QUrl::fromLocalFile(TestEnvironment::home()).toString());
    EXPECT_TRUE(delegate->hasMenu());
    ASSERT_NE(delegate->statusItemPopup(), nullptr);
    EXPECT_TRUE(delegate->statusItemPopup()->isInStatusBar());
    EXPECT_EQ(delegate->statusItemPopup()->imageName(), "s-icon");
    EXPECT_EQ(delegate->statusItemPopup()->alternateImageName(), "s-icon-click");
    EXPECT_TRUE(delegate->viewMenuItem()->isEnabled());
    EXPECT_TRUE(delegate->settingMenuItem()->isEnabled());
    // The tool area shows the system junk screen, started.
    ASSERT_NE(spy(0), nullptr);
    EXPECT_EQ(delegate->currentVC(), spy(0));
    EXPECT_EQ(spy(0)->view()->parentWidget(), window->contentView());
    EXPECT_GE(spy(0)->count("start"), 1);
    EXPECT_TRUE(window->backScanButton()->isVisible());
}

TEST_F(ShellTest, AStoredGrantEntersTheToolAreaAtOnce)
{
    launch(true);
    MainWindow *window = delegate->window();
    EXPECT_EQ(delegate->homeFolderVC(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->leftView()->isVisible());
    EXPECT_TRUE(delegate->hasMenu());
    EXPECT_EQ(delegate->selected(), 0);
    EXPECT_EQ(window->tableView()->selectedRow(), 0);
    // The first entry starts the system junk screen twice: once on install, once as the selected tool.
    EXPECT_EQ(spy(0)->count("start"), 2);
    // Screens whose rows show a scan state are made at entry to clear that state.
    EXPECT_EQ(created.value(1), 1);
    // A screen that was never made reads as 0 from value(), so a missing one fails here just as a
    // doubled one does.
    EXPECT_EQ(created.value(3), 1);
    EXPECT_EQ(created.value(4), 1);
    // Screens without bars of their own leave those areas empty.
    for (QWidget *area : {window->topView(), window->bottomView(), window->wcContentTopView()})
        EXPECT_TRUE(area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(window->windowTitle(), "Moravel");
    EXPECT_EQ(window->windowButtons().size(), 3);
    // Diagnostics from now on land in Documents/console.log.
    ConsoleLog::log("after start-up");
    // The file is read while the shell still runs, so a line has to reach the disk as it is
    // logged.
    QFile console(AppPaths::documentsPath() + "/console.log");
    ASSERT_TRUE(console.open(QIODevice::ReadOnly));
    EXPECT_TRUE(console.readAll().contains("after start-up"));
}

TEST_F(ShellTest, ABookmarkOfAFolderThatIsGoneAsksForTheGrantAgain)
{
    const QString gone = TestEnvironment::root() + "/gone-home";
    QDir().mkpath(gone);
    // Made while the folder still exists, which is deleted right after: the stored data is there
    // but leads nowhere. That sets this case apart from a first start, where the key is absent.
    UserDefaults::standard().setValue("searchLocationKey", Bookmark::create(gone));
    QDir(gone).removeRecursively();
    launch(false);
    EXPECT_NE(delegate->homeFolderVC(), nullptr);
    EXPECT_FALSE(SettingModel::shareSettingModel().selectFile());
    EXPECT_FALSE(delegate->hasMenu());
}

TEST_F(ShellTest, ASecondFinishLaunchingDoesNothing)
{
    launch(true);
    const QStringList firstLog = spy(0)->log;
    const QHash<int, int> firstCreated = created;
    const int observers = NotificationCenter::defaultCenter().observerCount("One_scan_finish");
    // These two put back the state from before the migration, so a second run of the start would
    // show itself by clearing "Kestrune".
    UserDefaults::standard().setBool("supportOlderVersion", false);
    UserDefaults::standard().setBool("Kestrune", true);

    delegate->applicationDidFinishLaunching();
    QCoreApplication::processEvents();
    EXPECT_EQ(spy(0)->log, firstLog);
    EXPECT_EQ(created, firstCreated);
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("One_scan_finish"), observers);
    // Pins the count to 1, because equal numbers alone would also pass if the first start had
    // registered twice.
    EXPECT_EQ(observers, 1);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("Kestrune")); // no second migration
    EXPECT_FALSE(delegate->trashWatcherStarted());
}

TEST_F(ShellTest, TheStartAtLoginMarkerDecidesOnTheMainWindowAndIsDeletedEitherWay)
{
    // Just the exact text YES hides the window; the same with a line end, an empty marker and no
    // marker at all show it.
    const struct
    {
        const char *content; // nullptr: no marker
        bool windowShown;
    } cases[] = {{"YES", false}, {"NO", true}, {"YES\n", true}, {"", true}, {nullptr, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(none)");
        if (c.content)
            writeMarker(c.content);
        // A new delegate for each round, since a second start of the same one does nothing. The
        // new one is built before the old one is destroyed.
        delegate = std::make_unique<AppDelegate>();
        // Set again for each delegate, so that quitting is counted rather than ending the test
        // program.
        delegate->setTerminator([this] { ++terminations; });
        launch(true);
        EXPECT_EQ(delegate->window()->isVisible(), c.windowShown);
        EXPECT_EQ(delegate->noMainWindow(), !c.windowShown);
        // The marker has to go, or the next start by hand would still be taken for one at login.
        EXPECT_FALSE(QFile::exists(StartupMarker::path()));
        EXPECT_TRUE(delegate->hasMenu()); // the status item comes either way
    }
}

// What main took from the marker before it could end early decides, the
// marker being gone by then.
TEST_F(ShellTest, TheMarkerMainTookDecidesOnTheMainWindow)
{
    for (const bool atLogin : {true, false}) {
        SCOPED_TRACE(atLogin);
        // With no file about, the value handed to the delegate is the sole thing that can decide.
        ASSERT_FALSE(QFile::exists(StartupMarker::path()));
        delegate = std::make_unique<AppDelegate>();
        delegate->setTerminator([this] { ++terminations; });
        delegate->setStartedAtLogin(atLogin);
        launch(true);
        EXPECT_EQ(delegate->window()->isVisible(), !atLogin);
        EXPECT_EQ(delegate->noMainWindow(), atLogin);
    }
}

TEST_F(ShellTest, StartUpMovesAnOldTrashWatcherToTheLoginHelper)
{
    // The login helpers live beside the executable; give them a place here.
    const QString helpers = TestEnvironment::root() + "/helpers";
    QDir().mkpath(helpers);
    for (const char *name : {"Quillet", "Kestrune"}) {
        QFile helper(helpers + "/" + name);
        ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
        helper.setPermissions(helper.permissions() | QFileDevice::ExeOwner);
    }
    // Holds for the whole process and is therefore taken back at the end. From here on the test
    // has no fatal assertions of its own, so it gets as far as that reset.
    AppPaths::setHelperDirectoryOverride(helpers);
    LoginItemSwitch::setEnabled(LoginItemSwitch::KestruneIdentifier, true);
    UserDefaults::standard().setBool("Kestrune", true);

    launch(true);
    EXPECT_FALSE(UserDefaults::standard().boolForKey("Kestrune"));
    EXPECT_TRUE(UserDefaults::standard().boolForKey("supportOlderVersion"));
    EXPECT_TRUE(LoginItemSwitch::isEnabled(LoginItemSwitch::QuilletIdentifier));
    EXPECT_FALSE(LoginItemSwitch::isEnabled(LoginItemSwitch::KestruneIdentifier));
    EXPECT_FALSE(delegate->trashWatcherStarted());
    AppPaths::setHelperDirectoryOverride(QString());
}

TEST_F(ShellTest, AfterTheMigrationTheTrashWatcherFollowsItsSetting)
{
    // With the flag already set the migration is skipped, so "Kestrune" keeps its value and the
    // watcher starts.
    UserDefaults::standard().setBool("supportOlderVersion", true);
    UserDefaults::standard().setBool("Kestrune", true);
    launch(true);
    EXPECT_TRUE(delegate->trashWatcherStarted());
    EXPECT_TRUE(UserDefaults::standard().boolForKey("Kestrune"));
}

TEST_F(ShellTest, StartUpLoadsTheCleanTotalAndCountsTheStart)
{
    UserDefaults::standard().setInteger("totleCleanKey", 123456789);
    // The opposite of what an absent key means, so the check on the sound cannot pass by default.
    UserDefaults::standard().setBool("Play_Sound", false);
    launch(true);
    EXPECT_EQ(delegate->cleanTotle(), 123456789);
    EXPECT_FALSE(SettingModel::shareSettingModel().playSound());
}

TEST(MainWindowLook, TheToolAreaAfterTheGrantAndTheStatusPopup)
{
    // The loopback address keeps requests to this host on the machine; it is set before the
    // delegate exists.
    qputenv("MORAVEL_WEB_HOST", "http://127.0.0.1:1");
    // Without a stored grant the start shows the panel whose button is clicked below.
    UserDefaults::standard().clear();
    AppDelegate delegate;
    int terminations = 0;
    delegate.setTerminator([&] { ++terminations; });
    delegate.applicationDidFinishLaunching();
    OpenPanel::setResponder([](const OpenPanelOptions &) { return QStringList{TestEnvironment::home()}; });
    QTest::mouseClick(delegate.homeFolderVC()->proceedButton(), Qt::LeftButton);
    // The responder is shared by the whole program and would otherwise answer for later tests.
    OpenPanel::setResponder(nullptr);
    QCoreApplication::processEvents();

    MainWindow *window = delegate.window();
    // The system junk tool is in front.
    ToolBaseViewController *systemJunk = delegate.getVC(0);
    ASSERT_NE(systemJunk, nullptr);
    EXPECT_TRUE(systemJunk->view()->isVisible());
    EXPECT_TRUE(window->contentView()->isAncestorOf(systemJunk->view()));
    Screenshot::save(window, "shell-main-window.png", Screenshot::Taken::Now);

    // The status item's popup, opened as a click on the tray icon would.
    JoStatusItemPopup *item = delegate.statusItemPopup();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->popover(), nullptr);
    item->showPopover();
    ASSERT_NE(item->popover(), nullptr);
    EXPECT_TRUE(item->isPopoverShown());
    Screenshot::save(item->popover(), "shell-status-popup.png", Screenshot::Taken::Now);

    // The main window becoming active takes the popover away.
    QApplication::setActiveWindow(nullptr);
    // Activation first goes to no window, so that this call is a real change; Qt ignores a call
    // for the window already active.
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    EXPECT_FALSE(item->isPopoverShown());
    // Shown again because the Quit button lies inside it.
    item->showPopover();

    // Its Quit ends Moravel (no Trash watcher here).
    QAbstractButton *quit = nullptr;
    // Found by its object name, which does not change with the language as its text would.
    for (QAbstractButton *button : item->popover()->findChildren<QAbstractButton *>()) {
        if (button->objectName() == "exitButton")
            quit = button;
    }
    ASSERT_NE(quit, nullptr);
    QTest::mouseClick(quit, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The terminator ran instead of a real exit, so the test can go on to see that the menu is
    // gone.
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(delegate.hasMenu());
}

// The delay the shell stores at start is the one tool tips wait for.
TEST_F(ShellTest, TheToolTipDelaySetAtStartIsTheOneToolTipsWaitFor)
{
    // The application's style, as Moravel's main puts it in place.
    ColorAddation::installSystemColors(*qApp);
    // Asks for the application's style at each call, so a style replaced during the start is not
    // missed.
    const auto delay = [] { return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay); };
    // If the desktop already waited 50, the check after the start would prove nothing.
    ASSERT_NE(delay(), 50) << "the desktop's own delay before the start";
    launch(true);
    EXPECT_EQ(UserDefaults::standard().integerForKey("NSInitialToolTipDelay"), 50);
    EXPECT_EQ(delay(), 50);
}

// Qt's own texts (standard buttons, the open panel) speak the stored
// interface language from the start.
TEST_F(ShellTest, StartUpPutsQtsOwnTextsInTheInterfaceLanguage)
{
    UserDefaults::standard().setValue("LanguageSetting", "zh-Hans");
    launch(true);
    // The box is made after the launch, as a standard button takes its text when it is created.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
}
