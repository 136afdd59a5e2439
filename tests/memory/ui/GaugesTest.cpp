/*
 * Renders each gauge widget off screen into a transparent image and checks single pixels of it.
 * The animated ones, the pie and the strip, also run on their real timers while QTest::qWaitFor
 * spins the event loop. A view must be resized before it is rendered, because the image takes the
 * size of the view. Around each test the fixture swaps the Qt message handler and ends with a
 * check that no message naming QPainter arrived.
 */
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "memory/ui/DataView.h"
#include "memory/ui/GaugePalette.h"
#include "memory/ui/MemRoundView.h"
#include "memory/ui/MemoryShowView.h"
#include "memory/ui/MemoryView.h"
#include "memory/ui/MenuBgView.h"
#include "memory/ui/MenuProgressView.h"
#include "memory/ui/RingView.h"
#include "public/ui/NamedImage.h"
#include "support/TestEnvironment.h"

// Counts what the pie tells its delegate.
class PieDelegate : public QObject
{
    Q_OBJECT
public:
    // A count and not a flag, so that a second end call for the same animation is noticed.
    int ends = 0;
    // Q_INVOKABLE registers the method with the meta-object, so it can be called by name through a
    // plain QObject pointer. The moc include at the end of the file brings in that code.
    Q_INVOKABLE void animateEnd() { ++ends; }
};

namespace {

// At namespace scope because a Qt message handler is a plain function pointer and cannot carry a
// fixture pointer.
QStringList g_painterMessages;

// Messages that do not mention QPainter are dropped while this handler is installed; none are
// passed on to the previous one.
void recordPainterMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("QPainter")))
        g_painterMessages << message;
}

// Every test paints under a handler that fails it on any painter warning.
class Gauges : public testing::Test
{
protected:
    void SetUp() override
    {
        g_painterMessages.clear();
        m_previous = qInstallMessageHandler(recordPainterMessages);
    }
    void TearDown() override
    {
        // The handler is process-wide, so the previous one goes back before the verdict and later
        // tests are not recorded by accident.
        qInstallMessageHandler(m_previous);
        EXPECT_TRUE(g_painterMessages.isEmpty()) << g_painterMessages.join('\n').toStdString();
    }

    // Renders the view on a transparent image and leaves a screenshot.
    static QImage shot(QWidget &view, const QString &name)
    {
        // A new QImage holds undefined pixels. Without the transparent fill below, the checks for
        // an alpha of 0 would read leftovers.
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the widget's own background out of the
        // image, so a pixel the view did not paint stays at alpha 0.
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        image.save(TestEnvironment::artifactDir() + QStringLiteral("/memory-") + name + QStringLiteral(".png"));
        return image;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// Alpha is compared as well, so a half transparent pixel of the right hue does not pass. With the
// default tolerance a red of 33 matches 27 to 39.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The free figure is left unset. The arguments come in the order in which the bar lays out its
// segments, from left to right.
MemoryData gaugesReading(double wired, double active, double inactive, double compressed)
{
    MemoryData data;
    data.setWired(wired);
    data.setActive(active);
    data.setInactive(inactive);
    data.setCompressed(compressed);
    return data;
}

} // namespace

// The lists are compared by position, so a changed order fails too. The pie test relies on the
// first two colours and the bar test on the first four.
TEST_F(Gauges, PaletteHasTheFiveGaugeColours)
{
    EXPECT_EQ(GaugePalette::colors(),
        QList<QColor>({QColor(33, 152, 236), QColor(251, 155, 51), QColor(254, 120, 1), QColor(221, 55, 55), QColor(223, 110, 206)}));
}

TEST_F(Gauges, PieDrawsFreeAndUsedSlices)
{
    MemoryView pie;
    pie.resize(280, 280);
    EXPECT_EQ(pie.circleCentrePoint(), QPointF(140, 140));
    EXPECT_TRUE(shot(pie, "pie-empty").pixelColor(140, 100).alpha() == 0); // nothing before data
    pie.setData({0.3f, 0.7f});
    // setData also sets the fractions that a later setNewData starts its animation from.
    EXPECT_EQ(pie.oldDataSource(), QList<float>({0.3f, 0.7f}));
    const QImage image = shot(pie, "pie-30-70");
    // Free runs clockwise from -124 degrees round the left side; used takes the right.
    EXPECT_TRUE(near(image.pixelColor(40, 140), QColor(33, 152, 236)));
    // Both probes lie 100 points from the centre, one to each side, well within the pie.
    EXPECT_TRUE(near(image.pixelColor(240, 140), QColor(251, 155, 51)));
    // This probe is at y = 10, which is 130 points above the centre.
    EXPECT_EQ(image.pixelColor(140, 140 - 130).alpha(), 0); // outside the radius of 126
}

TEST_F(Gauges, PieAnimatesToNewFractionsAndTellsItsDelegateOnce)
{
    MemoryView pie;
    pie.resize(280, 280);
    PieDelegate delegate;
    pie.setDelegate(&delegate);
    pie.setData({0.3f, 0.7f});
    pie.setNewData({0.5f, 0.5f});
    // setNewData only sets the target: what is drawn still equals the start until the timer ticks.
    EXPECT_EQ(pie.drawData(), QList<float>({0.3f, 0.7f}));
    ASSERT_NE(pie.timer(), nullptr);
    EXPECT_EQ(pie.timer()->interval(), 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pie.drawData()[0] > 0.3f; }, 3000)) << "the pie never moved";
    // Copied right after the first movement. A value still below 0.5 shows that the pie travels in
    // steps and does not jump to the target.
    const QList<float> midway = pie.drawData();
    EXPECT_LT(midway[0], 0.5f);
    shot(pie, "pie-animating");
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.ends > 0; }, 10000));
    EXPECT_EQ(pie.drawData(), QList<float>({0.5f, 0.5f}));
    // A null timer is how the pie shows that no animation is running.
    EXPECT_EQ(pie.timer(), nullptr);
    EXPECT_EQ(pie.oldDataSource(), QList<float>({0.3f, 0.7f})); // only setData moves the start
    // Time for a second end to come, which must not.
    QTest::qWait(100);
    EXPECT_EQ(delegate.ends, 1);
    shot(pie, "pie-50-50");

    // The same fractions again end at the first tick.
    pie.setData({0.5f, 0.5f});
    pie.setNewData({0.5f, 0.5f});
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.ends == 2; }, 1000));
    EXPECT_EQ(pie.timer(), nullptr);
}

TEST_F(Gauges, PieWithoutADelegateStillEnds)
{
    MemoryView pie;
    pie.resize(280, 280);
    pie.setData({0.5f, 0.5f});
    // A distance of only 0.002 keeps the animation short. With no delegate to tell, the vanished
    // timer is the sign that it ended.
    pie.setNewData({0.502f, 0.498f});
    EXPECT_TRUE(QTest::qWaitFor([&] { return pie.timer() == nullptr; }, 2000));
}

TEST_F(Gauges, BarDrawsFourSegmentsWithGaps)
{
    MemoryShowView bar;
    bar.resize(415, 20);
    EXPECT_EQ(shot(bar, "bar-empty").pixelColor(2, 10).alpha(), 0);
    // The four values add up to 100, so each one is its own percentage. One percent of 415 points
    // is about 4, which puts x = 2 in the wired segment, x = 7 in the gap after it and x = 12 in
    // the active one.
    bar.setData(gaugesReading(1, 49, 30, 20));
    const QImage image = shot(bar, "bar-wired-1-percent");
    EXPECT_TRUE(near(image.pixelColor(2, 10), QColor(33, 152, 236)));
    EXPECT_EQ(image.pixelColor(7, 10).alpha(), 0);
    EXPECT_TRUE(near(image.pixelColor(12, 10), QColor(251, 155, 51)));
    EXPECT_TRUE(near(image.pixelColor(250, 10), QColor(254, 120, 1)));
    EXPECT_TRUE(near(image.pixelColor(400, 10), QColor(221, 55, 55)));

    // A total of 0 leaves no shares to work out; the bar must then stay clear over its whole
    // width, sampled at every seventh column.
    bar.setData(gaugesReading(0, 0, 0, 0));
    const QImage empty = shot(bar, "bar-total-0");
    for (int x = 0; x < empty.width(); x += 7)
        EXPECT_EQ(empty.pixelColor(x, 10).alpha(), 0) << x;
}

TEST_F(Gauges, RingShowsTheShareInUse)
{
    RingView ring;
    ring.resize(20, 20);
    ring.setDegree(0);
    QImage image = shot(ring, "ring-0");
    // The probes at y = 1 and y = 18 hit the top and the bottom of the ring. An alpha of 38 out of
    // 255 is about 15 percent.
    EXPECT_NEAR(image.pixelColor(10, 1).alpha(), 38, 12); // faint ring only
    EXPECT_NEAR(image.pixelColor(10, 18).alpha(), 38, 12);
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0); // the middle stays clear

    // Half a turn is 180 degrees, so the arc passes six o'clock and ends at three; the top keeps
    // the faint alpha.
    ring.setDegree(0.5f); // from nine o'clock counter-clockwise: the lower half
    image = shot(ring, "ring-50");
    EXPECT_NEAR(image.pixelColor(10, 18).alpha(), 204, 20);
    EXPECT_NEAR(image.pixelColor(10, 1).alpha(), 38, 12);

    ring.setSelect(true);
    EXPECT_TRUE(ring.isSelected());
    image = shot(ring, "ring-50-selected");
    EXPECT_TRUE(near(image.pixelColor(10, 18), QColor(255, 255, 255), 40));
}

TEST_F(Gauges, GraphDrawsOneLineASample)
{
    QList<double> history = {0, 50, 100, 250};
    DataView graph;
    graph.resize(140, 50);
    graph.setMax(100);
    graph.setHight(40);
    graph.setDelta(2);
    // The view gets a function, not a list. The lambda holds history by reference, so samples
    // appended later are seen at the next paint.
    graph.setDataSource([&] { return history; });
    EXPECT_FALSE(graph.isRetina()); // offscreen screens have a pixel ratio of 1
    // Data is present but no colour has been set, and then nothing is drawn.
    EXPECT_EQ(shot(graph, "graph-no-colour").pixelColor(10, 45).alpha(), 0);
    graph.setColor(QColor(9, 251, 209));
    QImage image = shot(graph, "graph");
    // Captures image by reference, so after image is assigned again further down, the same lambda
    // looks at the new picture.
    auto lit = [&](int x, int y) { return image.pixelColor(x, y).alpha() > 0; };
    EXPECT_TRUE(lit(2, 49));
    EXPECT_FALSE(lit(2, 46)); // a value of 0 is one point high
    // Samples stand 4 points apart: index 0 at x = 2, index 2 at x = 10, index 3 at x = 14. With a
    // maximum of 100 and a height of 40, the value 100 is 40 points high, and 250 is held at the
    // same height.
    EXPECT_TRUE(lit(10, 49 - 38));
    EXPECT_FALSE(lit(10, 49 - 42)); // at max: 40 points, no more
    EXPECT_TRUE(lit(14, 49 - 38));
    EXPECT_FALSE(lit(4, 49)); // between lines

    // The owner appends to its history; the view reads it again.
    for (int i = 0; i < 40; ++i)
        history << i * 3;
    // There are 44 samples now. At 4 points each they need 176 points, more than the width of 140,
    // and the leftmost line must still be drawn.
    graph.update();
    image = shot(graph, "graph-full");
    EXPECT_TRUE(lit(2, 49));
}

TEST_F(Gauges, StripRunsAndStops)
{
    EXPECT_TRUE(NamedImage::exists(MenuProgressView::patternName(true)));
    EXPECT_TRUE(NamedImage::exists(MenuProgressView::patternName(false)));
    MenuProgressView strip;
    strip.resize(200, 2);
    strip.setMem(true);
    // Set to something other than 0 first, so that the check below proves startAnimi resets it.
    strip.setCurrentProgress(0.5f);
    strip.startAnimi();
    EXPECT_EQ(strip.x(), 0);
    EXPECT_EQ(strip.currentProgress(), 0);
    ASSERT_NE(strip.timer(), nullptr);
    EXPECT_EQ(strip.timer()->interval(), 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.x() >= 20; }, 2000));
    strip.endAnimi();
    EXPECT_EQ(strip.x(), 0);
    EXPECT_EQ(strip.timer(), nullptr);

    QList<long> offsets;
    for (int i = 0; i < 21; ++i) {
        // With the timer gone, the steps are made by hand and the offsets no longer depend on
        // timing.
        strip.update(nullptr);
        offsets << strip.x();
    }
    EXPECT_EQ(offsets.first(), 10);
    // Each step moves 10 points, so the 19th call gives 190. The 20th would reach the width of 200
    // and goes back to 0 instead.
    EXPECT_EQ(offsets.at(18), 190);
    EXPECT_EQ(offsets.at(19), 0);
    strip.update(nullptr);
    strip.update(nullptr);
    strip.update(nullptr);
    QImage image = shot(strip, "strip-memory");
    // The sum is above 0 as soon as either of the two pixels is painted, so one of them may fall
    // on a clear part of the pattern.
    EXPECT_GT(image.pixelColor(5, 0).alpha() + image.pixelColor(150, 0).alpha(), 0);
    strip.setMem(false);
    shot(strip, "strip-sysclean");
    strip.reset();
    EXPECT_EQ(strip.timer(), nullptr);
}

TEST_F(Gauges, PopupBackgroundAndRoundedFrame)
{
    MenuBgView background;
    background.resize(300, 100);
    QImage image = shot(background, "popup-background");
    // The background is darker at the bottom than at the top, and its shades at x = 10 differ
    // slightly from those at x = 200.
    EXPECT_TRUE(near(image.pixelColor(10, 99), QColor(13, 108, 245), 8));
    EXPECT_TRUE(near(image.pixelColor(10, 0), QColor(47, 157, 255), 8));
    EXPECT_TRUE(near(image.pixelColor(200, 99), QColor(18, 114, 248), 8));
    EXPECT_TRUE(near(image.pixelColor(200, 0), QColor(54, 167, 253), 8));

    MemRoundView frame;
    frame.resize(100, 50);
    image = shot(frame, "rounded-frame");
    // Only the edge is painted. The wide tolerance also covers alpha, so the line may be slightly
    // see-through.
    EXPECT_TRUE(near(image.pixelColor(50, 0), QColor(165, 165, 165), 40));
    EXPECT_EQ(image.pixelColor(50, 25).alpha(), 0);
}

#include "GaugesTest.moc"
