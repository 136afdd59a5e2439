/*
 * Fills its whole area with one light gray at each repaint.
 */
#include "public/ui/GrayView.h"

#include <QPaintEvent>
#include <QPainter>

GrayView::GrayView(QWidget *parent)
    : QWidget(parent)
{ }

void GrayView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(246, 246, 246));
}
