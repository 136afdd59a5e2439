/*
 * Paints itself by tiling one named image over the rectangle to redraw, handing on that
 * rectangle's top edge.
 */
#include "public/ui/BottomTileView.h"

#include <QPaintEvent>
#include <QPainter>

#include "public/ui/ImageDrawing.h"

BottomTileView::BottomTileView(QWidget *parent)
    : QWidget(parent)
{ }

void BottomTileView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    ImageDrawing::tile(p, QRectF(event->rect()), QStringLiteral("_control-panel－mid"), QPointF(0, event->rect().top()));
}
