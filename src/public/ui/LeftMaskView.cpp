/*
 * Paints a horizontal gradient whose colour depends on the selected flag; changing the flag
 * repaints.
 */
#include "public/ui/LeftMaskView.h"

#include <QLinearGradient>
#include <QPainter>

LeftMaskView::LeftMaskView(QWidget *parent)
    : QWidget(parent)
{ }

void LeftMaskView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QColor LeftMaskView::baseColor() const
{
    return m_selected ? QColor(39, 39, 43) : QColor(35, 35, 39);
}

void LeftMaskView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient gradient(0, 0, width(), 0);
    QColor clear = baseColor();
    // The end keeps the same red, green and blue, so just the opacity changes along the fade.
    clear.setAlpha(0);
    gradient.setColorAt(0, baseColor());
    gradient.setColorAt(1, clear);
    p.fillRect(QRect(QPoint(0, 0), size()), gradient);
}
