/*
 * Draws the background and the regular selection as images stretched over the whole row, whatever
 * part is dirty.
 */
#include "public/ui/CustomTableRowView.h"

#include <QPainter>

#include "public/ui/ImageDrawing.h"

CustomTableRowView::CustomTableRowView(QWidget *parent)
    : TableRowView(parent)
{ }

void CustomTableRowView::drawBackground(QPainter &painter, const QRect &)
{
    ImageDrawing::stretch(painter, QRectF(rect()), QStringLiteral("list-right"));
}

void CustomTableRowView::drawSelection(QPainter &painter, const QRect &dirty)
{
    // Other highlight styles have no image here and go to the base class.
    if (highlightStyle() != HighlightStyle::Regular) {
        TableRowView::drawSelection(painter, dirty);
        return;
    }
    ImageDrawing::stretch(painter, QRectF(rect()), QStringLiteral("list-right-select"));
}
