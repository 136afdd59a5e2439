/*
 * Stretches one image over the whole row as its background; selection drawing stays with the base
 * class.
 */
#include "public/ui/DateTableRowView.h"

#include <QPainter>

#include "public/ui/ImageDrawing.h"

DateTableRowView::DateTableRowView(QWidget *parent)
    : TableRowView(parent)
{ }

void DateTableRowView::drawBackground(QPainter &painter, const QRect &)
{
    ImageDrawing::stretch(painter, QRectF(rect()), QStringLiteral("list-control-date"));
}
