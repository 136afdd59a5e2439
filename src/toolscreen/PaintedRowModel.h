#pragma once

#include <QAbstractListModel>
#include <functional>

// The model behind a painted list: the rows and their data come from the
// list itself; a change of contents is one reset.
class PaintedRowModel : public QAbstractListModel
{
public:
    using Count = std::function<int()>;
    using Data = std::function<QVariant(int row, int role)>;

    PaintedRowModel(QObject *parent, Count count, Data data);

    int rowCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Runs the change between the begin and end of one reset.
    void reset(const std::function<void()> &change);

private:
    Count m_count;
    Data m_data;
};
