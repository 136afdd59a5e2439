/*
 * Checks the lookup tables that tie a tool's id to its name, icon, usage counter and screen
 * number, and the way back from a screen to a tool or list row. Ids and screen numbers are
 * separate series, and some tools have a screen but no row. Unknown ids get fallback values
 * instead of an error, so the tests fix those as well.
 */
#include <gtest/gtest.h>

#include "shell/ToolCatalog.h"

TEST(ToolCatalog, ListRowsHaveNamesIconsCountersAndTheirOwnScreenNumbers)
{
    // Id and screen rarely agree: Duplicates is id 2 on screen 4, while screen 2 belongs to
    // Privacy. Passing one for the other silently picks a different tool.
    const struct
    {
        int id;
        const char *name;
        const char *selectedIcon;
        const char *counter;
        int screen;
    } rows[] = {
        {0, "System Junks", "leftbutton-sys-click", "enter_system", 0},
        {1, "Privacy", "leftbutton-broswer-click", "enter_privacy", 2},
        {2, "Duplicates", "leftbutton-duplicate-click", "enter_duplicate", 4},
        {3, "Large & Old", "leftbutton-old-click", "enter_oldfile", 3},
        {4, "Startup", "leftbutton-startup-click", "enter_startup", 6},
        {5, "Uninstaller", "leftbutton-uninstall-click", "enter_uninstaller", 8},
        {6, "Photo Cleaner", "similarclean_click", "enter_sweep", 7},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(ToolCatalog::nameKey(row.id), row.name);
        EXPECT_EQ(ToolCatalog::imageName(row.id, true), row.selectedIcon);
        EXPECT_EQ(ToolCatalog::userBehavior(row.id), row.counter);
        EXPECT_EQ(ToolCatalog::screenNumber(row.id), row.screen);
        EXPECT_EQ(ToolCatalog::rowForScreen(row.screen), row.id);
        EXPECT_EQ(ToolCatalog::toolForScreen(row.screen), row.id);
    }
}

TEST(ToolCatalog, ToolsWithoutARowAndUnknownIds)
{
    // Reached from menus only: a screen, no row and no counter.
    EXPECT_EQ(ToolCatalog::screenNumber(100), 1);
    EXPECT_EQ(ToolCatalog::screenNumber(500), 5);
    EXPECT_EQ(ToolCatalog::screenNumber(900), 9);
    // Ids 11 and 6 share screen 7, and the way back from that screen gives 6, so an id does not
    // always survive the round trip.
    EXPECT_EQ(ToolCatalog::screenNumber(11), ToolCatalog::screenNumber(6));
    EXPECT_EQ(ToolCatalog::userBehavior(11), "");
    EXPECT_EQ(ToolCatalog::nameKey(900), "Eraser");
    EXPECT_EQ(ToolCatalog::rowForScreen(1), -1);
    EXPECT_EQ(ToolCatalog::rowForScreen(9), -1);

    // The extensions screen (1000) has no name or icon of its own; id 10 has both but no screen.
    EXPECT_EQ(ToolCatalog::screenNumber(1000), 10);
    // The fallback name equals that of id 0, so a name alone does not show whether an id is known.
    EXPECT_EQ(ToolCatalog::nameKey(1000), "System Junks");
    EXPECT_EQ(ToolCatalog::imageName(1000, true), "leftbutton-home-normal");
    EXPECT_EQ(ToolCatalog::screenNumber(10), -1);
    // The two directions differ here: id 1000 leads to screen 10, but screen 10 leads back to id
    // 10, which holds the name and icon.
    EXPECT_EQ(ToolCatalog::toolForScreen(10), 10);
    EXPECT_EQ(ToolCatalog::toolForScreen(1), 100);
    EXPECT_EQ(ToolCatalog::toolForScreen(12), -1);
    // The alias finder has a screen of its own that no row shows.
    EXPECT_EQ(ToolCatalog::screenNumber(700), 11);
    EXPECT_EQ(ToolCatalog::toolForScreen(11), 700);
    EXPECT_EQ(ToolCatalog::rowForScreen(11), -1);
    EXPECT_EQ(ToolCatalog::nameKey(700), "Alias Finder");
    EXPECT_EQ(ToolCatalog::nameKey(10), "Extensions");

    // The one-click page's clean is named in the record of work, by no list row.
    EXPECT_EQ(ToolCatalog::screenTitleKey(ToolCatalog::OneClickScreen), "One-Click Scan");
    EXPECT_EQ(ToolCatalog::rowForScreen(ToolCatalog::OneClickScreen), -1);

    EXPECT_EQ(ToolCatalog::screenNumber(7), -1);
    EXPECT_EQ(ToolCatalog::nameKey(42), "System Junks");
    // The fallback icon is the same whether or not the selected one is asked for.
    EXPECT_EQ(ToolCatalog::imageName(42, false), "leftbutton-home-normal");
    EXPECT_EQ(ToolCatalog::userBehavior(42), "");
}

TEST(ToolCatalog, PrivacyAndStartupReportCountsNotBytes)
{
    // Walks every number up to and including SecurityScreen, so a screen in that range that starts
    // to report counts must be added to the condition below.
    for (int screen = 0; screen <= ToolCatalog::SecurityScreen; ++screen) {
        SCOPED_TRACE(screen);
        const bool counts = screen == ToolCatalog::PrivacyScreen || screen == ToolCatalog::StartupScreen;
        EXPECT_EQ(ToolCatalog::reportsBytes(screen), !counts);
    }
}
