/*
 * These tests drive small widgets through setters, mouse clicks and wheel events, then check their
 * geometry, reported state and painted pixels. Most pixel checks render a widget without its
 * background onto a transparent image, so alpha 0 means that the widget painted nothing there.
 * Widgets that animate are polled with a two second limit before their final look is checked. The
 * clicks that depend on hit testing, and the focus checks, need a window that is really on screen.
 */
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "public/ui/CustomSliderCell.h"
#include "public/ui/CustomTextField.h"
#include "public/ui/DisableScrollView.h"
#include "public/ui/ImageDrawing.h"
#include "public/ui/ImageView.h"
#include "public/ui/LeftMaskView.h"
#include "public/ui/MouseView.h"
#include "public/ui/MySplitView.h"
#include "public/ui/NSSwitch.h"
#include "public/ui/NoMouseTextField.h"
#include "public/ui/ReportView.h"
#include "public/ui/RightOverlayScroller.h"
#include "public/ui/SomeGeometryExtensions.h"
#include "public/ui/SwitchBkView.h"
#include "public/ui/TransformedImageView.h"

// A row owner that records what the switch reports.
class SwitchOwner : public QObject
{
    Q_OBJECT
public:
    // Reports in the order they arrived; an empty list means that the switch reported nothing.
    QList<bool> states;

public slots:
    // Reads the state at the moment of the call, so the list holds new values only if the switch
    // changes its state before it reports. As a slot, it relies on Q_OBJECT and on the .moc
    // include at the end of the file.
    void onSwitch(NSSwitch *control) { states << control->state(); }
};

// A view that counts the clicks that reach it.
class ClickCounter : public QWidget
{
public:
    int presses = 0;

protected:
    // The press is not passed to the base class, so it stays accepted and ends here. A press that
    // a child ignores is also counted, because Qt hands it on to the parent.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

namespace {

QImage switchAndDecorativeViewsDrawn(QWidget &view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out DrawWindowBackground. With the background painted, the alpha 0
    // checks could not tell an empty spot from a painted one.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Sends the event synchronously, so callers can check scroll values on the next line. Wheel angles
// come in steps of 120, so a delta of -240 is two notches down. Going through QApplication lets an
// ignored event climb to the parent widgets.
void wheel(QWidget *target, int delta)
{
    QWheelEvent event(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The content is at least 1000 high in a view of 100, so there is plenty of room to scroll down.
// The view belongs to the parent passed in, and callers don't delete it themselves.
DisableScrollView *tallScrollView(QWidget *parent)
{
    auto *view = new DisableScrollView(parent);
    view->resize(200, 100);
    auto *content = new QWidget;
    content->setMinimumSize(180, 1000);
    view->setWidget(content);
    return view;
}

} // namespace

TEST(NSSwitch, SetStateShowsTheLookAtOnceAndTellsNobody)
{
    // Declared before the switch and so destroyed after it, which keeps the delegate valid for the
    // switch's whole life.
    SwitchOwner owner;
    NSSwitch control;
    control.resize(120, 15);
    control.setDelegate(&owner);
    EXPECT_EQ(control.tag(), 103);
    EXPECT_FALSE(control.state());
    EXPECT_EQ(control.scrollImage()->x(), 36);
    control.setState(true);
    EXPECT_TRUE(control.state());
    EXPECT_TRUE(owner.states.isEmpty());
    // At a width of 120 the knob moves from 36 when off to 120 - 50 = 70 when on. No wait comes
    // first, because setState has to jump there without a slide.
    EXPECT_EQ(control.scrollImage()->x(), 120 - 50);
    EXPECT_EQ(control.activeOpacity(), 1.0);
    EXPECT_EQ(control.rightText()->palette().color(QPalette::WindowText), QColor(202, 202, 202));
    EXPECT_EQ(control.leftText()->palette().color(QPalette::WindowText), QColor(176, 176, 186));
    control.setState(false);
    // The plate for the off state sits one pixel inside the active one on each side, so it is two
    // pixels narrower and two lower.
    EXPECT_EQ(control.noAciveBK()->geometry(), control.activeBk()->geometry().adjusted(1, 1, -1, -1));
    EXPECT_EQ(control.activeOpacity(), 0.0);
}

TEST(NSSwitch, ClicksToggleReportTheNewStateAndSlide)
{
    SwitchOwner owner;
    NSSwitch control;
    control.resize(120, 15);
    control.setDelegate(&owner);
    QTest::mouseClick(control.clickArea(), Qt::LeftButton);
    // This click comes without waiting for the first slide to finish. The expected list {true,
    // false} shows that the state flips with the click itself and not when the animation ends.
    QTest::mouseClick(control.clickArea(), Qt::LeftButton);
    EXPECT_EQ(owner.states, QList<bool>({true, false}));
    QTest::mouseClick(control.clickArea(), Qt::LeftButton);
    EXPECT_EQ(owner.states.last(), true);
    EXPECT_TRUE(control.isAnimating());
    // An ASSERT, since the position and opacity checks below would mean nothing halfway through
    // the slide.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control.isAnimating(); }, 2000));
    EXPECT_EQ(control.scrollImage()->x(), 70);
    EXPECT_EQ(control.activeOpacity(), 1.0);
    EXPECT_EQ(control.rightText()->palette().color(QPalette::WindowText), QColor(202, 202, 202));

    // Parts are built once.
    const int children = control.children().size();
    control.loadParts();
    EXPECT_EQ(control.children().size(), children);
}

TEST(NSSwitch, LabelsComeInTheInterfaceLanguage)
{
    // The language has to be stored before the switch is built, because the labels are read
    // straight after construction.
    UserDefaults::standard().setValue(QStringLiteral("LanguageSetting"), QStringLiteral("ja"));
    NSSwitch japanese;
    EXPECT_EQ(japanese.leftText()->text(), QStringLiteral("オフ"));
    EXPECT_EQ(japanese.rightText()->text(), QStringLiteral("オン"));
    // The defaults are shared by the whole process. Removing the key gives the next switch its
    // English labels and keeps Japanese out of later tests.
    UserDefaults::standard().removeObjectForKey(QStringLiteral("LanguageSetting"));
    NSSwitch english;
    EXPECT_EQ(english.leftText()->text(), QStringLiteral("OFF"));
}

// The view is 300 square, so its centre is (150, 150). The sample points lie about 90 pixels from
// it, inside the pie, at angles that tell the sectors apart.
TEST(ReportView, DrawsSectorsInTheFixedColours)
{
    ReportView pie;
    pie.resize(300, 300);
    EXPECT_EQ(switchAndDecorativeViewsDrawn(pie).pixel(150, 150), 0u); // no data: nothing
    pie.setData({1.0f});
    QImage image = switchAndDecorativeViewsDrawn(pie);
    EXPECT_EQ(QColor::fromRgba(image.pixel(150, 60)), QColor(3, 152, 207));
    EXPECT_EQ(QColor::fromRgba(image.pixel(150, 240)), QColor(3, 152, 207));

    pie.setData({0.5f, 0.5f});
    image = switchAndDecorativeViewsDrawn(pie);
    // The first half runs clockwise from -124 degrees (lower left) over the top to 57 degrees.
    EXPECT_EQ(QColor::fromRgba(image.pixel(70, 190)), QColor(3, 152, 207));
    EXPECT_EQ(QColor::fromRgba(image.pixel(150, 60)), QColor(3, 152, 207));
    // This point is 80 right of and 40 above the centre, at about 27 degrees. Going clockwise,
    // that is past the first sector's end at 57 degrees, so it has the second colour. The point
    // straight below the centre, at -90 degrees, comes later in the same sector.
    EXPECT_EQ(QColor::fromRgba(image.pixel(230, 110)), QColor(95, 156, 7));
    EXPECT_EQ(QColor::fromRgba(image.pixel(150, 240)), QColor(95, 156, 7));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0); // outside the radius
}

TEST(DecorativeViews, SwitchTrackIsAPillWhoseColourFollowsActive)
{
    SwitchBkView track;
    track.resize(50, 20);
    QImage image = switchAndDecorativeViewsDrawn(track);
    EXPECT_EQ(QColor::fromRgba(image.pixel(25, 10)), QColor(104, 104, 117));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0); // rounded corner
    // With a height of 20 the ends have a radius of 10, so this is the centre of the left end. The
    // fill must reach into the rounded part while the corner stays clear.
    EXPECT_EQ(QColor::fromRgba(image.pixel(10, 10)), QColor(104, 104, 117));
    track.setActive(true);
    image = switchAndDecorativeViewsDrawn(track);
    EXPECT_EQ(QColor::fromRgba(image.pixel(25, 10)), QColor(45, 140, 236));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST(DecorativeViews, TilesStartAtTheTopEdgeWhateverTheHeight)
{
    QImage tileImage(10, 10, QImage::Format_ARGB32);
    tileImage.fill(Qt::white);
    for (int x = 0; x < 10; ++x)
        tileImage.setPixel(x, 0, qRgb(255, 0, 0)); // the tile's top row
    const QPixmap tile = QPixmap::fromImage(tileImage);
    // 300 is a whole number of tiles and 305 is not. Tiling from the bottom edge would pass at
    // 300, but at 305 it would move the red rows to y = 5, 15 and so on.
    for (int height : {300, 305}) {
        QImage canvas(20, height, QImage::Format_ARGB32);
        // Black occurs nowhere in the tile, so a gap in the tiling would show up in the checks.
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        ImageDrawing::tile(p, QRectF(0, 0, 20, height), tile, QPointF(0, 0));
        p.end();
        EXPECT_EQ(QColor(canvas.pixel(5, 0)), QColor(255, 0, 0)) << height;
        EXPECT_EQ(QColor(canvas.pixel(5, 10)), QColor(255, 0, 0)) << height;
        // The last row is row 9 of a tile at height 300 (299 % 10) and row 4 at height 305 (304 %
        // 10), white in both cases.
        EXPECT_EQ(QColor(canvas.pixel(5, height - 1)), QColor(Qt::white)) << height;
    }
}

TEST(DecorativeViews, MaskGradientsRunFromThePanelColourToClear)
{
    LeftMaskView mask;
    mask.resize(100, 10);
    QImage image = switchAndDecorativeViewsDrawn(mask);
    // The limits leave some slack because a pixel is sampled at its middle. A straight fade over
    // 100 pixels gives an alpha of about 254 at x = 0 and about 1 at x = 99.
    EXPECT_GE(qAlpha(image.pixel(0, 5)), 250);
    EXPECT_LT(qAlpha(image.pixel(99, 5)), 10);
    EXPECT_NEAR(qRed(image.pixel(0, 5)), 35, 1);
    EXPECT_NEAR(qBlue(image.pixel(0, 5)), 39, 1);
    mask.setSelected(true);
    EXPECT_NEAR(qBlue(switchAndDecorativeViewsDrawn(mask).pixel(0, 5)), 43, 1);
}

// The view sits inside an outer scroll area that can scroll too. A wheel event that was merely
// ignored would climb up and move the outer one, so both positions are checked.
TEST(DisableScrollView, DropsWheelEventsUntilEnabled)
{
    auto *outer = new QScrollArea;
    auto *holder = new QWidget;
    holder->setMinimumSize(220, 800);
    DisableScrollView *inner = tallScrollView(holder);
    outer->setWidget(holder);
    outer->resize(240, 300);
    // Showing the window delivers the pending resizes, which give the scroll bars their ranges.
    // Without a range, a value of 0 would prove nothing.
    outer->show();

    EXPECT_FALSE(inner->enable());
    wheel(inner->viewport(), -240);
    // The scroll bar is a widget of its own that handles wheel events, so blocking the viewport
    // alone would not be enough.
    wheel(inner->verticalScrollBar(), -240);
    EXPECT_EQ(inner->verticalScrollBar()->value(), 0);
    EXPECT_EQ(outer->verticalScrollBar()->value(), 0); // not handed on either

    inner->setEnable(true);
    wheel(inner->viewport(), -240);
    EXPECT_GT(inner->verticalScrollBar()->value(), 0);
    // Deletes the holder and the inner view along with it, as they are its descendants.
    delete outer;
}

TEST(RightOverlayScroller, AppearsWhenTheListScrolls)
{
    RightOverlayScroller scroller;
    scroller.resize(12, 200);
    scroller.setRange(0, 500);
    scroller.setPageStep(100);
    EXPECT_EQ(scroller.knobOpacity(), 0.0);
    EXPECT_EQ(scroller.knobRect().width(), 8);
    scroller.setValue(200);
    // Waits for full opacity, because a half faded knob would blend with the transparent image and
    // miss the exact colour below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroller.knobOpacity() == 1.0; }, 2000));
    const QImage image = switchAndDecorativeViewsDrawn(scroller);
    const QRect knob = scroller.knobRect();
    EXPECT_EQ(QColor::fromRgba(image.pixel(knob.center())), QColor(39, 39, 43));
    EXPECT_EQ(qAlpha(image.pixel(10, knob.center().y())), 0); // no track, knob only 8 wide
}

TEST(TransformedImageView, ClipsInsideAGreyBezelOnlyOnScreen)
{
    TransformedImageView view;
    view.resize(40, 40);
    QPixmap big(80, 80);
    big.fill(QColor(200, 30, 30));
    view.setImage(big);
    EXPECT_TRUE(view.screenClip().isEmpty());
    view.setFrameStyle(TransformedImageView::FrameStyle::GrayBezel);
    // The bezel takes 4 pixels on each side: 40 - 4 - 4 = 32.
    EXPECT_EQ(view.screenClip(), QRectF(4, 4, 32, 32));
    const QImage onScreen = switchAndDecorativeViewsDrawn(view);
    EXPECT_NE(QColor::fromRgba(onScreen.pixel(2, 2)), QColor(200, 30, 30));
    EXPECT_EQ(QColor::fromRgba(onScreen.pixel(20, 20)), QColor(200, 30, 30));
    const QImage offScreen = view.transformedImage();
    EXPECT_EQ(QColor::fromRgba(offScreen.pixel(4, 4)), QColor(200, 30, 30));

    // A quarter turn keeps a square centred image in place.
    view.setTransform(QTransform().rotate(90));
    EXPECT_EQ(QColor::fromRgba(switchAndDecorativeViewsDrawn(view).pixel(20, 20)), QColor(200, 30, 30));
}

TEST(GeometryExtensions, CentringIsStableOnceDone)
{
    // The size is kept and the old position is ignored: x = 0 - 10 / 2 = -5 and y = 0 - 6 / 2 =
    // -3.
    EXPECT_EQ(SomeGeometryExtensions::centerRect(QRectF(5, 5, 10, 6), QPointF(0, 0)), QRectF(-5, -3, 10, 6));
    const QRectF bounds(0, 0, 40, 30);
    const QPointF origin = SomeGeometryExtensions::centerOriginInBounds(bounds);
    EXPECT_EQ(origin, QPointF(-20, -15));
    // Bounds that already start at the centred origin give the same origin again, so repeated
    // calls don't make the view drift.
    EXPECT_EQ(SomeGeometryExtensions::centerOriginInBounds(QRectF(origin, bounds.size())), origin);
}

TEST(SplitViews, DividerImageIsCentredAcrossTheDivider)
{
    MySplitView split(Qt::Horizontal);
    EXPECT_EQ(split.handleWidth(), 7);
    EXPECT_EQ(split.dividerImageRect(QRectF(100, 0, 7, 300)), QRectF(100, 0, 7, 300));
    // The image stays 7 wide and the spare width is split evenly: (17 - 7) / 2 = 5, hence x = 105.
    // Its length follows the divider.
    EXPECT_EQ(split.dividerImageRect(QRectF(100, 0, 17, 300)), QRectF(105, 0, 7, 300));
}

TEST(MouseViews, ClicksFallThroughATextAndStopAtAMouseView)
{
    ClickCounter window;
    window.resize(200, 100);
    auto *text = new NoMouseTextField(&window);
    text->setText(QStringLiteral("through"));
    text->setGeometry(0, 0, 100, 100);
    auto *wall = new MouseView(&window);
    wall->setGeometry(100, 0, 100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The click goes to the native window, so Qt itself picks the child under the point. Sent
    // straight to a child widget, it would bypass that choice.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(window.presses, 1);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 50));
    EXPECT_EQ(window.presses, 1);
}

TEST(CustomTextField, TheInsertionPointIsGrey165WhileFocused)
{
    QWidget window;
    window.resize(220, 40);
    auto *field = new CustomTextField(&window);
    field->setGeometry(10, 7, 200, 26);
    field->setText(QStringLiteral("abc"));
    window.show();
    window.activateWindow();
    // Only an active window can give its field the keyboard focus, so this has to come before
    // setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus() && field->caretShown(); }, 2000));
    const QImage image = field->grab().toImage();
    // Counts exact matches along the middle row, which the caret crosses. The loop runs over the
    // image's own width, which may differ from the field's on a scaled display.
    int caretPixels = 0;
    for (int x = 0; x < image.width(); ++x)
        caretPixels += QColor(image.pixel(x, image.height() / 2)) == QColor(165, 165, 165) ? 1 : 0;
    EXPECT_GE(caretPixels, 1);
    EXPECT_EQ(field->insertionPointColor(), QColor(165, 165, 165));
    field->clearFocus();
    EXPECT_FALSE(field->caretShown());
}

// The knob is 14 wide in a slider of 114, which leaves 100 pixels of travel, one for each step of
// the range. At 100 its right edge is 100 + 14 - 1 = 113. The bar starts half a knob in, at 7, and
// is 100 long, so the knob's centre runs from one end to the other.
TEST(CustomSliderCell, KnobFollowsTheValueAlongTheBar)
{
    CustomSliderCell slider;
    slider.resize(114, 20);
    slider.setRange(0, 100);
    slider.setValue(0);
    EXPECT_EQ(slider.knobRect(), QRect(0, 3, 14, 14));
    slider.setValue(50);
    EXPECT_EQ(slider.knobRect().x(), 50);
    slider.setValue(100);
    EXPECT_EQ(slider.knobRect().right(), 113);
    EXPECT_EQ(slider.barRect(), QRect(7, 8, 100, 4));
}

#include "SwitchAndDecorativeViewsTest.moc"
