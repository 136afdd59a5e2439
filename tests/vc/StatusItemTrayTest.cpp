/*
 * Checks when a status item gets its tray icon: at once if a tray is there, later if one turns up,
 * and not after the item was taken out. The fixture's flag answers the tray probe and a
 * hand-driven clock replaces real waiting, so each test decides when a tray appears and when the
 * item looks again.
 */
#include <QSystemTrayIcon>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/SystemTrayHost.h"
#include "support/ManualClock.h"
#include "vc/JoStatusItemPopup.h"

namespace {

// The offscreen platform has no tray; the probe stands for a tray host.
class StatusItemTrayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SystemTrayHost::setProbe([this] { return trayUp; });
    }
    // The probe captures the fixture, so it must not stay set after the test ends.
    void TearDown() override { SystemTrayHost::setProbe(nullptr); }

    bool trayUp = false;
    ManualClock clock;
};

TEST_F(StatusItemTrayTest, AnIconAskedForWithoutATrayDocksWhenATrayHostComes)
{
    JoStatusItemPopup item(new QWidget, "s-icon", "s-icon-click", nullptr, clock);
    item.setReadout("1.2 K/s", "0.3 K/s", "781.3 MB", 0.5f);
    clock.advance(10000);
    EXPECT_EQ(item.trayIcon(), nullptr);

    trayUp = true;
    // One second of clock time is enough for the item to notice the tray.
    clock.advance(1000);
    ASSERT_NE(item.trayIcon(), nullptr);
    EXPECT_TRUE(item.trayIcon()->isVisible());
    // The readout given before the tray came is what the icon shows.
    EXPECT_FALSE(item.trayIcon()->icon().isNull());
    EXPECT_TRUE(item.trayIcon()->toolTip().contains("781.3 MB"));
    // Docked once: the looking stops.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(StatusItemTrayTest, AnItemTakenOutOfTheStatusBarStopsLooking)
{
    JoStatusItemPopup item(new QWidget, "s-icon", "s-icon-click", nullptr, clock);
    item.removeMenu();
    // The clock has not moved since removeMenu, so the pending look was cancelled, not used up.
    EXPECT_EQ(clock.pendingCount(), 0);
    trayUp = true;
    clock.advance(5000);
    EXPECT_EQ(item.trayIcon(), nullptr);
}

TEST_F(StatusItemTrayTest, WithATrayAtTheStartTheIconIsThereAtOnce)
{
    // Set before the item is built, because no clock step follows to let it look again.
    trayUp = true;
    JoStatusItemPopup item(new QWidget, "s-icon", "s-icon-click", nullptr, clock);
    ASSERT_NE(item.trayIcon(), nullptr);
    EXPECT_TRUE(item.trayIcon()->isVisible());
    EXPECT_EQ(clock.pendingCount(), 0);
}

} // namespace
