#include "browser/ui/CookieTableRowView.h"

#include <QPainter>

void CookieTableRowView::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!(option.state & QStyle::State_Selected)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect, selectionColor());
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_Selected;
    plain.palette.setColor(QPalette::Text, Qt::white);
    QStyledItemDelegate::paint(painter, plain, index);
}
