/*
 * Fills only the exposed part of the widget, and paints nothing until a valid colour is set.
 */
#include "public/ui/ColorView.h"

#include <QPaintEvent>
#include <QPainter>

ColorView::ColorView(QWidget *parent)
    : QWidget(parent)
{ }

void ColorView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ColorView::paintEvent(QPaintEvent *event)
{
    if (!m_color.isValid())
        return;
    QPainter p(this);
    p.fillRect(event->rect(), m_color);
}
