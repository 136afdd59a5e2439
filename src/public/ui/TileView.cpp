/*
 * Covers itself with a named image through ImageDrawing::tile, with a zero offset, on every
 * repaint.
 */
#include "public/ui/TileView.h"

#include <QPaintEvent>
#include <QPainter>

#include "public/ui/ImageDrawing.h"

TileView::TileView(QWidget *parent)
    : QWidget(parent)
{ }

void TileView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ImageDrawing::tile(p, QRectF(rect()), QStringLiteral("background－mid"), QPointF(0, 0));
}
