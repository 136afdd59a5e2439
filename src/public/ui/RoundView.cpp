/*
 * Paints a one-pixel grey outline just inside the widget's edge.
 */
#include "public/ui/RoundView.h"

#include <QPaintEvent>
#include <QPainter>

RoundView::RoundView(QWidget *parent)
    : QWidget(parent)
{ }

void RoundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(QColor(163, 163, 163), 1));
    // The half-pixel inset keeps the pen's outer half from being clipped.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
