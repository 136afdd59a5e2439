/*
 * Answers the view through two functions given at construction and stores no rows of its own.
 */
#include "toolscreen/PaintedRowModel.h"

PaintedRowModel::PaintedRowModel(QObject *parent, Count count, Data data)
    : QAbstractListModel(parent)
    , m_count(std::move(count))
    , m_data(std::move(data))
{ }

int PaintedRowModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : m_count();
}

QVariant PaintedRowModel::data(const QModelIndex &index, int role) const
{
    return index.isValid() ? m_data(index.row(), role) : QVariant();
}

void PaintedRowModel::reset(const std::function<void()> &change)
{
    beginResetModel();
    change();
    endResetModel();
}
