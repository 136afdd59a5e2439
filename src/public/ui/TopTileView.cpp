/*
 * Covers itself with one named image through ImageDrawing::stretch, over its full rectangle on
 * every repaint.
 */
#include "public/ui/TopTileView.h"

#include <QPaintEvent>
#include <QPainter>

#include "public/ui/ImageDrawing.h"

TopTileView::TopTileView(QWidget *parent)
    : QWidget(parent)
{ }

void TopTileView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ImageDrawing::stretch(p, QRectF(rect()), QStringLiteral("list-control－2-mid"));
}
