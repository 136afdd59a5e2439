/*
 * Finds where a scroll bar's knob lies and paints it as a rounded rectangle. rect() asks the bar's
 * style for the slider area and sets its thickness; paint() fills such a rectangle. An empty
 * rectangle means no knob: rect() returns it when there is nothing to scroll, and paint() then
 * draws nothing.
 */
#include "public/ui/ScrollerKnob.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// The option a scroll bar hands its style, built from its public state.
QStyleOptionSlider optionOf(const QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    // initFrom() does not know the orientation, and styles read this flag besides the orientation
    // field.
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

} // namespace

QRect ScrollerKnob::rect(const QScrollBar *scroller)
{
    if (!scroller || scroller->maximum() <= scroller->minimum())
        return QRect();
    const QStyleOptionSlider option = optionOf(scroller);
    QRect knob = scroller->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, scroller);
    // Only the thickness is replaced; length and position along the bar stay as the style gave
    // them.
    if (scroller->orientation() == Qt::Vertical)
        knob.setWidth(8);
    else
        knob.setHeight(8);
    return knob;
}

void ScrollerKnob::paint(QPainter &painter, const QRect &knob, const QColor &colour)
{
    if (knob.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Radius 4 is half the thickness of 8, which makes the ends half circles.
    painter.drawRoundedRect(QRectF(knob), 4, 4);
}
