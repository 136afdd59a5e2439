#include <QTest>

#include "ShellFixture.h"
#include "platform/UserDefaults.h"
#include "vc/JoStatusItemPopup.h"
#include "vc/window/MainWindow.h"
#include "vc/window/WindowButton.h"

TEST_F(ShellTest, QuittingWithNothingToKeepRunningTerminates)
{
    launch(true);
    EXPECT_TRUE(delegate->requestQuit());
    EXPECT_EQ(terminations, 1);
}

TEST_F(ShellTest, TheMenuBarHelperKeepsMoravelInTheStatusBar)
{
    UserDefaults::standard().setBool("launchAssistant", false); // stored NO: helper on
    launch(true);
    EXPECT_FALSE(delegate->requestQuit());
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_TRUE(delegate->noMainWindow());
    ASSERT_NE(delegate->statusItemPopup(), nullptr);
    EXPECT_TRUE(delegate->statusItemPopup()->isInStatusBar());

    // Reopening brings the window back; a second quit from the menu hides again.
    EXPECT_TRUE(delegate->applicationShouldHandleReopen());
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_FALSE(delegate->noMainWindow());

    // While hidden, any request that is not the popup's Quit ends the process.
    delegate->requestQuit();
    EXPECT_EQ(terminations, 0);
    delegate->requestQuit();
    EXPECT_EQ(terminations, 1);
}

TEST_F(ShellTest, ThePopupQuitEndsMoravelUnlessTheTrashWatcherIsOn)
{
    UserDefaults::standard().setBool("launchAssistant", false);
    launch(true);
    delegate->quitMenu();
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(delegate->hasMenu());
    EXPECT_EQ(delegate->statusItemPopup(), nullptr);
}

TEST_F(ShellTest, TheTrashWatcherKeepsMoravelRunningWithoutStatusItem)
{
    UserDefaults::standard().setBool("supportOlderVersion", true);
    UserDefaults::standard().setBool("Kestrune", true);
    launch(true);
    EXPECT_FALSE(delegate->requestQuit());
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_FALSE(delegate->hasMenu());

    // With the helper off, the Dock reopen gives the window back without the item.
    delegate->openMainWindow();
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_FALSE(delegate->hasMenu());

    // The popup's Quit with the watcher on hides as well.
    UserDefaults::standard().setBool("launchAssistant", false);
    delegate->openMainWindow();
    EXPECT_TRUE(delegate->hasMenu());
    delegate->quitMenu();
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_TRUE(delegate->noMainWindow());
}

TEST_F(ShellTest, ClosingTheWindowWithoutATrayIconAsksTheQuitPolicy)
{
    launch(true);
    // Offscreen there is no tray: the closed window could not come back.
    QTest::mouseClick(delegate->window()->windowButtons().at(0), Qt::LeftButton);
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_EQ(terminations, 1);
}
