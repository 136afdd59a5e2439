/*
 * Covers the whole widget with one tiled image at every paint, the pattern anchored at the
 * widget's top left corner.
 */
#include "public/ui/LeftTileView.h"

#include <QPaintEvent>
#include <QPainter>

#include "public/ui/ImageDrawing.h"

LeftTileView::LeftTileView(QWidget *parent)
    : QWidget(parent)
{ }

void LeftTileView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ImageDrawing::tile(p, QRectF(rect()), QStringLiteral("main-leftpanel"), QPointF(0, 0));
}
