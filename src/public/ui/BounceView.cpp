#include "public/ui/BounceView.h"

#include <QPainter>

BounceView::BounceView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BounceView::setBgColor(const QColor &color)
{
    m_bgColor = color;
    update();
}

void BounceView::paintEvent(QPaintEvent *)
{
    // A frame inset by one point at the bottom-left and three at the top-right,
    // with one slanted corner, as the drop art expects.
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setPen(QPen(m_bgColor, 1));
    painter.drawLine(QPointF(0, h - 1), QPointF(w - 2, h - 1));
    painter.drawLine(QPointF(w - 3, h - 2), QPointF(w - 3, 2));
    painter.drawLine(QPointF(w - 3, 2), QPointF(1, 2));
    painter.drawLine(QPointF(1, 2), QPointF(0, h - 1));
}
