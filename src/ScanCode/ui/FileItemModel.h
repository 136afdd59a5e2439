#pragma once

#include <QAbstractListModel>

#include "public/ScaneOuputObject.h"

// The rows of a junk category's file list: the category's items, in the
// engine's order. Filled in one reset, however many items a category holds;
// the items themselves carry the check state, so a tick only tells the view.
class FileItemModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        ItemRole = Qt::UserRole + 1, // the ScaneOuputObjectPtr
        SizeTextRole, // the size as the row shows it
        CanotRemoveRole, // the clean could not remove the item
        CanotRemoveWhyRole, // why it stayed, in the interface language (also the tool-tip)
        IconKeyRole, // a named image, or the path whose icon the row shows
    };

    using QAbstractListModel::QAbstractListModel;

    void setItems(const ScaneOuputObjectList &items);
    ScaneOuputObjectPtr itemAt(int row) const;
    // The check states of the rows changed (all of them, or one).
    void checksChanged(int row = -1);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    ScaneOuputObjectList m_items;
};
