/*
 * Paints a horizontal fade over the widget in a colour that depends on the selected flag.
 */
#include "public/ui/RightMaskView.h"

#include <QLinearGradient>
#include <QPainter>

RightMaskView::RightMaskView(QWidget *parent)
    : QWidget(parent)
{ }

void RightMaskView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QColor RightMaskView::baseColor() const
{
    return m_selected ? QColor(39, 39, 43) : QColor(35, 35, 39);
}

void RightMaskView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The gradient runs from x = width() to 0, so stop 0 is the right edge.
    QLinearGradient gradient(width(), 0, 0, 0);
    QColor clear = baseColor();
    clear.setAlpha(0);
    gradient.setColorAt(0, baseColor());
    gradient.setColorAt(1, clear);
    p.fillRect(QRect(QPoint(0, 0), size()), gradient);
}
