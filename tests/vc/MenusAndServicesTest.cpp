/*
 * Checks that the menu bar, the file services and the language sheet reach the right tool through
 * the application delegate. A test launches the application, triggers a menu action or calls the
 * delegate, then reads the selected row, the current screen and what the spy of that screen
 * recorded. Rows of the tool list and screens are numbered separately, and some tools have a
 * screen but no row. Workspace openers installed by a test capture its local variables, so they
 * are removed before the test ends. Two parameterised suites repeat their checks in English,
 * Japanese and Chinese.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "ShellFixture.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/MenuText.h"
#include "platform/ui/Workspace.h"
#include "public/SettingModel.h"
#include "public/ui/ToolsMenu.h"
#include "shell/ToolCatalog.h"
#include "support/NoMailAlert.h"
#include "support/TestEnvironment.h"
#include "support/ToolScreenTest.h"
#include "vc/LanguageSettingVC.h"
#include "vc/window/LanguageChooserSheet.h"
#include "vc/window/MainMenu.h"
#include "vc/window/MainWindow.h"
#include "vc/window/SettingsWindowController.h"
#include "vc/window/ToolListView.h"

namespace {

using MenusTest = ShellTest;

TEST_F(MenusTest, SetMenuItemTakesEveryToolsItemAwayAndGivesItBack)
{
    launch(true);
    MainMenu *menu = delegate->menu();
    const QList<QAction *> tools = menu->toolsItems();
    // Fixes the number of items, so the loops below cannot pass on an empty or shortened list.
    ASSERT_EQ(tools.size(), 13);
    for (QAction *item : tools)
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();

    // One call switches the whole set; the same list of actions is checked again after each call,
    // so an item left out of either direction is caught.
    delegate->setMenuItem(false);
    for (QAction *item : tools)
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_FALSE(delegate->toolsMenuEnabled());
    // Only the Tools menu follows the sheets.
    EXPECT_TRUE(menu->quitItem->isEnabled());
    EXPECT_TRUE(menu->fullItem->isEnabled());
    EXPECT_TRUE(menu->productHelpItem->isEnabled());
    // A disabled item does nothing.
    menu->item10->trigger();
    // The settings window is created on demand, so a null pointer proves that the trigger had no
    // effect. QAction ignores trigger() while it is disabled.
    EXPECT_EQ(delegate->settingsWindow(), nullptr);

    delegate->setMenuItem(true);
    for (QAction *item : tools)
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(delegate->toolsMenuEnabled());
    // item10 acts again: a settings window.
    menu->item10->trigger();
    ASSERT_NE(delegate->settingsWindow(), nullptr);
    EXPECT_TRUE(delegate->settingsWindow()->isVisible());
    delegate->settingsWindow()->close();
}

TEST_F(MenusTest, TheToolsMenuIsTheOneSheetsFindInTheWindow)
{
    launch(true);
    // Looks the actions up from the window alone, as a sheet does, and compares them with the
    // menu's own list. An item missing here would stay usable while a sheet is up.
    QList<QAction *> found = ToolsMenu::actions(delegate->window());
    for (QAction *item : delegate->menu()->toolsItems())
        EXPECT_TRUE(found.contains(item)) << item->objectName().toStdString();
    // Without home-folder access the whole menu is off.
    EXPECT_TRUE(delegate->viewMenuItem()->isEnabled());
    EXPECT_EQ(delegate->viewMenuItem()->menu(), delegate->menu()->toolsMenu);
    // Passing true turns the menu off, as the next check shows. Read the argument as a block on
    // entering tools, not as a permission.
    delegate->setCanEnterModule(true);
    EXPECT_FALSE(delegate->viewMenuItem()->isEnabled());
}

TEST_F(MenusTest, ToolsItemsOfTheListToolsSelectTheirRows)
{
    launch(true);
    MainMenu *menu = delegate->menu();
    // System junk is the row selected at start-up, so it comes last: each round then changes the
    // selection, and the loop ends on the row needed by the check after it.
    const struct
    {
        QAction *item;
        int row;
    } items[] = {
        {menu->browserItem, ToolCatalog::Privacy},
        {menu->item4, ToolCatalog::Duplicates},
        {menu->item5, ToolCatalog::LargeAndOld},
        {menu->item11, ToolCatalog::Startup},
        {menu->item3, ToolCatalog::Uninstaller},
        {menu->item8, ToolCatalog::SimilarPhotos},
        {menu->systemCleanup, ToolCatalog::SystemJunk},
    };
    for (const auto &entry : items) {
        SCOPED_TRACE(entry.item->objectName().toStdString());
        entry.item->trigger();
        EXPECT_EQ(delegate->selected(), entry.row);
        ASSERT_NE(delegate->currentVC(), nullptr);
        // The row has to be converted with screenNumber(), since index() reports a screen and not
        // a place in the list.
        EXPECT_EQ(delegate->currentVC()->index(), ToolCatalog::screenNumber(entry.row));
        EXPECT_TRUE(delegate->window()->isVisible());
    }
    // The row already selected is not chosen again.
    const int starts = spy(ToolCatalog::SystemJunkScreen)->count("start");
    menu->systemCleanup->trigger();
    EXPECT_EQ(delegate->selected(), ToolCatalog::SystemJunk);
    EXPECT_EQ(spy(ToolCatalog::SystemJunkScreen)->count("start"), starts + 1); // toDetailView's start, no switch
    // The one exit dates from the first round of the loop, when browserItem left the junk screen.
    // A real switch now would have made it 2.
    EXPECT_EQ(spy(ToolCatalog::SystemJunkScreen)->count("exit"), 1);
}

TEST_F(MenusTest, ToolsWithoutARowComeForwardOnTheirOwnScreens)
{
    launch(true);
    MainMenu *menu = delegate->menu();
    // These tools are paired with screens instead of rows, because the list has no row to select
    // for them.
    const struct
    {
        QAction *item;
        int screen;
    } items[] = {
        {menu->item6, ToolCatalog::ShredderScreen},
        {menu->aliasItem, ToolCatalog::AliasScreen},
        {menu->item7, ToolCatalog::ITunesJunkScreen},
        {menu->item9, ToolCatalog::ExtensionsScreen},
        {menu->adwareMenItem, ToolCatalog::AdwareScreen},
        {menu->virusScanItem, ToolCatalog::SecurityScreen},
    };
    for (const auto &entry : items) {
        SCOPED_TRACE(entry.item->objectName().toStdString());
        entry.item->trigger();
        ASSERT_NE(delegate->currentVC(), nullptr);
        EXPECT_EQ(delegate->currentVC()->index(), entry.screen);
        // Each of these screens is shown here for the first time, so one trigger must give exactly
        // one start.
        EXPECT_EQ(spy(entry.screen)->count("start"), 1);
    }
    // The list shows no row selected, so the row that was selected before
    // brings its tool back.
    EXPECT_EQ(delegate->selected(), -1);
    // If the list still held the old row as selected, choosing it would change nothing and the
    // last of the six screens would stay in front.
    chooseRow(ToolCatalog::SystemJunk);
    EXPECT_EQ(delegate->selected(), ToolCatalog::SystemJunk);
    EXPECT_EQ(delegate->currentVC()->index(), ToolCatalog::SystemJunkScreen);
}

TEST_F(MenusTest, TitlesFollowTheInterfaceLanguage)
{
    launch(true);
    MainMenu *menu = delegate->menu();
    EXPECT_EQ(menu->item6->text(), "Eraser");
    EXPECT_EQ(delegate->viewMenuItem()->text(), "Tools");
    EXPECT_EQ(menu->fullItem->text(), "Enter Full Screen");
    // Stored after launch, so the menus already exist with English titles and localize() has to
    // replace them in place.
    UserDefaults::standard().setValue("LanguageSetting", "ja");
    menu->localize();
    EXPECT_EQ(menu->item6->text(), QString::fromUtf8("シュレッダー"));
    EXPECT_EQ(delegate->viewMenuItem()->text(), QString::fromUtf8("ツール"));
    EXPECT_EQ(menu->quitItem->text(), QString::fromUtf8("Moravel を終了"));
    saveScreenshot("menus-ja.png");
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
}

TEST_F(MenusTest, TheLanguageSheetTakesTheToolsItemsWhileItIsUp)
{
    launch(true);
    delegate->onChangeLanguage();
    LanguageChooserSheet *sheet = delegate->languageSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isShown());
    EXPECT_FALSE(delegate->menu()->item4->isEnabled());
    // The sheet covers the whole central widget, so nothing beneath it can be clicked. The menu
    // bar is outside that area, which is why the Tools items are disabled separately.
    EXPECT_EQ(sheet->geometry(), delegate->window()->centralWidget()->rect());
    saveScreenshot("language-sheet.png");

    // While it is up, the command does nothing: the same chooser stays.
    LanguageSettingVC *chooser = sheet->chooser();
    delegate->onChangeLanguage();
    EXPECT_EQ(sheet->chooser(), chooser);

    // Closing without choosing must give the Tools items back and leave no language stored.
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isShown());
    EXPECT_TRUE(delegate->menu()->item4->isEnabled());
    EXPECT_TRUE(UserDefaults::standard().value("LanguageSetting").isNull());
}

TEST_F(MenusTest, FinderServicesHandTheirPathsToTheirTools)
{
    launch(true);
    // Hidden first, so that the visibility check proves the service brought the window forward.
    delegate->window()->hide();
    delegate->AddDirForDuplicate({"/home/u/Pictures"});
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_EQ(delegate->selected(), ToolCatalog::Duplicates);
    // The spy keeps the paths in order of arrival across calls, so the second request below adds
    // to this list and does not replace it.
    EXPECT_EQ(spy(ToolCatalog::DuplicatesScreen)->added, QStringList{"/home/u/Pictures"});

    // Already on the duplicates row: no second selection, the paths still arrive.
    const int starts = spy(ToolCatalog::DuplicatesScreen)->count("start");
    // The same service, this time as a message from another start of the program. It must end in
    // the same place as the direct call above.
    delegate->handleInstanceMessage(InstanceMessage(InstanceMessage::duplicatesVerb, {"/home/u/Music"}));
    EXPECT_EQ(spy(ToolCatalog::DuplicatesScreen)->added, (QStringList{"/home/u/Pictures", "/home/u/Music"}));
    // No exit shows that the screen was never left; the extra start comes from bringing the tool
    // forward again.
    EXPECT_EQ(spy(ToolCatalog::DuplicatesScreen)->count("exit"), 0);
    EXPECT_EQ(spy(ToolCatalog::DuplicatesScreen)->count("start"), starts + 1);

    delegate->handleInstanceMessage(InstanceMessage(InstanceMessage::largeAndOldVerb, {"/home/u/Movies"}));
    EXPECT_EQ(delegate->selected(), ToolCatalog::LargeAndOld);
    EXPECT_EQ(spy(ToolCatalog::LargeAndOldScreen)->added, QStringList{"/home/u/Movies"});

    delegate->handleInstanceMessage(InstanceMessage(InstanceMessage::uninstallerVerb, {"/Applications/Old.app"}));
    EXPECT_EQ(delegate->selected(), ToolCatalog::Uninstaller);
    // The uninstaller receives its paths through a different call from the other tools, so they
    // are recorded in uninstalled and not in added.
    EXPECT_EQ(spy(ToolCatalog::UninstallerScreen)->uninstalled, QStringList{"/Applications/Old.app"});

    delegate->handleInstanceMessage(InstanceMessage(InstanceMessage::shredderVerb, {"/home/u/secret.txt"}));
    // The shredder has no row in the list, so the current screen is checked in place of
    // selected().
    EXPECT_EQ(delegate->currentVC()->index(), ToolCatalog::ShredderScreen);
    EXPECT_EQ(spy(ToolCatalog::ShredderScreen)->added, QStringList{"/home/u/secret.txt"});
}

TEST_F(MenusTest, FinderServicesDoNothingWhileBusyOrWithoutAccess)
{
    launch(true);
    // First of two separate blocks: entering tools is barred while file access is still granted.
    delegate->setCanEnterModule(true);
    delegate->window()->hide();
    delegate->AddDirForOld({"/home/u/Movies"});
    delegate->addFileFromFinder({"/home/u/a"});
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_EQ(delegate->selected(), ToolCatalog::SystemJunk);
    // Start-up made the large-and-old screen; it got nothing.
    ASSERT_NE(spy(ToolCatalog::LargeAndOldScreen), nullptr);
    EXPECT_TRUE(spy(ToolCatalog::LargeAndOldScreen)->added.isEmpty());
    // A null spy means the shredder screen was never created, so the request was dropped before
    // any screen was chosen.
    EXPECT_EQ(spy(ToolCatalog::ShredderScreen), nullptr);

    // Lifts the first block, so that the missing file access set on the next line is the only
    // thing left to stop the request.
    delegate->setCanEnterModule(false);
    SettingModel::shareSettingModel().setSelectFile(false);
    delegate->UninstallAppWithService({"/Applications/A.app"});
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_EQ(spy(ToolCatalog::UninstallerScreen), nullptr);
}

// Sharing needs services the desktop lacks: the button stays hidden. The
// mail item behind it still writes the share text when triggered.
TEST_F(MenusTest, WithoutTheSharingServicesTheShareButtonStaysHidden)
{
    launch(true);
    MainMenu *menu = delegate->menu();
    delegate->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
    // isVisibleTo() tells whether the button itself is hidden, whatever the state of the window.
    // isVisible() alone would also be false if only the window were not showing.
    EXPECT_FALSE(menu->shareButton->isVisibleTo(delegate->window()));
    EXPECT_FALSE(menu->shareButton->isVisible());
    EXPECT_FALSE(menu->twitterItem->isVisible());
    EXPECT_FALSE(menu->facebookItem->isVisible());
    QList<QUrl> opened;
    // Stands in for the desktop's link handler and reports success, so no mail program opens and
    // the links can be read afterwards.
    Workspace::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // Sizes are shown in decimal units: 1500000 / 1000000 gives the "1.5 MB" in the link below,
    // where division by 1048576 would give about 1.4.
    delegate->addCleanTotle(1500000);
    menu->mailItem->trigger();
    menu->feedbackItem->trigger();
    Workspace::setOpener(nullptr);
    ASSERT_EQ(opened.size(), 2);
    // FullyEncoded keeps the %20 escapes; the default form of toString() would turn them back into
    // spaces and hide a wrongly encoded link.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), "mailto:?subject=Moravel&body=Moravel%20clean%201.5%20MB%20junk%20files%20for%20you");
    EXPECT_EQ(opened[1].scheme(), "mailto");
    EXPECT_TRUE(opened[1].toString().contains("subject=Moravel"));
}

TEST_F(MenusTest, HideOthersLeavesOnlyTheWindowInFront)
{
    launch(true);
    MainMenu *menu = delegate->menu();
    EXPECT_EQ(menu->hideOtherItem->text(), "Hide Others");
    delegate->window()->show();
    menu->item10->trigger();
    SettingsWindowController *settings = delegate->settingsWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isVisible());
    // The settings window has just opened and may hold the focus. The main window must be active
    // before the trigger, because the active window is the one expected to stay.
    QApplication::setActiveWindow(delegate->window());
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == delegate->window(); }, 5000));
    menu->hideOtherItem->trigger();
    EXPECT_TRUE(settings->isMinimized());
    EXPECT_FALSE(delegate->window()->isMinimized());
    // Brings back what the previous command minimised, so the two commands are checked as a pair.
    menu->showAllItem->trigger();
    EXPECT_FALSE(settings->isMinimized());
    settings->close();
}

// An "&" in a title is text: no item of any menu, in any language, gets a
// mnemonic from its title, and the titles read as the texts they show.
class MenuTitles : public ShellTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(MenuTitles, AnAmpersandShowsAsItselfAndMakesNoMnemonic)
{
    // Stored before launch, so the menus are built in this language from the start.
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    launch(true);
    MainMenu *menu = delegate->menu();
    // Gathers the titles of the menu bar and the items one level below it; the share menu is added
    // by name after the loop.
    QList<QAction *> all;
    for (QAction *top : menu->menuBar()->actions()) {
        all << top;
        if (top->menu())
            all << top->menu()->actions();
    }
    all << menu->shareMenu->actions();
    // Counts the titles that really show an ampersand, so that the English run cannot pass merely
    // because there was none to test.
    int withAmpersand = 0;
    for (QAction *action : std::as_const(all)) {
        if (action->isSeparator())
            continue;
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << action->text().toStdString();
        QString shown = action->text();
        // Undoes the escaping to get the text a person sees: "Large && Old" becomes "Large & Old"
        // and is counted.
        shown.replace("&&", "&");
        withAmpersand += shown.contains('&') ? 1 : 0;
    }
    // Only the English titles are required to contain an ampersand; a translation may do without
    // one.
    if (QString::fromLatin1(GetParam()) == "en") {
        EXPECT_EQ(menu->item5->text(), "Large && Old");
        EXPECT_GE(withAmpersand, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuTitles, ::testing::Values("en", "ja", "zh-Hans"));

// Feedback where nothing answers a mail link: the person is told so, in the
// interface language, with the address to write to; where mail answers,
// nothing shows.
class NoMailProgramMenus : public ShellTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(NoMailProgramMenus, FeedbackGivesTheAddressToWriteTo)
{
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    QList<QUrl> asked;
    // Captured by reference, so changing it later makes the same opener start to succeed.
    bool mailAnswers = false;
    // Installed before launch, so every link opened from start-up on is recorded here.
    Workspace::setOpener([&](const QUrl &url) {
        asked.append(url);
        return mailAnswers;
    });
    launch(true);
    // The real alert from here on, as the person sees it.
    AlertPanel::setResponder(nullptr);
    delegate->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->window()));
    delegate->menu()->feedbackItem->trigger();
    // The link must be tried before the alert appears; the alert is the answer to the opener's
    // false.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().scheme(), "mailto");
    NoMailAlert::expectAddressShown(QStringLiteral("feedback menu, %1").arg(GetParam()));

    mailAnswers = true;
    delegate->menu()->feedbackItem->trigger();
    // Removed before asked and mailAnswers go out of scope, since the lambda refers to both.
    Workspace::setOpener(nullptr);
    // The second link shows that the command ran again, so the absence of an alert below is due to
    // the opener's success and not to a dead menu item.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(ToolScreenTest::shownAlert(200), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, NoMailProgramMenus, ::testing::Values("en", "ja", "zh-Hans"));

TEST(MenuTextTest, EveryAmpersandIsDoubled)
{
    EXPECT_EQ(MenuText::label("Large & Old"), "Large && Old");
    // A pair already in the text is not taken as escaped: three ampersands become six, so the
    // label still shows all three.
    EXPECT_EQ(MenuText::label("A&&B&"), "A&&&&B&&");
    EXPECT_EQ(MenuText::label("Plain"), "Plain");
    // The result is "Save && &&Quit". With no single ampersand left, Q does not become a shortcut.
    EXPECT_TRUE(QKeySequence::mnemonic(MenuText::label("Save & &Quit")).isEmpty());
}

TEST_F(MenusTest, StartWritesTheDesktopEntryOfTheServices)
{
    launch(true);
    // The entry is looked for under the test's home folder, in the per-user place where desktops
    // search for applications.
    QFile entry(TestEnvironment::home() + "/.local/share/applications/moravel.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    // In a desktop entry %F stands for the list of selected files, so one start of the program
    // receives all of them after the service name.
    EXPECT_TRUE(text.contains("--service=AddDirForDuplicate %F"));
    // The entry must name the program that is running now, by its full path, or the desktop could
    // start another one or none.
    EXPECT_TRUE(text.contains(QCoreApplication::applicationFilePath().toUtf8()));
}

} // namespace
