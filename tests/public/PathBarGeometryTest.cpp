/*
 * Checks the arithmetic of a path bar: cutting a path into components, setting them side by side,
 * scrolling a text wider than the bar and fading its hidden ends. No state is kept between calls;
 * the caller carries it, as the scrolling test does when it feeds the x from initialX through a
 * chain of scrolledX calls. That x is where the text starts in the bar, negative once its start is
 * hidden, while fadeMode and fadeMask take the hidden width as a positive offset.
 */
#include "public/PathBarGeometry.h"

#include <gtest/gtest.h>

using G = PathBarGeometry;

TEST(PathBarGeometry, SplitsAPathIntoSlashedComponents)
{
    // Components keep their leading slash, so joining them gives the path back; the root has no
    // name and so no component.
    EXPECT_EQ(G::components("/Users/x/Library"), (QStringList{"/Users", "/x", "/Library"}));
    EXPECT_TRUE(G::components("/").isEmpty());
    EXPECT_EQ(G::components("/a"), QStringList{"/a"});
}

TEST(PathBarGeometry, HighlightCoversTheComponentNameWithoutItsSlash)
{
    const QStringList coms = G::components("/Users/x/Library");
    const QString text = "/Users/x/Library";
    struct Case
    {
        int k;
        int start;
        int length;
        const char *name;
    } cases[] = {{0, 1, 5, "Users"}, {1, 7, 1, "x"}, {2, 9, 7, "Library"}};
    for (const Case &c : cases) {
        // The start is the length of the components before k plus one for the slash: for k = 1, 6
        // + 1 = 7, and "/x" leaves a length of 1.
        const auto [start, length] = G::highlightRange(coms, c.k);
        EXPECT_EQ(start, c.start) << c.k;
        EXPECT_EQ(length, c.length) << c.k;
        EXPECT_EQ(text.mid(start, length), QString(c.name));
    }
    // With three components the last index is 2, so 3 and -1 both give the empty range.
    EXPECT_EQ(G::highlightRange(coms, 3), std::make_pair(0, 0));
    EXPECT_EQ(G::highlightRange(coms, -1), std::make_pair(0, 0));
}

TEST(PathBarGeometry, PrefixEndsAtTheChosenComponent)
{
    const QStringList coms = G::components("/Users/x/Library");
    EXPECT_EQ(G::prefix(coms, 0), "/Users");
    EXPECT_EQ(G::prefix(coms, 1), "/Users/x");
    EXPECT_EQ(G::prefix(coms, 2), "/Users/x/Library");
}

TEST(PathBarGeometry, ComponentsSitSideBySide)
{
    const QList<int> widths{40, 12, 50};
    EXPECT_EQ(G::offsets(widths), (QList<int>{0, 40, 52}));
    EXPECT_EQ(G::componentAt(widths, 0), 0);
    EXPECT_EQ(G::componentAt(widths, 39.9), 0);
    // A component owns its left edge but not its right one: 40 is already the second, and 102, the
    // sum of the widths, is past the last.
    EXPECT_EQ(G::componentAt(widths, 40), 1);
    EXPECT_EQ(G::componentAt(widths, 101), 2);
    EXPECT_EQ(G::componentAt(widths, 102), -1);
    EXPECT_EQ(G::componentAt(widths, -1), -1);
}

TEST(PathBarGeometry, ShortPathIsCentredLongPathShowsItsMiddle)
{
    EXPECT_DOUBLE_EQ(G::initialX(300, 100), 100);
    // The bar's width loses its fraction first: (300 - 101) / 2 = 99.5, where 300.7 would give
    // 99.85.
    EXPECT_DOUBLE_EQ(G::initialX(300.7, 101), 99.5);
    EXPECT_DOUBLE_EQ(G::initialX(300, 500), -100);
}

TEST(PathBarGeometry, OnlyMovesBeyondFivePointsCount)
{
    // Exactly five points either way is still no move; beyond that the whole distance counts, not
    // just the part over five.
    EXPECT_FALSE(G::countedMove(100, 105).has_value());
    EXPECT_FALSE(G::countedMove(100, 95).has_value());
    EXPECT_FALSE(G::countedMove(100, 100).has_value());
    ASSERT_TRUE(G::countedMove(100, 106).has_value());
    EXPECT_DOUBLE_EQ(*G::countedMove(100, 106), 6);
    ASSERT_TRUE(G::countedMove(100, 94).has_value());
    EXPECT_DOUBLE_EQ(*G::countedMove(100, 94), -6);
}

TEST(PathBarGeometry, ScrollingMovesTheTextAgainstThePointerAndStopsAtTheEnds)
{
    // A 500-pt path in a 300-pt bar, first showing its middle.
    const double w = 500, W = 300;
    double x = G::initialX(W, w);
    ASSERT_DOUBLE_EQ(x, -100);

    // A 6-pt move to the right scrolls the text 7.2 pt to the left.
    x = G::scrolledX(x, w, W, 6);
    EXPECT_DOUBLE_EQ(x, -107.2);

    // Far to the right: the end of the path stops at the bar's right edge.
    x = G::scrolledX(x, w, W, 200);
    // -107.2 - 1.2 * 200 would be -347.2, so the limit 300 - 500 = -200 holds.
    EXPECT_DOUBLE_EQ(x, W - w);
    EXPECT_DOUBLE_EQ(G::scrolledX(x, w, W, 50), W - w);

    // Back to the left: the start stops at the bar's left edge.
    x = G::scrolledX(x, w, W, -10);
    // -200 + 1.2 * 10 = -188; the next move would reach 292 and is held at 0.
    EXPECT_DOUBLE_EQ(x, -188);
    x = G::scrolledX(x, w, W, -400);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(G::scrolledX(x, w, W, -20), 0);

    // A path that fits never scrolls.
    EXPECT_DOUBLE_EQ(G::scrolledX(100, 100, W, 30), 100);
    EXPECT_DOUBLE_EQ(G::scrolledX(100, 100, W, -30), 100);
}

TEST(PathBarGeometry, FadeModeFollowsWhichEndsAreHidden)
{
    struct Case
    {
        double offset, text, bar;
        G::FadeMode mode;
    } cases[] = {
        {0, 200, 300, G::FadeNone}, // fits
        {0, 300, 300, G::FadeNone}, // exactly fits
        {0, 500, 300, G::FadeRight}, // start in view
        {100, 500, 300, G::FadeBoth}, // middle
        {200, 500, 300, G::FadeLeft}, // end reaches the right edge
        {250, 500, 300, G::FadeLeft},
    };
    for (const Case &c : cases)
        EXPECT_EQ(G::fadeMode(c.offset, c.text, c.bar), c.mode) << c.offset << " " << c.text << " " << c.bar;
}

TEST(PathBarGeometry, FadeMaskPaintsThirtyPointEdges)
{
    using Span = G::Span;
    // Spans are in the text's coordinates and start at the offset: 30 + 240 + 30 fills the 300 of
    // the bar, and the right edge starts at 100 + 300 - 30 = 370.
    G::FadeMask both = G::fadeMask(G::FadeBoth, 100, 300);
    EXPECT_EQ(both.left, (Span{100, 30}));
    EXPECT_EQ(both.middle, (Span{130, 240}));
    EXPECT_EQ(both.right, (Span{370, 30}));

    G::FadeMask right = G::fadeMask(G::FadeRight, 0, 300);
    EXPECT_FALSE(right.left.has_value());
    EXPECT_EQ(right.middle, (Span{0, 270}));
    EXPECT_EQ(right.right, (Span{270, 30}));

    G::FadeMask left = G::fadeMask(G::FadeLeft, 200, 300);
    EXPECT_EQ(left.left, (Span{200, 30}));
    EXPECT_EQ(left.middle, (Span{230, 270}));
    EXPECT_FALSE(left.right.has_value());

    G::FadeMask none = G::fadeMask(G::FadeNone, 0, 300);
    EXPECT_FALSE(none.left.has_value());
    EXPECT_EQ(none.middle, (Span{0, 300}));
    EXPECT_FALSE(none.right.has_value());
}
