#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QIcon>

#include "public/ScaneOuputObject.h"

// The privacy items of one group as a tree model: browsers, their items (for
// history the days, then the visits). Every row reads its engine item when
// drawn, so a tick repaints without rebuilding rows, and a history of a
// million visits is one reset that looks at none of them: an index holds
// its parent item and its row, and only groups are looked up by item. A box
// shows and sets the checks through the engine, which keeps the counts; a
// box that showed some checked goes off, as its click means "none".
class PrivacyItemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    PrivacyItemModel(int groupHeight, int itemHeight, QObject *parent = nullptr);
    void setFonts(const QFont &group, const QFont &item);

    void setItems(const ScaneOuputObjectList &roots);
    ScaneOuputObjectPtr itemAt(const QModelIndex &index) const;
    QModelIndex indexOf(const ScaneOuputObject *item) const;
    static Qt::CheckState stateOf(const ScaneOuputObject &item);
    // Tells the views that boxes changed after a change made elsewhere.
    void refreshChecks();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // A box was clicked; the items' checks changed.
    void checkClicked();
    // Checks changed in a list of leaves too long to tell row by row: a view
    // walks every row of a range it is told of, a million for a big day.
    // Views repaint what they show instead.
    void longListChecked();

private:
    struct Place
    {
        const ScaneOuputObject *parent;
        int row;
    };
    const ScaneOuputObjectList &childrenOf(const ScaneOuputObject *parent) const;
    // The item a valid index of this model stands for; nullptr when its parent is gone.
    const ScaneOuputObject *itemOf(const QModelIndex &index) const;
    void placeGroups(const ScaneOuputObject *parent, const ScaneOuputObjectList &items) const;
    void changedBelow(const QModelIndex &parent);

    ScaneOuputObjectList m_roots;
    // The groups' places, filled as their rows are made: a list of leaves is never looked through.
    mutable QHash<const ScaneOuputObject *, Place> m_groups;
    // The group itemOf found last, known to be placed.
    mutable const ScaneOuputObject *m_lastGroup = nullptr;
    mutable QHash<QString, QIcon> m_icons;
    QFont m_groupFont;
    QFont m_itemFont;
    int m_groupHeight;
    int m_itemHeight;
};
