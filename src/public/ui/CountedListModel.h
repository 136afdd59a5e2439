#pragma once

#include <QAbstractListModel>
#include <functional>

// The model behind a painted list whose rows live in the owner: it asks the
// owner how many rows there are (and, for a role, what a row holds), and
// tells the view of a whole new fill in one reset or of one changed row.
class CountedListModel : public QAbstractListModel
{
public:
    using Count = std::function<int()>;
    using Data = std::function<QVariant(int row, int role)>;

    CountedListModel(QObject *parent, Count count, Data data = Data());

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Runs `change` (which replaces the owner's rows) inside one reset.
    void reset(const std::function<void()> &change);
    void changed(int row);

private:
    Count m_count;
    Data m_data;
};
