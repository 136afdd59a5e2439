/*
 * Paints a bar whose filled width follows the last progress given; each update stores the value
 * and schedules a repaint.
 */
#include "photos/ui/SweepProgressView.h"

#include <QPainter>

SweepProgressView::SweepProgressView(QWidget *parent)
    : QWidget(parent)
{ }

void SweepProgressView::updateProgrss(float progress)
{
    m_currentProgress = progress;
    update();
}

void SweepProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Clamped here, so 1.3 fills the width and -0.2 nothing.
    const qreal share = qBound(0.0, qreal(m_currentProgress), 1.0);
    painter.fillRect(QRectF(0, 0, share * width(), height()), QColor::fromRgbF(0.992f, 0.498f, 0.078f));
}
