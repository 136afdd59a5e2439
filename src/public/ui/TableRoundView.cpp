/*
 * Fills its whole area, corners included, with one flat grey on every repaint.
 */
#include "public/ui/TableRoundView.h"

#include <QPaintEvent>
#include <QPainter>

TableRoundView::TableRoundView(QWidget *parent)
    : QWidget(parent)
{ }

void TableRoundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(QPoint(0, 0), size()), QColor(190, 190, 190));
}
