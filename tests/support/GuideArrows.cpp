/*
 * Checks a guide step by plain geometry: the page, control, arrow and text are turned into global
 * rectangles, so widgets with different parents can be compared. Visibility is asserted first,
 * because a hidden widget's position proves nothing. A failed assertion leaves only this function,
 * and the calling test runs on.
 */
#include "support/GuideArrows.h"

#include <QLabel>
#include <gtest/gtest.h>

#include "public/ui/ImageView.h"
#include "toolscreen/GuideViewController.h"

namespace GuideArrows {

namespace {

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

void expectPointsAt(const GuideViewController *guide, int step, const QWidget *control, const QString &where, const QWidget *between)
{
    SCOPED_TRACE(where.toStdString());
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << "the step points at a control the page does not show";
    const QLabel *text = step == 0 ? guide->oneLabel() : guide->twoLabel();
    const ImageView *arrow = step == 0 ? guide->oneImage() : guide->twoImage();
    ASSERT_TRUE(text->isVisible());
    ASSERT_TRUE(arrow->isVisible());
    const QRect page = globalRect(guide);
    const QRect target = globalRect(control);
    const QRect pointer = globalRect(arrow);
    const QRect words = globalRect(text);
    EXPECT_TRUE(page.contains(target)) << "the control is not under the guide";
    EXPECT_TRUE(page.contains(pointer));
    EXPECT_NEAR(pointer.center().x(), target.center().x(), 2);
    // Largest gap allowed between arrow and control, in pixels. A visible control of height 30 in
    // between raises it to 12 + 30 + 12 = 54.
    int reach = 12;
    if (between && between->isVisible()) {
        const QRect kept = globalRect(between);
        EXPECT_FALSE(kept.intersects(pointer)) << "the arrow covers the control it should leave clear";
        EXPECT_FALSE(kept.intersects(words)) << "the text covers the control it should leave clear";
        reach += kept.height() + 12;
    }
    // QRect::bottom() is the last row inside, so a control at top 100 with height 20 ends at 119
    // and an arrow starting at 120 counts as below it.
    if (pointer.top() > target.bottom()) {
        EXPECT_LE(pointer.top() - target.bottom(), reach);
        EXPECT_EQ(arrow->imageName(), "guide-step-one") << "an arrow under the control points up";
        EXPECT_GE(words.top(), pointer.bottom());
    } else {
        EXPECT_LE(pointer.bottom(), target.top()) << "the arrow lies on the control";
        EXPECT_LE(target.top() - pointer.bottom(), reach);
        EXPECT_EQ(arrow->imageName(), "guide-step-two") << "an arrow over the control points down";
        EXPECT_LE(words.bottom(), pointer.top());
    }
}

} // namespace GuideArrows
