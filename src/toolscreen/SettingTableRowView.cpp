/*
 * Fills the full row rectangle, whatever part is dirty, in the regular highlight style and leaves
 * other styles to the base class.
 */
#include "toolscreen/SettingTableRowView.h"

#include "toolscreen/SettingsStyle.h"

#include <QPainter>

SettingTableRowView::SettingTableRowView(QWidget *parent)
    : TableRowView(parent)
{ }

void SettingTableRowView::drawSelection(QPainter &painter, const QRect &dirty)
{
    if (highlightStyle() != HighlightStyle::Regular) {
        TableRowView::drawSelection(painter, dirty);
        return;
    }
    painter.fillRect(rect(), SettingsStyle::selectionColor());
}
