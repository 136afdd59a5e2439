/*
 * Prefers the model's size hint and lets the style measure rows without one.
 */
#include "toolscreen/ModelRowDelegate.h"

QSize ModelRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant hint = index.data(Qt::SizeHintRole);
    if (hint.isValid())
        return hint.toSize();
    return QStyledItemDelegate::sizeHint(option, index);
}
