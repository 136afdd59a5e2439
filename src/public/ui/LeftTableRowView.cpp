/*
 * Draws a one-point line at the row's bottom and a selection fill that stops short of it.
 */
#include "public/ui/LeftTableRowView.h"

#include <QPainter>

#include "public/ui/ImageDrawing.h"

LeftTableRowView::LeftTableRowView(QWidget *parent)
    : TableRowView(parent)
{ }

void LeftTableRowView::setNoline(bool noline)
{
    m_noline = noline;
    update();
}

void LeftTableRowView::drawBackground(QPainter &painter, const QRect &)
{
    if (m_noline)
        return;
    // In a row 30 high the line takes y 29, and the selection fill covers 0 to 28.
    ImageDrawing::stretch(painter, QRectF(0, height() - 1, width(), 1), QStringLiteral("listline"));
}

void LeftTableRowView::drawSelection(QPainter &painter, const QRect &dirty)
{
    if (highlightStyle() != HighlightStyle::Regular) {
        TableRowView::drawSelection(painter, dirty);
        return;
    }
    // The bottom line stays unfilled.
    painter.fillRect(QRect(0, 0, width(), height() - 1), QColor(65, 65, 73));
}
