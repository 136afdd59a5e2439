/*
 * Strokes a single antialiased outline along the widget's bounds, with no brush so the inside
 * stays unpainted.
 */
#include "memory/ui/MemRoundView.h"

#include <QPainter>

MemRoundView::MemRoundView(QWidget *parent)
    : QWidget(parent)
{ }

void MemRoundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(165, 165, 165), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()), 3, 3);
}
