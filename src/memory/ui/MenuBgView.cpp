/*
 * Fills the widget with two vertical gradients side by side that meet at kColumnWidth; it keeps no
 * state, so each repaint follows the current size alone.
 */
#include "memory/ui/MenuBgView.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Bottom to top, from the first colour to the second.
void fillRising(QPainter &p, const QRectF &r, const QColor &bottom, const QColor &top)
{
    // Widget y grows downwards, so position 0 of the gradient lies at the bottom edge.
    QLinearGradient gradient(r.bottomLeft(), r.topLeft());
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    p.fillRect(r, gradient);
}

} // namespace

MenuBgView::MenuBgView(QWidget *parent)
    : QWidget(parent)
{ }

void MenuBgView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.save();
    fillRising(p, QRectF(0, 0, kColumnWidth, height()), QColor(13, 108, 245), QColor(47, 157, 255));
    fillRising(p, QRectF(kColumnWidth, 0, width() - kColumnWidth, height()), QColor(18, 114, 248), QColor(54, 167, 253));
    p.restore();
}
