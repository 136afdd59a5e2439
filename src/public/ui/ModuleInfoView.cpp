/*
 * Tiles just the rectangle being redrawn, with the pattern's vertical origin at that rectangle's
 * top rather than the widget's.
 */
#include "public/ui/ModuleInfoView.h"

#include <QPaintEvent>
#include <QPainter>

#include "public/ui/ImageDrawing.h"

ModuleInfoView::ModuleInfoView(QWidget *parent)
    : QWidget(parent)
{ }

void ModuleInfoView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    ImageDrawing::tile(p, QRectF(event->rect()), QStringLiteral("hepl-panel"), QPointF(0, event->rect().top()));
}
