/*
 * Paints a row's background and selection as three-slice images, the background chosen by the row
 * number's parity and the selection by isEmphasized(). The row number must be kept current through
 * setRow, which repaints.
 */
#include "public/ui/IphotoTableRowView.h"

#include <QPainter>

#include "public/ui/ImageDrawing.h"

IphotoTableRowView::IphotoTableRowView(QWidget *parent)
    : TableRowView(parent)
{ }

void IphotoTableRowView::setRow(qint64 row)
{
    m_row = row;
    update();
}

QString IphotoTableRowView::backgroundPrefix() const
{
    // Row 0 is white, row 1 black; an odd negative row leaves -1, not 0, and so is black too.
    return m_row % 2 == 0 ? QStringLiteral("list2-white-") : QStringLiteral("list2-black-");
}

QString IphotoTableRowView::selectionSuffix() const
{
    return isEmphasized() ? QString() : QStringLiteral("-nokey1");
}

void IphotoTableRowView::drawBackground(QPainter &painter, const QRect &)
{
    const QString prefix = backgroundPrefix();
    ImageDrawing::threeSlice(
        painter, QRectF(rect()), prefix + QStringLiteral("left"), prefix + QStringLiteral("mid"), prefix + QStringLiteral("right"), 2);
}

void IphotoTableRowView::drawSelection(QPainter &painter, const QRect &dirty)
{
    // Other highlight styles are left to the base class.
    if (highlightStyle() != HighlightStyle::Regular) {
        TableRowView::drawSelection(painter, dirty);
        return;
    }
    const QString suffix = selectionSuffix();
    ImageDrawing::threeSlice(painter, QRectF(rect()), QStringLiteral("list-select-left") + suffix,
        QStringLiteral("list-select-mid") + suffix, QStringLiteral("list-select-right") + suffix, 2);
}
