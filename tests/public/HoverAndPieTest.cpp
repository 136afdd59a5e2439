#include <gtest/gtest.h>

#include "public/HoverTracker.h"
#include "public/OverlayFade.h"
#include "public/PieSectors.h"
#include "public/SoundPlayer.h"

TEST(HoverTracker, OneCrossingGivesOneEnterAndOneExitHoweverOftenReinstalled)
{
    HoverTracker hover;
    hover.install();
    // Resized and scrolled before the mouse comes: each reinstalls the region.
    for (int i = 0; i < 5; ++i) {
        hover.remove();
        hover.install();
    }
    EXPECT_TRUE(hover.enter());
    EXPECT_FALSE(hover.enter()); // a second report of the same crossing
    // Reinstalled while the mouse is inside: no second enter.
    hover.remove();
    hover.install();
    EXPECT_FALSE(hover.enter());
    EXPECT_TRUE(hover.leave());
    EXPECT_FALSE(hover.leave());
}

TEST(HoverTracker, WithoutARegionNothingIsReported)
{
    HoverTracker hover;
    EXPECT_FALSE(hover.enter());
    EXPECT_FALSE(hover.leave());
    hover.install();
    EXPECT_TRUE(hover.enter());
    hover.remove(); // removed while inside: the exit is not reported
    EXPECT_FALSE(hover.leave());
    hover.install();
    EXPECT_TRUE(hover.enter());
    EXPECT_TRUE(hover.leave());
}

TEST(PieSectors, OneShareIsAFullDiscWithoutGap)
{
    const auto sectors = PieSectors::compute({1.0f});
    ASSERT_EQ(sectors.size(), 1);
    EXPECT_FLOAT_EQ(sectors[0].startDegrees, -124.0f);
    EXPECT_FLOAT_EQ(sectors[0].startDegrees - sectors[0].endDegrees, 360.0f);
    EXPECT_EQ(sectors[0].colorIndex, 0);
}

TEST(PieSectors, TwoSharesShare358DegreesWithOneDegreeGaps)
{
    const auto sectors = PieSectors::compute({0.75f, 0.25f});
    ASSERT_EQ(sectors.size(), 2);
    EXPECT_FLOAT_EQ(sectors[0].startDegrees - sectors[0].endDegrees, 268.5f);
    EXPECT_FLOAT_EQ(sectors[1].startDegrees - sectors[1].endDegrees, 89.5f);
    EXPECT_FLOAT_EQ(sectors[0].endDegrees - sectors[1].startDegrees, 1.0f);
    // The second gap closes the circle back at the start.
    EXPECT_FLOAT_EQ(sectors[1].endDegrees - 1.0f, -124.0f - 360.0f);
}

TEST(PieSectors, SixthAndLaterSectorsReuseTheFifthColour)
{
    const auto sectors = PieSectors::compute({0.3f, 0.2f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
    ASSERT_EQ(sectors.size(), 7);
    const int expected[] = {0, 1, 2, 3, 4, 4, 4};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sectors[i].colorIndex, expected[i]) << i;
    EXPECT_TRUE(PieSectors::compute({}).isEmpty());
}

TEST(PieSectors, SharesBelowOneLeaveTheRestEmpty)
{
    const auto sectors = PieSectors::compute({0.25f, 0.25f});
    const float drawn = (sectors[0].startDegrees - sectors[0].endDegrees) + (sectors[1].startDegrees - sectors[1].endDegrees);
    EXPECT_FLOAT_EQ(drawn, 179.0f);
}

TEST(OverlayFade, ShowsOnScrollAndFadesOneSecondAfterTheLastMovement)
{
    OverlayFade fade;
    EXPECT_EQ(fade.opacity(0), 0.0);
    fade.scrolled(1000);
    EXPECT_NEAR(fade.opacity(1125), 0.5, 1e-9); // fading in
    EXPECT_EQ(fade.opacity(1250), 1.0);
    EXPECT_EQ(fade.opacity(1999), 1.0);
    EXPECT_NEAR(fade.opacity(2150), 0.5, 1e-9); // fade-out over 0.3 s
    EXPECT_EQ(fade.opacity(2300), 0.0);
    EXPECT_FALSE(fade.changing(2300));
}

TEST(OverlayFade, ScrollingDuringTheWaitRestartsIt)
{
    OverlayFade fade;
    fade.scrolled(0);
    fade.scrolled(600);
    EXPECT_EQ(fade.opacity(1400), 1.0);
    EXPECT_EQ(fade.fadeOutStart(), 1600);
    EXPECT_NEAR(fade.opacity(1750), 0.5, 1e-9);
    // Scrolling while it fades brings it back from where it was.
    fade.scrolled(1750);
    EXPECT_NEAR(fade.opacity(1750), 0.5, 1e-9);
    EXPECT_EQ(fade.opacity(2000), 1.0);
}

// Sounds are silent by design; what can be shown is that every hook returns.
TEST(SoundPlayer, TheInstanceIsSharedAndEveryHookReturns)
{
    SoundPlayer &player = SoundPlayer::player();
    EXPECT_EQ(&player, &SoundPlayer::player());
    player.playRemoveSound();
    player.playLittleButtonSound();
    player.playClikSelectSound();
    player.playLeftSelectSound();
    player.playListSelectSound();
}
