#include "Itunes/ui/ItunesRowDelegate.h"

#include <QApplication>
#include <QPainter>

#include "Itunes/ui/ItunesItemModel.h"

namespace {

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

void ItunesRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (index.column() == ItunesItemModel::SizeColumn && isCovered(index))
        cell.text.clear();
    styleOf(option)->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
}

QSize ItunesRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
}

bool ItunesRowDelegate::isCovered(const QModelIndex &index) const
{
    return m_covered.isValid() && index.row() == m_covered.row() && index.parent() == m_covered.parent();
}

QRect ItunesRowDelegate::checkRect(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index.siblingAtColumn(ItunesItemModel::NameColumn));
    return styleOf(option)->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, option.widget);
}
