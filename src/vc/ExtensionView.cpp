/*
 * Paints a chip's background from one flag: setSelected stores it and asks for a repaint, and
 * paintEvent later takes the colour from fillColor, so no stored colour can go stale.
 */
#include "vc/ExtensionView.h"

#include "toolscreen/SettingsStyle.h"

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
    // Selected, its white title reads on the selection blue.
    return m_select ? SettingsStyle::selectionColor() : QColor(236, 236, 236);
}

void ExtensionView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawRoundedRect(QRectF(rect()), 5, 5);
}
