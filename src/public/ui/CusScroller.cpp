/*
 * Replaces the scroll bar's painting with a knob alone; ScrollerKnob supplies both its rectangle
 * and its drawing.
 */
#include "public/ui/CusScroller.h"

#include <QPainter>

#include "public/ui/ScrollerKnob.h"

CusScroller::CusScroller(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QRect CusScroller::knobRect() const
{
    return ScrollerKnob::rect(this);
}

void CusScroller::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ScrollerKnob::paint(p, knobRect(), QColor(61, 61, 61));
}
