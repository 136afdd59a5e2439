#include "vc/ExtensionView.h"

#include <QPainter>

ExtensionView::ExtensionView(QWidget *parent)
    : QWidget(parent)
{ }

void ExtensionView::setSelected(bool selected)
{
    m_select = selected;
    update();
}

QColor ExtensionView::fillColor() const
{
    return m_select ? QColor(49, 146, 255) : QColor(236, 236, 236);
}

void ExtensionView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(QRectF(rect()), 5, 5);
}
