/*
 * Checks the arithmetic behind the animated bars and spinners by feeding each result into the next
 * call, with no timer or window. A ProgressCreep moves current by speed on each tick until it
 * passes progress, and its return value tells whether it moved, finished, waits or has stopped.
 * The AnimationSteps functions hold no position of their own here: the test passes the old value
 * in and takes the new one out.
 */
#include <gtest/gtest.h>
#include <vector>

#include "public/AnimationSteps.h"
#include "public/ProgressCreep.h"

namespace {

// One run from a fresh creep: the speed and target stay fixed while the drawn fractions are
// compared tick by tick.
struct CreepCase
{
    const char *name;
    float speed;
    float target;
    std::vector<float> drawn; // the fraction after each tick that changes it
};

} // namespace

TEST(ProgressCreep, TickSequencesCreepToTheTargetAndStopAtOne)
{
    const CreepCase cases[] = {
        {"end of a clean", 0.3f, 1.0f, {0.3f, 0.6f, 0.9f, 1.0f}},
        {"target below a step", 0.2f, 0.5f, {0.2f, 0.4f, 0.6f}},
    };
    for (const CreepCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgressCreep creep;
        creep.speed = c.speed;
        creep.progress = c.target;
        for (float expected : c.drawn) {
            const ProgressCreep::Tick tick = creep.tick();
            EXPECT_TRUE(tick == ProgressCreep::Tick::Advanced || tick == ProgressCreep::Tick::Finished);
            // Repeated adding of 0.3f or 0.2f is not exact in binary, so the fractions are
            // compared with a tolerance.
            EXPECT_NEAR(creep.current, expected, 1e-5f);
        }
    }
}

// Three steps reach 0.9; the fourth would give 1.2, is cut to 1.0 and reports Finished once. Later
// ticks report Stop.
TEST(ProgressCreep, EndOfACleanFinishesOnTheFourthTickAndThenStops)
{
    ProgressCreep creep;
    creep.speed = 0.3f;
    creep.progress = 1.0f;
    EXPECT_EQ(creep.tick(), ProgressCreep::Tick::Advanced);
    EXPECT_EQ(creep.tick(), ProgressCreep::Tick::Advanced);
    EXPECT_EQ(creep.tick(), ProgressCreep::Tick::Advanced);
    EXPECT_EQ(creep.tick(), ProgressCreep::Tick::Finished);
    EXPECT_EQ(creep.current, 1.0f); // clamped exactly
    EXPECT_EQ(creep.tick(), ProgressCreep::Tick::Stop);
}

TEST(ProgressCreep, ABarAboveItsTargetWaitsUntilTheTargetMoves)
{
    ProgressCreep creep;
    creep.speed = 0.2f;
    creep.progress = 0.5f;
    for (int i = 0; i < 3; ++i)
        creep.tick();
    // The bar went 0.2, 0.4, 0.6 and now stands above 0.5. It neither falls back nor stops,
    // because the target may still rise.
    EXPECT_EQ(creep.tick(), ProgressCreep::Tick::Wait);
    EXPECT_EQ(creep.tick(), ProgressCreep::Tick::Wait);
    EXPECT_NEAR(creep.current, 0.6f, 1e-5f);

    // The work ends: target 1.0 at speed 0.1 runs the bar out.
    creep.progress = 1.0f;
    creep.speed = 0.1f;
    int ticks = 0;
    while (creep.tick() != ProgressCreep::Tick::Stop && ticks < 20)
        ++ticks;
    EXPECT_EQ(creep.current, 1.0f);
    // From 0.6 four steps of 0.1 reach the end; the looser bound leaves room for rounding. The
    // limit of 20 in the loop only keeps a failing run from hanging.
    EXPECT_LE(ticks, 6);
}

TEST(ProgressCreep, AScanTargetOfNinetyFivePassesItByOneStepAndReachesOne)
{
    // 0.9 is not above 0.95, so one more step is taken, which ends at 1.0.
    ProgressCreep creep;
    creep.speed = 0.1f;
    creep.progress = 0.95f;
    int ticks = 0;
    ProgressCreep::Tick last = ProgressCreep::Tick::Advanced;
    while ((last = creep.tick()) != ProgressCreep::Tick::Stop && ticks < 30) {
        EXPECT_NE(last, ProgressCreep::Tick::Wait);
        ++ticks;
    }
    EXPECT_EQ(creep.current, 1.0f);
    // Ten steps of 0.1 fill the bar, and one more is allowed in case the float sum ends just under
    // 1.0.
    EXPECT_LE(ticks, 11);
}

// Unlike tick, step answers only whether to draw again: it stays true while the bar rests above
// its target and turns false once the bar is at 1.0.
TEST(ProgressCreep, TheThreePartBarStepsWithoutEverStopping)
{
    ProgressCreep creep;
    creep.speed = 0.25f;
    creep.progress = 0.4f;
    EXPECT_TRUE(creep.step());
    EXPECT_TRUE(creep.step());
    EXPECT_FLOAT_EQ(creep.current, 0.5f);
    EXPECT_TRUE(creep.step()); // above the target: redrawn, not moved
    EXPECT_FLOAT_EQ(creep.current, 0.5f);
    creep.progress = 1.0f;
    creep.speed = 0.7f;
    EXPECT_TRUE(creep.step());
    // 0.5 + 0.7 would be 1.2, so step clamps to exactly 1.0 as tick does.
    EXPECT_EQ(creep.current, 1.0f);
    EXPECT_FALSE(creep.step());
}

TEST(AnimationSteps, SpinnerTurnsThreeDegreesAndWrapsAfter120Ticks)
{
    qint64 angle = 0;
    for (int tick = 1; tick <= 119; ++tick) {
        angle = AnimationSteps::nextSpinnerAngle(angle);
        ASSERT_EQ(angle, -3 * tick);
    }
    EXPECT_EQ(angle, -357);
    // The 120th turn would be -360, a full circle, and comes back as 0, so the angle stays between
    // -357 and 0.
    EXPECT_EQ(AnimationSteps::nextSpinnerAngle(angle), 0);
}

TEST(AnimationSteps, WaitFramesCycleThroughFour)
{
    const qint64 expected[] = {3, 0, 1, 2, 3, 0};
    qint64 frame = 2;
    for (qint64 e : expected) {
        frame = AnimationSteps::nextWaitFrame(frame);
        EXPECT_EQ(frame, e);
    }
}

TEST(AnimationSteps, TextureSlidesTwoPointsAndJumpsBackEvery22Steps)
{
    float x = 0;
    for (int step = 1; step <= 22; ++step)
        x = AnimationSteps::nextTexturePosition(x);
    EXPECT_FLOAT_EQ(x, -44.0f);
    // Step 22 still returns -44; the next call jumps back and moves on in one go, giving -2 as
    // from a start at 0.
    EXPECT_FLOAT_EQ(AnimationSteps::nextTexturePosition(x), -2.0f);
}

// A tiny positive share is widened: 0.001 of 200 is 0.2 and becomes 4. Zero and negative shares
// stay at 0, and other widths are truncated, so 0.999 of 100 gives 99.
TEST(AnimationSteps, ShareBarIsNeverNarrowerThanFourPoints)
{
    struct
    {
        float share;
        int width;
        int expected;
    } cases[] = {{0.001f, 200, 4}, {0.0f, 200, 0}, {-0.2f, 200, 0}, {0.5f, 200, 100}, {0.999f, 100, 99}, {1.0f, 37, 37}};
    for (const auto &c : cases)
        EXPECT_EQ(AnimationSteps::shareBarWidth(c.share, c.width), c.expected) << c.share << " of " << c.width;
}

TEST(AnimationSteps, CentreWidthIsTruncatedBetweenTheCaps)
{
    // The two caps take 12 of the 112, leaving 100 to be shared out: 0.5 gives 50 and 0.33 gives
    // 33.
    EXPECT_EQ(AnimationSteps::centreWidth(0.5f, 112, 6, 6), 50);
    EXPECT_EQ(AnimationSteps::centreWidth(0.33f, 112, 6, 6), 33);
    EXPECT_EQ(AnimationSteps::centreWidth(0.0f, 112, 6, 6), 0);
}
