/*
 * Draws a pill-shaped track in one fixed colour, with no state of its own.
 */
#include "public/ui/SwitchBkView2.h"

#include <QPainter>

SwitchBkView2::SwitchBkView2(QWidget *parent)
    : QWidget(parent)
{ }

void SwitchBkView2::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(117, 117, 133));
    // Half the height makes both ends semicircles.
    const qreal radius = height() / 2.0;
    p.drawRoundedRect(QRectF(0, 0, width(), height()), radius, radius);
}
