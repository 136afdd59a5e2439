/*
 * Tests the progress bars and spinners mostly by calling their step methods by hand, which makes
 * the value after each step exact. startAnimi also starts a timer, but it cannot fire while a test
 * stays out of the event loop; the two tests that wait on the event loop after starting one check
 * the timers themselves. What a view paints is judged by single pixels of an image it is rendered
 * into.
 */
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "public/ui/ImageAnimiView.h"
#include "public/ui/KindView.h"
#include "public/ui/NamedImage.h"
#include "public/ui/ProgereeParentView.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"
#include "public/ui/ViewTag.h"
#include "public/ui/WaitImageAnimiView.h"

namespace {

// Counts the pixels on the middle row that have exactly the fill colour, which gives the drawn
// width of a bar.
int filledColumns(QWidget &view, const QColor &fill)
{
    const QImage image = view.grab().toImage();
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (QColor(image.pixel(x, image.height() / 2)) == fill)
            ++columns;
    }
    return columns;
}

// The view's own drawing on a clear ground.
QImage progressViewsDrawn(QWidget &view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Leaving out the window background means that an alpha of 0 shows a spot the view itself did
    // not paint.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(ProgereeParentView, RunsOutAtTheEndOfACleanAndStopsItsTimer)
{
    ProgereeParentView bar;
    bar.resize(200, 8);
    bar.setSpeed(0.3f);
    bar.setProgress(1.0f);
    bar.startAnimi();
    ASSERT_TRUE(bar.isAnimating());
    // The last step would reach 1.2 and is cut to 1. Arriving there is also what stops the timer.
    const float expected[] = {0.3f, 0.6f, 0.9f, 1.0f};
    for (float e : expected) {
        bar.update(nullptr);
        EXPECT_NEAR(bar.currentProgress(), e, 1e-5f);
    }
    EXPECT_FALSE(bar.isAnimating());
    EXPECT_EQ(bar.currentProgress(), 1.0f);
}

TEST(ProgereeParentView, StartingAgainResetsTheBarAndKeepsOneTimer)
{
    ProgereeParentView bar;
    bar.setSpeed(0.01f);
    bar.setProgress(0.97f);
    bar.startAnimi();
    bar.update(nullptr);
    bar.update(nullptr);
    // Two steps of 0.01 have moved the bar, so the zero after the restart is a real reset.
    EXPECT_GT(bar.currentProgress(), 0.0f);
    bar.startAnimi();
    EXPECT_EQ(bar.currentProgress(), 0.0f);
    // A second start must not leave a second timer behind, or the bar would advance twice as fast.
    EXPECT_EQ(bar.findChildren<QTimer *>().size(), 1);
}

TEST(ProgereeParentView, ItsOwnTimerCreepsTheBarAndStopsByItselfAtOne)
{
    ProgereeParentView bar;
    bar.resize(120, 8);
    // A step is taken as long as the bar has not passed its target: 0.02, 0.04, then 0.06, where
    // it waits. Below 1 the timer goes on running.
    bar.setSpeed(0.02f);
    bar.setProgress(0.04f);
    bar.startAnimi();
    // Held at the target while the work runs...
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.currentProgress() > 0.04f; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.currentProgress() >= 0.06f - 1e-5f; }, 5000));
    EXPECT_NEAR(bar.currentProgress(), 0.06f, 1e-5f);
    EXPECT_TRUE(bar.isAnimating());
    // ...then run out when it ends.
    bar.setSpeed(0.5f);
    // From 0.06 the bar goes to 0.56 and then to 1, where it is cut off and the timer stops.
    bar.setProgress(1.0f);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.isAnimating(); }, 3000));
    EXPECT_EQ(bar.currentProgress(), 1.0f);
}

TEST(ProgereeParentView, DrawsTheFilledShareOfItsWidth)
{
    ProgereeParentView bar;
    bar.resize(200, 10);
    bar.setSpeed(0.25f);
    bar.setProgress(1.0f);
    bar.startAnimi();
    bar.update(nullptr);
    bar.update(nullptr); // 0.5
    const QImage image = progressViewsDrawn(bar);
    EXPECT_NE(image.pixel(10, 5), image.pixel(150, 5)); // filled on the left, not on the right
    EXPECT_EQ(qAlpha(image.pixel(150, 5)), 0);
    // Half of 200 points is 100, so column 98 lies just inside the filled part.
    EXPECT_GT(qAlpha(image.pixel(98, 5)), 0);
}

TEST(ProgressView, StepsTowardItsTargetAndDrawsThreeParts)
{
    ProgressView bar;
    bar.resize(112, 12);
    bar.setSpeed(0.2f);
    bar.setProgress(0.5f);
    bar.startAnimi();
    bar.updateStep();
    bar.updateStep();
    bar.updateStep();
    // The steps give 0.2, 0.4 and 0.6. The third is taken because 0.4 is below the target of 0.5;
    // the fourth changes nothing because 0.6 is beyond it.
    EXPECT_NEAR(bar.currentProgress(), 0.6f, 1e-5f);
    bar.updateStep();
    EXPECT_NEAR(bar.currentProgress(), 0.6f, 1e-5f);
    const QImage image = progressViewsDrawn(bar);
    // Caps are 6 wide: the right cap of 0.6 ends at 6 + trunc(0.6 x 100) + 6 = 72.
    EXPECT_GT(qAlpha(image.pixel(70, 6)), 0);
    EXPECT_EQ(qAlpha(image.pixel(80, 6)), 0);
}

TEST(ScrollProgressView, StepsTwoPointsLeftAndJumpsBack)
{
    ScrollProgressView view;
    view.resize(100, 12);
    view.startAnimi();
    for (int i = 0; i < 22; ++i)
        view.updateStep();
    // Twenty-two steps of 2 points make 44. The next one does not go on to -46 but starts a new
    // round at -2.
    EXPECT_FLOAT_EQ(view.xPos(), -44.0f);
    view.updateStep();
    EXPECT_FLOAT_EQ(view.xPos(), -2.0f);
    const QImage image = progressViewsDrawn(view);
    EXPECT_GT(qAlpha(image.pixel(99, 6)), 0); // tiled to the right edge
}

TEST(ImageAnimiView, SpinsThreeDegreesATickAndWrapsAfterATurn)
{
    ImageAnimiView spinner;
    EXPECT_EQ(spinner.imageName(), QStringLiteral("cheking－000"));
    spinner.startAnimi();
    EXPECT_EQ(spinner.imageName(), QStringLiteral("searchhing-icon"));
    EXPECT_EQ(spinner.index(), 0);
    // 119 ticks of 3 degrees turn it to -357; tick 120 completes the circle, and the index returns
    // to 0 instead of -360.
    for (int i = 0; i < 119; ++i)
        spinner.tick();
    EXPECT_EQ(spinner.index(), -357);
    spinner.tick();
    EXPECT_EQ(spinner.index(), 0);

    // Starting again while running keeps the angle; stopping keeps angle and image.
    spinner.tick();
    spinner.startAnimi();
    EXPECT_EQ(spinner.index(), -3);
    spinner.stopAnimi();
    EXPECT_FALSE(spinner.isAnimating());
    EXPECT_EQ(spinner.index(), -3);
    EXPECT_EQ(spinner.imageName(), QStringLiteral("searchhing-icon"));
}

TEST(ImageAnimiView, ItsTimerTurnsItUntilStopped)
{
    ImageAnimiView spinner;
    spinner.startAnimi();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spinner.index() <= -9; }, 3000));
    spinner.stopAnimi();
    // Read after stopping, so a tick that came in before the stop does not count against it.
    const qint64 stoppedAt = spinner.index();
    // Time for a few more ticks, which must not come.
    QTest::qWait(60);
    EXPECT_EQ(spinner.index(), stoppedAt);
}

TEST(WaitImageAnimiView, ShowsTheFourFramesInOrderFromTheStartFrame)
{
    WaitImageAnimiView wait;
    // The start index is advanced before a frame is shown: starting from 2, the first tick shows
    // frame 3 and the second wraps to frame 0.
    wait.startAnimi(2);
    EXPECT_TRUE(wait.isAnimating());
    EXPECT_TRUE(wait.imageName().isEmpty()); // no change before the first tick
    const char *const frames[] = {"list-waitting003", "list-waitting000", "list-waitting001", "list-waitting002", "list-waitting003"};
    for (const char *frame : frames) {
        wait.tick();
        EXPECT_EQ(wait.imageName(), QString::fromUtf8(frame));
        EXPECT_FALSE(wait.image().isNull());
    }
    wait.startAnimi(0); // running: keeps its frame
    EXPECT_EQ(wait.index(), 3);
    wait.stopAnimi();
    EXPECT_FALSE(wait.isAnimating());
}

TEST(KindView, APositiveShareIsAtLeastFourPointsWide)
{
    KindView bar;
    bar.resize(200, 6);
    const QColor fill(3, 152, 207);
    bar.setCurrentProgress(0.001f);
    EXPECT_EQ(filledColumns(bar, fill), 0); // no colour: draws nothing
    bar.setColor(fill);
    // 0.001 of 200 points is 0.2, which is raised to 4 so that a tiny share stays visible. A share
    // of exactly 0 gets no such minimum.
    EXPECT_EQ(bar.filledWidth(), 4);
    EXPECT_EQ(filledColumns(bar, fill), 4);
    bar.setCurrentProgress(0);
    EXPECT_EQ(filledColumns(bar, fill), 0);
    bar.setCurrentProgress(0.5f);
    EXPECT_EQ(filledColumns(bar, fill), 100);

    EXPECT_EQ(bar.tag(), 101);
    ViewTag::set(&bar, 7);
    // The view answers with its own fixed tag, so setting another has no effect.
    EXPECT_EQ(ViewTag::of(&bar), 101);
}
