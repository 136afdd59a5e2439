/*
 * Covers the whole widget with one tiled image at every paint, the pattern anchored at the
 * widget's top left corner.
 */
#include "public/ui/MainTileView.h"

#include <QPaintEvent>
#include <QPainter>

#include "public/ui/ImageDrawing.h"

MainTileView::MainTileView(QWidget *parent)
    : QWidget(parent)
{ }

void MainTileView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ImageDrawing::tile(p, QRectF(rect()), QStringLiteral("main-panel－mid"), QPointF(0, 0));
}
