/*
 * Covers itself with a named image through ImageDrawing::tile, with a zero offset, on every
 * repaint.
 */
#include "public/ui/TopTileView2.h"

#include <QPaintEvent>
#include <QPainter>

#include "public/ui/ImageDrawing.h"

TopTileView2::TopTileView2(QWidget *parent)
    : QWidget(parent)
{ }

void TopTileView2::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ImageDrawing::tile(p, QRectF(rect()), QStringLiteral("searchlist-navigation2"), QPointF(0, 0));
}
