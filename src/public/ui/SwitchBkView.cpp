/*
 * Draws a pill-shaped switch track whose colour follows the active flag, read through fillColor()
 * on each repaint.
 */
#include "public/ui/SwitchBkView.h"

#include <QPainter>

SwitchBkView::SwitchBkView(QWidget *parent)
    : QWidget(parent)
{ }

QColor SwitchBkView::fillColor() const
{
    return m_active ? QColor(45, 140, 236) : QColor(104, 104, 117);
}

void SwitchBkView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    // Half the height rounds each end into a semicircle: a track 24 high gets a radius of 12.
    const qreal radius = height() / 2.0;
    p.drawRoundedRect(QRectF(0, 0, width(), height()), radius, radius);
}
