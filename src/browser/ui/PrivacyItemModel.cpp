#include "browser/ui/PrivacyItemModel.h"

#include <QSize>

#include "browser/BroswerManager.h"
#include "public/ui/NamedImage.h"

PrivacyItemModel::PrivacyItemModel(int groupHeight, int itemHeight, QObject *parent)
    : QAbstractItemModel(parent)
    , m_groupHeight(groupHeight)
    , m_itemHeight(itemHeight)
{ }

void PrivacyItemModel::setFonts(const QFont &group, const QFont &item)
{
    m_groupFont = group;
    m_itemFont = item;
}

void PrivacyItemModel::setItems(const ScaneOuputObjectList &roots)
{
    beginResetModel();
    m_roots = roots;
    m_places.clear();
    place(nullptr, m_roots);
    endResetModel();
}

void PrivacyItemModel::place(const ScaneOuputObject *parent, const ScaneOuputObjectList &items)
{
    for (int row = 0; row < items.size(); ++row) {
        const ScaneOuputObject *item = items.at(row).get();
        m_places.insert(item, Place{parent, row});
        if (item->hasSubObjects())
            place(item, item->subObjects());
    }
}

const ScaneOuputObjectList &PrivacyItemModel::childrenOf(const ScaneOuputObject *parent) const
{
    return parent ? parent->subObjects() : m_roots;
}

ScaneOuputObjectPtr PrivacyItemModel::itemAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const auto *item = static_cast<const ScaneOuputObject *>(index.internalPointer());
    const auto it = m_places.constFind(item);
    if (it == m_places.cend())
        return {};
    return childrenOf(it->parent).value(it->row);
}

QModelIndex PrivacyItemModel::indexOf(const ScaneOuputObject *item) const
{
    const auto it = m_places.constFind(item);
    if (it == m_places.cend())
        return {};
    return createIndex(it->row, 0, const_cast<ScaneOuputObject *>(item));
}

Qt::CheckState PrivacyItemModel::stateOf(const ScaneOuputObject &item)
{
    if (!item.hasSubObjects())
        return item.isCheck() ? Qt::Checked : Qt::Unchecked;
    switch (BroswerManager::checkStatus(item.subObjects())) {
    case 2:
        return Qt::Checked;
    case 1:
        return Qt::PartiallyChecked;
    }
    return Qt::Unchecked;
}

void PrivacyItemModel::refreshChecks()
{
    changedBelow({});
}

void PrivacyItemModel::changedBelow(const QModelIndex &parent)
{
    const ScaneOuputObjectList &items = childrenOf(static_cast<const ScaneOuputObject *>(parent.internalPointer()));
    if (items.isEmpty())
        return;
    emit dataChanged(index(0, 0, parent), index(int(items.size()) - 1, 0, parent), {Qt::CheckStateRole});
    for (int row = 0; row < items.size(); ++row) {
        if (items.at(row)->hasSubObjects())
            changedBelow(index(row, 0, parent));
    }
}

QModelIndex PrivacyItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const ScaneOuputObjectList &items = childrenOf(static_cast<const ScaneOuputObject *>(parent.internalPointer()));
    if (row >= items.size())
        return {};
    return createIndex(row, 0, items.at(row).get());
}

QModelIndex PrivacyItemModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const auto it = m_places.constFind(static_cast<const ScaneOuputObject *>(child.internalPointer()));
    if (it == m_places.cend() || !it->parent)
        return {};
    return indexOf(it->parent);
}

int PrivacyItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(childrenOf(static_cast<const ScaneOuputObject *>(parent.internalPointer())).size());
}

int PrivacyItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant PrivacyItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const auto &item = *static_cast<const ScaneOuputObject *>(index.internalPointer());
    const bool group = item.hasSubObjects();
    switch (role) {
    case Qt::DisplayRole:
        return item.name();
    case Qt::ToolTipRole:
        return group ? item.name() : item.path();
    case Qt::DecorationRole: {
        if (!group)
            return {};
        const QString name = item.icon();
        if (name.isEmpty())
            return {};
        auto it = m_icons.find(name);
        if (it == m_icons.end())
            it = m_icons.insert(name, QIcon(NamedImage::pixmap(name)));
        return *it;
    }
    case Qt::SizeHintRole:
        return QSize(1, group ? m_groupHeight : m_itemHeight);
    case Qt::FontRole:
        return group ? m_groupFont : m_itemFont;
    case Qt::CheckStateRole:
        return int(stateOf(item));
    }
    return {};
}

bool PrivacyItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const ScaneOuputObjectPtr item = itemAt(index);
    if (!item || role != Qt::CheckStateRole)
        return false;
    const bool on = stateOf(*item) == Qt::PartiallyChecked ? false : Qt::CheckState(value.toInt()) == Qt::Checked;
    item->setCheck(on);
    refreshChecks();
    emit checkClicked();
    return true;
}

Qt::ItemFlags PrivacyItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}
