#include "Itunes/ui/ItunesRowDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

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

QString ItunesRowDelegate::shownName(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index.siblingAtColumn(ItunesItemModel::NameColumn));
    QStyle *style = styleOf(option);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, option.widget);
    // The style keeps this margin on either side of an item's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return cell.fontMetrics.elidedText(cell.text, cell.textElideMode, text.width() - 2 * margin);
}

QString ItunesRowDelegate::tipFor(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStringList lines;
    const QString name = index.siblingAtColumn(ItunesItemModel::NameColumn).data().toString();
    if (shownName(option, index) != name)
        lines.append(name);
    const QString why = index.data(Qt::ToolTipRole).toString();
    if (!why.isEmpty())
        lines.append(why);
    return lines.join(QLatin1Char('\n'));
}

bool ItunesRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = tipFor(option, index);
    QToolTip::showText(event->globalPos(), tip, view->viewport(), view->visualRect(index));
    event->setAccepted(!tip.isEmpty());
    return !tip.isEmpty();
}
