#include <QSystemTrayIcon>
#include <QTest>

#include "ShellFixture.h"
#include "platform/UserDefaults.h"
#include "platform/ui/SystemTrayHost.h"
#include "vc/JoStatusItemPopup.h"
#include "vc/window/MainMenu.h"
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
    SystemTrayHost::setProbe([] { return true; });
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

namespace {

enum class Ask { MenuQuit, CloseButton };

struct NoTrayCase
{
    const char *name;
    bool helperOn;
    bool trayAtLaunch; // a tray host ran at the start and has gone since
    Ask ask;
};

class QuitWithoutTrayTest : public ShellTest, public ::testing::WithParamInterface<NoTrayCase>
{
};

} // namespace

// Nothing could bring a hidden window back without a tray: Quit quits and the
// close button ends Moravel, the helper on or off.
TEST_P(QuitWithoutTrayTest, LeavesNoProcessWithNothingToClick)
{
    const NoTrayCase &c = GetParam();
    bool trayUp = c.trayAtLaunch;
    SystemTrayHost::setProbe([&trayUp] { return trayUp; });
    if (c.helperOn)
        UserDefaults::standard().setBool("launchAssistant", false);
    launch(true);
    ASSERT_NE(delegate->statusItemPopup(), nullptr);
    EXPECT_EQ(delegate->statusItemPopup()->trayIcon() != nullptr, c.trayAtLaunch);
    trayUp = false;

    if (c.ask == Ask::MenuQuit)
        delegate->menu()->quitItem->trigger();
    else
        QTest::mouseClick(delegate->window()->windowButtons().at(0), Qt::LeftButton);
    EXPECT_EQ(terminations, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitWithoutTrayTest,
    ::testing::Values(NoTrayCase{"HelperOnNoTrayAtStartQuit", true, false, Ask::MenuQuit},
        NoTrayCase{"HelperOnNoTrayAtStartClose", true, false, Ask::CloseButton},
        NoTrayCase{"HelperOnTrayGoneQuit", true, true, Ask::MenuQuit}, NoTrayCase{"HelperOnTrayGoneClose", true, true, Ask::CloseButton},
        NoTrayCase{"HelperOffTrayGoneClose", false, true, Ask::CloseButton}),
    [](const ::testing::TestParamInfo<NoTrayCase> &info) { return std::string(info.param.name); });

TEST_F(ShellTest, WithATrayTheCloseButtonLeavesTheIconToBringTheWindowBack)
{
    SystemTrayHost::setProbe([] { return true; });
    launch(true);
    QTest::mouseClick(delegate->window()->windowButtons().at(0), Qt::LeftButton);
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_EQ(terminations, 0);
    ASSERT_NE(delegate->statusItemPopup(), nullptr);
    EXPECT_NE(delegate->statusItemPopup()->trayIcon(), nullptr);
}

// The helper on and no tray at the start: the icon docks once a tray host
// comes, and from then on Quit leaves Moravel in the tray.
TEST_F(ShellTest, ATrayHostThatComesLaterGetsTheIcon)
{
    bool trayUp = false;
    SystemTrayHost::setProbe([&trayUp] { return trayUp; });
    UserDefaults::standard().setBool("launchAssistant", false);
    launch(true);
    JoStatusItemPopup *item = delegate->statusItemPopup();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->trayIcon(), nullptr);

    trayUp = true;
    // A hang guard only: the item looks for a tray every second.
    ASSERT_TRUE(QTest::qWaitFor([item] { return item->trayIcon() != nullptr; }, 10000));
    EXPECT_TRUE(item->trayIcon()->isVisible());
    delegate->menu()->quitItem->trigger();
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(delegate->window()->isVisible());
    EXPECT_EQ(delegate->statusItemPopup(), item);
}
