/*
 * Gates the base row's selection drawing on a flag; changing the flag schedules a repaint to
 * match.
 */
#include "public/ui/EnableTableCellView.h"

EnableTableCellView::EnableTableCellView(QWidget *parent)
    : TableRowView(parent)
{ }

void EnableTableCellView::setEnable(bool enable)
{
    m_enable = enable;
    update();
}

void EnableTableCellView::drawSelection(QPainter &painter, const QRect &dirty)
{
    if (m_enable)
        TableRowView::drawSelection(painter, dirty);
}
