/*
 * Serves a category's items to a list view by role, reading each value from the item itself
 * whenever the view asks. Replacing the list resets the model; after a tick, checksChanged is
 * enough.
 */
#include "ScanCode/ui/FileItemModel.h"

#include "public/CommonFunction.h"
#include "public/ReasonText.h"

void FileItemModel::setItems(const ScaneOuputObjectList &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

ScaneOuputObjectPtr FileItemModel::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : ScaneOuputObjectPtr();
}

void FileItemModel::checksChanged(int row)
{
    // An empty list has no first or last index to report.
    if (m_items.isEmpty())
        return;
    // With five items, -1 reports rows 0 to 4 and 3 reports row 3 alone.
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? int(m_items.size()) - 1 : row;
    emit dataChanged(index(first), index(last), {Qt::CheckStateRole});
}

int FileItemModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant FileItemModel::data(const QModelIndex &index, int role) const
{
    const ScaneOuputObjectPtr item = itemAt(index.row());
    if (!index.isValid() || !item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->name();
    case Qt::CheckStateRole:
        return item->isCheck() ? Qt::Checked : Qt::Unchecked;
    case ItemRole:
        return QVariant::fromValue(item);
    case SizeTextRole:
        return CommonFunction::getSizeString(item->fileSize());
    case CanotRemoveRole:
        return item->canotRemove();
    case CanotRemoveWhyRole:
    case Qt::ToolTipRole:
        return item->canotRemove() ? ReasonText::localized(item->canotRemoveWhy()) : QString();
    case IconKeyRole:
        // An item without an icon name of its own is keyed by its path.
        return item->icon().isEmpty() ? item->path() : item->icon();
    default:
        return {};
    }
}
