/*
 * Draws the cells of the result tree and answers questions about where a row's box lies and how
 * its name reads. Painting and shownName both start from nameCell, which widens the name's cell by
 * what spareOfSize finds free, so the tip is decided on the text as it is drawn. The covered row
 * turns off both the size text and the widening, because live widgets then lie over the size
 * column.
 */
#include "Itunes/ui/ItunesRowDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QToolTip>
#include <QTreeView>

#include "Itunes/ui/ItunesItemModel.h"

namespace {

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// The room the size column leaves free at its left, beside the name: the
// width its right-aligned size does not take. None on a row that its path
// bar covers or that shows selected (the size cell's own fill would cut it).
int spareOfSize(const QStyleOptionViewItem &option, const QModelIndex &index, bool covered)
{
    const auto *tree = qobject_cast<const QTreeView *>(option.widget);
    if (!tree || covered || (tree->selectionModel() && tree->selectionModel()->isRowSelected(index.row(), index.parent())))
        return 0;
    const QModelIndex size = index.siblingAtColumn(ItunesItemModel::SizeColumn);
    const QVariant font = size.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : option.font);
    // The style keeps a margin at either side of a cell's text; a gap keeps name and size apart.
    const int margin = styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const int gap = 16;
    // With a 250 wide column, a size text of 60 and a margin of 3, the name gains 250 - 60 - 6 -
    // 16 = 168. A size too wide for its column gives 0, so the name's cell never shrinks.
    return qMax(0, tree->columnWidth(ItunesItemModel::SizeColumn) - metrics.horizontalAdvance(size.data().toString()) - 2 * margin - gap);
}

} // namespace

QStyleOptionViewItem ItunesRowDelegate::nameCell(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    const QModelIndex name = index.siblingAtColumn(ItunesItemModel::NameColumn);
    initStyleOption(&cell, name);
    // Only the right edge moves, so in a left-to-right layout the box stays where checkRect, which
    // uses the unwidened cell, reports it.
    cell.rect.setRight(cell.rect.right() + spareOfSize(option, name, isCovered(name)));
    return cell;
}

void ItunesRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    if (index.column() == ItunesItemModel::NameColumn) {
        cell = nameCell(option, index);
    } else {
        initStyleOption(&cell, index);
        if (isCovered(index))
            cell.text.clear();
    }
    // Drawn through the style directly: the base class's paint would run initStyleOption again and
    // bring back the size text cleared above.
    styleOf(option)->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
}

QSize ItunesRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight);
}

bool ItunesRowDelegate::isCovered(const QModelIndex &index) const
{
    // The column is left out, so either cell of the row matches. The parent is compared because
    // rows are numbered anew within each group.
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
    const QStyleOptionViewItem cell = nameCell(option, index);
    QStyle *style = styleOf(option);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, option.widget);
    // The style keeps this margin on either side of an item's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    // Repeats the cut the style makes when it draws: a text rectangle of 200 with a margin of 3
    // leaves 194 for the name.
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
    // An empty tip hides the one now showing, and the cell's rectangle makes a shown tip vanish
    // once the pointer leaves that cell.
    QToolTip::showText(event->globalPos(), tip, view->viewport(), view->visualRect(index));
    event->setAccepted(!tip.isEmpty());
    return !tip.isEmpty();
}
