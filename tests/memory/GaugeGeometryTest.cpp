/*
 * Checks the arithmetic behind the memory gauges without drawing anything: pie slices and their
 * animation, the segmented bar, the graph lines and the moving strip. The functions take plain
 * numbers and return angles, rectangles, lines or offsets, so expected values can be worked out by
 * hand. The animation differs in that pieAnimationStep() changes the caller's array in place and
 * returns false at the end, so it has to be called tick by tick with the same array.
 */
#include <gtest/gtest.h>

#include "memory/GaugeGeometry.h"

namespace {

MemoryData reading(double wired, double active, double inactive, double compressed)
{
    MemoryData data;
    data.setWired(wired);
    data.setActive(active);
    data.setInactive(inactive);
    data.setCompressed(compressed);
    data.setFree(12345); // never part of the bar
    return data;
}

// Ticks until the step reports the end; -1 when it never does.
int ticksToEnd(float drawData[2], const QList<float> &target, const QList<float> &old)
{
    // At a thousandth a tick the way from 0 to 1 takes about 1000 ticks, so this bound is reached
    // only by a step that does not settle.
    for (int tick = 1; tick < 10000; ++tick) {
        if (!GaugeGeometry::pieAnimationStep(drawData, target, old))
            return tick;
    }
    return -1;
}

} // namespace

// Two gaps of one degree leave 358 for the slices. A quarter is 89.5 degrees, from -124 to -213.5;
// the second runs from -214.5 to -483, one degree short of the full turn at -484.
TEST(GaugeGeometry, PieSlicesRunClockwiseFromMinus124WithAOneDegreeGap)
{
    const auto slices = GaugeGeometry::pieSlices(0.25f, 0.75f);
    ASSERT_EQ(slices.size(), 2);
    EXPECT_FLOAT_EQ(slices[0].startDegrees, -124.0f);
    EXPECT_FLOAT_EQ(slices[0].endDegrees, -124.0f - 0.25f * 358.0f);
    EXPECT_FLOAT_EQ(slices[1].startDegrees, slices[0].endDegrees - 1.0f);
    EXPECT_FLOAT_EQ(slices[1].startDegrees - slices[1].endDegrees, 0.75f * 358.0f);
    EXPECT_EQ(slices[0].colorIndex, 0);
    EXPECT_EQ(slices[1].colorIndex, 1);
}

TEST(GaugeGeometry, PieAnimationMovesOneThousandthATickAndStopsOnTarget)
{
    const struct
    {
        const char *name;
        QList<float> old;
        QList<float> target;
        int ticks; // including the tick that finds nothing left to do
    } cases[] = {
        {"one rises, one falls", {0.3f, 0.7f}, {0.5f, 0.5f}, 201},
        {"same fractions", {0.4f, 0.6f}, {0.4f, 0.6f}, 1},
        {"both rise, one after the other", {0.1f, 0.1f}, {0.2f, 0.15f}, 151},
        {"a step that would pass the target takes it", {0.5f, 0.5f}, {0.5005f, 0.4995f}, 2},
    };
    for (const auto &c : cases) {
        float drawData[2] = {c.old[0], c.old[1]};
        // Adding 0.001 again and again as a float gathers rounding errors, so the count may be off
        // by a tick or two. The end values are compared exactly, because the last move has to land
        // on the target itself.
        EXPECT_NEAR(ticksToEnd(drawData, c.target, c.old), c.ticks, 2) << c.name;
        EXPECT_EQ(drawData[0], c.target[0]) << c.name;
        EXPECT_EQ(drawData[1], c.target[1]) << c.name;
    }
}

TEST(GaugeGeometry, PieAnimationFirstTickStepsBothWays)
{
    float drawData[2] = {0.3f, 0.7f};
    ASSERT_TRUE(GaugeGeometry::pieAnimationStep(drawData, {0.5f, 0.5f}, {0.3f, 0.7f}));
    EXPECT_FLOAT_EQ(drawData[0], 0.301f);
    EXPECT_FLOAT_EQ(drawData[1], 0.699f);
}

// Segments come in the order wired, active, inactive, compressed, with 5 points between them. Each
// starts where the one before ends plus the gap: 10 + 195 + 5 = 210, then 210 + 120 + 5 = 335.
// Width and height lose their fractions first.
TEST(GaugeGeometry, BarGivesWiredAtLeastFivePointsFromActive)
{
    // 415 points wide: 400 for the segments. Wired 1 %: 4 points, drawn 5.
    const auto segments = GaugeGeometry::memoryBarSegments(reading(1, 49, 30, 20), 415.6, 20.7);
    ASSERT_EQ(segments.size(), 4);
    EXPECT_EQ(segments[0], QRectF(0, 0, 5, 20));
    EXPECT_EQ(segments[1], QRectF(10, 0, 195, 20)); // 196 less the point wired took
    EXPECT_EQ(segments[2], QRectF(210, 0, 120, 20));
    EXPECT_EQ(segments[3], QRectF(335, 0, 80, 20));
}

TEST(GaugeGeometry, BarWidthsAreCutToWholePoints)
{
    const auto segments = GaugeGeometry::memoryBarSegments(reading(1, 1, 1, 0), 115, 10);
    ASSERT_EQ(segments.size(), 4);
    // Positions add up the cut widths, so the spare point is not shared out. An empty compressed
    // part still has its entry, which keeps the indexes fixed.
    EXPECT_EQ(segments[0].width(), 33); // 100 / 3 cut
    EXPECT_EQ(segments[1].x(), 38);
    EXPECT_EQ(segments[2].x(), 38 + 33 + 5);
    EXPECT_EQ(segments[3].width(), 0);
}

TEST(GaugeGeometry, BarWithATotalOfZeroDrawsNothing)
{
    EXPECT_TRUE(GaugeGeometry::memoryBarSegments(reading(0, 0, 0, 0), 415, 20).isEmpty());
}

// Wired is raised from 0 to 5, but active has no points to give and stays at 0. Inactive then
// starts at 5 + 5 + 0 + 5 = 15.
TEST(GaugeGeometry, BarNeverGivesActiveANegativeWidth)
{
    const auto segments = GaugeGeometry::memoryBarSegments(reading(0, 0, 1, 0), 415, 20);
    ASSERT_EQ(segments.size(), 4);
    EXPECT_EQ(segments[0].width(), 5);
    EXPECT_EQ(segments[1].width(), 0);
    EXPECT_EQ(segments[2], QRectF(15, 0, 400, 20));
}

TEST(GaugeGeometry, GraphLineTops)
{
    const QList<double> values = {0, 50, 100, 250};
    // The expected ends fit 1 + 40 * value / 100, held to the height of 40: 50 gives 21, and 100
    // would give 41. Lines stand 4 apart, or 3 on a retina screen.
    const auto lines = GaugeGeometry::dataViewLines(values, 100, 40, 2, false);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QLineF(2, 0, 2, 1)); // nothing is one point high
    EXPECT_EQ(lines[1], QLineF(6, 0, 6, 21));
    EXPECT_EQ(lines[2], QLineF(10, 0, 10, 40)); // at max: the full height
    EXPECT_EQ(lines[3], QLineF(14, 0, 14, 40)); // above max: still the full height
    const auto retina = GaugeGeometry::dataViewLines(values, 100, 40, 2, true);
    EXPECT_EQ(retina[1].x1(), 5);
    EXPECT_EQ(retina[3].x1(), 11);
    EXPECT_TRUE(GaugeGeometry::dataViewLines({}, 100, 40, 2, false).isEmpty());
}

TEST(GaugeGeometry, StripOffsetsRunToOneHundredNinetyAndStartOver)
{
    long x = 0;
    QList<long> seen = {x};
    // Twenty steps from 0 pass through 190 and come back to 0.
    for (int i = 0; i < 20; ++i)
        seen << (x = GaugeGeometry::nextStripOffset(x));
    QList<long> expected;
    for (long v = 0; v <= 190; v += 10)
        expected << v;
    expected << 0;
    EXPECT_EQ(seen, expected);
}

TEST(GaugeGeometry, RetinaMeansAPixelRatioAbove1Point9)
{
    EXPECT_FALSE(GaugeGeometry::isRetina(1.0));
    // The limit itself does not count as retina.
    EXPECT_FALSE(GaugeGeometry::isRetina(1.9));
    EXPECT_TRUE(GaugeGeometry::isRetina(2.0));
    EXPECT_DOUBLE_EQ(GaugeGeometry::ringSweepDegrees(0.25f), 90.0);
}
