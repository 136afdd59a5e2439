#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <functional>

#include "public/ScaneOuputObject.h"

// The rows of an iTunes junk result pane: the category's items in the order
// shown and, unless the pane is flat, each group's members below it. Filled
// in one reset however many items there are; each row reads its item when
// drawn, so a tick repaints without rebuilding rows. Column 0 is the box,
// icon and name, column 1 the size. A box click is handed to the pane, which
// decides what a group's click means.
class ItunesItemModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, SizeColumn, ColumnCount };
    using IconOf = std::function<QIcon(const ScaneOuputObjectPtr &)>;

    explicit ItunesItemModel(QObject *parent = nullptr);

    // A flat pane shows groups as rows of their own, without members.
    void setFlat(bool flat) { m_flat = flat; }
    bool isFlat() const { return m_flat; }
    void setIconOf(IconOf iconOf) { m_iconOf = std::move(iconOf); }
    void setFont(const QFont &font);

    void setItems(const ScaneOuputObjectList &items);
    ScaneOuputObjectPtr itemAt(const QModelIndex &index) const;
    QModelIndex indexOf(const ScaneOuputObjectPtr &item) const;
    // A group row: it shows its members and has no path of its own to act on.
    bool isGroup(const ScaneOuputObjectPtr &item) const;
    Qt::CheckState stateOf(const ScaneOuputObjectPtr &item) const;
    // The size a row shows: a group's is that of the members it still has.
    static qint64 shownSize(const ScaneOuputObjectPtr &item);
    // The checks changed elsewhere: the boxes paint again.
    void refreshChecks();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The box of the item's row was clicked to another state.
    void checkClicked(const ScaneOuputObjectPtr &item);

private:
    struct Place
    {
        int top;
        int member; // -1 for a top-level row
    };

    ScaneOuputObjectList m_items;
    // Each top-level row's members as they were at the fill.
    QList<ScaneOuputObjectList> m_members;
    QHash<const ScaneOuputObject *, Place> m_places;
    // Icons come from files or the system: each item's is looked up once.
    mutable QHash<const ScaneOuputObject *, QIcon> m_icons;
    IconOf m_iconOf;
    QFont m_font;
    QFont m_groupFont;
    QFont m_sizeFont;
    bool m_flat = false;
};
