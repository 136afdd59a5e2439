/*
 * Forwards row counts and data requests to the owner's functions and wraps the owner's changes in
 * the signals a view needs.
 */
#include "public/ui/CountedListModel.h"

CountedListModel::CountedListModel(QObject *parent, Count count, Data data)
    : QAbstractListModel(parent)
    , m_count(std::move(count))
    , m_data(std::move(data))
{ }

int CountedListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : m_count();
}

QVariant CountedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_data)
        return QVariant();
    return m_data(index.row(), role);
}

void CountedListModel::reset(const std::function<void()> &change)
{
    beginResetModel();
    // Must run between the two calls, so that views drop their old indexes along with the old
    // rows.
    change();
    endResetModel();
}

void CountedListModel::changed(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const QModelIndex at = index(row, 0);
    emit dataChanged(at, at);
}
