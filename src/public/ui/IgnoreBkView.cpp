/*
 * Paints a flat, filled pane with a thin border.
 */
#include "public/ui/IgnoreBkView.h"

#include <QPaintEvent>
#include <QPainter>

IgnoreBkView::IgnoreBkView(QWidget *parent)
    : QWidget(parent)
{ }

void IgnoreBkView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(244, 244, 244));
    p.setPen(QPen(QColor(193, 193, 193), 1));
    // Moved in by half a pixel, the one-wide stroke covers whole edge pixels instead of straddling
    // them.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
