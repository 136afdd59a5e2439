/*
 * Presents a tree of scan results to a Qt view, with check states read from the browser manager
 * and not stored here. An index carries its parent group in the internal pointer, null for a
 * top-level row, so the item itself is found by row in that group's list. m_groups records the
 * parent and row of each group met so far, which lets parent() climb without a search. Leaves are
 * not recorded, so a list of a million visits costs no extra memory. A click goes through
 * setData() to the manager, and changed rows are then announced.
 */
#include "browser/ui/PrivacyItemModel.h"

#include <QSize>

#include "browser/BroswerManager.h"
#include "public/ui/NamedImage.h"

namespace {
// Longer lists of leaves are repainted rather than told row by row.
constexpr int kRowsToldOneByOne = 2000;
} // namespace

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

// Replaces the whole tree inside a model reset, which makes the view drop its old indexes.
void PrivacyItemModel::setItems(const ScaneOuputObjectList &roots)
{
    beginResetModel();
    m_roots = roots;
    m_groups.clear();
    // Cleared with m_groups, because a new object could lie at the old address and pass for a
    // group already looked up.
    m_lastGroup = nullptr;
    placeGroups(nullptr, m_roots);
    endResetModel();
}

// Records groups from the top down. A list such as leaf, group, leaf is passed over by the test of
// its ends, and its group is recorded later by index().
void PrivacyItemModel::placeGroups(const ScaneOuputObject *parent, const ScaneOuputObjectList &items) const
{
    // A day's visits are all leaves: its list is not looked through. Groups
    // in a list that starts and ends with leaves are placed when shown.
    if (items.isEmpty() || (!items.first()->hasSubObjects() && !items.last()->hasSubObjects()))
        return;
    for (int row = 0; row < items.size(); ++row) {
        const ScaneOuputObject *item = items.at(row).get();
        if (!item->hasSubObjects())
            continue;
        m_groups.insert(item, Place{parent, row});
        placeGroups(item, item->subObjects());
    }
}

const ScaneOuputObjectList &PrivacyItemModel::childrenOf(const ScaneOuputObject *parent) const
{
    return parent ? parent->subObjects() : m_roots;
}

// Turns an index into its item, or null if the index is invalid, belongs to another model, names
// an unknown group or has a row past the end.
const ScaneOuputObject *PrivacyItemModel::itemOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const auto *parent = static_cast<const ScaneOuputObject *>(index.internalPointer());
    // Rows are mostly asked for one list at a time (a day's million when it
    // opens): its group is looked up once.
    if (parent && parent != m_lastGroup) {
        // The pointer is only compared here, not followed, so an index left from an earlier tree
        // is turned away without touching a deleted group.
        if (!m_groups.contains(parent))
            return nullptr;
        m_lastGroup = parent;
    }
    const ScaneOuputObjectList &items = childrenOf(parent);
    return index.row() < items.size() ? items.at(index.row()).get() : nullptr;
}

// Gives the list's own pointer object where itemOf() gives a raw one. itemOf() has already checked
// group and row, so at() stays in range.
ScaneOuputObjectPtr PrivacyItemModel::itemAt(const QModelIndex &index) const
{
    const ScaneOuputObject *item = itemOf(index);
    if (!item)
        return {};
    return childrenOf(static_cast<const ScaneOuputObject *>(index.internalPointer())).at(index.row());
}

// A group is found by one lookup. A leaf needs a walk through the lists of the recorded groups,
// which can be long, and gives an invalid index if it is in none of them.
QModelIndex PrivacyItemModel::indexOf(const ScaneOuputObject *item) const
{
    const auto found = m_groups.constFind(item);
    if (found != m_groups.cend())
        return createIndex(found->row, 0, const_cast<ScaneOuputObject *>(found->parent));
    // A leaf: looked for among the rows of the groups placed so far.
    QList<const ScaneOuputObject *> parents = m_groups.keys();
    // Null stands for the top level, so leaves without a group are searched as well.
    parents.append(nullptr);
    for (const ScaneOuputObject *parent : parents) {
        const ScaneOuputObjectList &items = childrenOf(parent);
        for (int row = 0; row < items.size(); ++row) {
            if (items.at(row).get() == item)
                return createIndex(row, 0, const_cast<ScaneOuputObject *>(parent));
        }
    }
    return {};
}

// The manager's 2 is checked and 1 partly checked; any other value counts as unchecked.
Qt::CheckState PrivacyItemModel::stateOf(const ScaneOuputObject &item)
{
    switch (BroswerManager::shareBroswerManager().checkStatusOf(item)) {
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

// Announces new check states for all rows under a parent. One dataChanged() may cover only rows of
// the same parent, hence one signal for each list and a recursion into the groups.
void PrivacyItemModel::changedBelow(const QModelIndex &parent)
{
    const ScaneOuputObjectList &items = childrenOf(parent.isValid() ? itemOf(parent) : nullptr);
    if (items.isEmpty())
        return;
    const bool leaves = !items.first()->hasSubObjects() && !items.last()->hasSubObjects();
    // A list of 2000 leaves still gets the range signal; from 2001 on, longListChecked() takes its
    // place.
    if (leaves && items.size() > kRowsToldOneByOne) {
        emit longListChecked();
        return;
    }
    emit dataChanged(index(0, 0, parent), index(int(items.size()) - 1, 0, parent), {Qt::CheckStateRole});
    if (leaves)
        return;
    for (int row = 0; row < items.size(); ++row) {
        if (items.at(row)->hasSubObjects())
            changedBelow(index(row, 0, parent));
    }
}

QModelIndex PrivacyItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const ScaneOuputObject *group = parent.isValid() ? itemOf(parent) : nullptr;
    if (parent.isValid() && !group)
        return {};
    const ScaneOuputObjectList &items = childrenOf(group);
    if (row >= items.size())
        return {};
    const ScaneOuputObject *item = items.at(row).get();
    // A group must be recorded before its index is handed out, or the view could not go down into
    // it: itemOf() and parent() know only recorded groups.
    if (item->hasSubObjects() && !m_groups.contains(item))
        m_groups.insert(item, Place{group, row});
    return createIndex(row, 0, const_cast<ScaneOuputObject *>(group));
}

// Child indexes point at their group. For a group at top-level row 2, the record is a null parent
// and row 2, giving an index with that row and a null pointer. A top-level child has a null
// pointer, is not in the map and so has no parent.
QModelIndex PrivacyItemModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const auto found = m_groups.constFind(static_cast<const ScaneOuputObject *>(child.internalPointer()));
    if (found == m_groups.cend())
        return {};
    return createIndex(found->row, 0, const_cast<ScaneOuputObject *>(found->parent));
}

int PrivacyItemModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return int(m_roots.size());
    const ScaneOuputObject *item = itemOf(parent);
    return item ? int(item->subObjects().size()) : 0;
}

bool PrivacyItemModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

int PrivacyItemModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant PrivacyItemModel::data(const QModelIndex &index, int role) const
{
    const ScaneOuputObject *found = itemOf(index);
    if (!found)
        return {};
    const ScaneOuputObject &item = *found;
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
        // Icons are kept by name, so rows with the same icon load the picture once and repaints do
        // not load it again.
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

// Handles a click on a check box. The manager may change the states of the groups above and the
// items below, so those rows are announced along with the clicked one.
bool PrivacyItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const ScaneOuputObjectPtr item = itemAt(index);
    if (!item || role != Qt::CheckStateRole)
        return false;
    // A partly checked row turns off whatever value the view asks for; otherwise the asked value
    // counts.
    const bool on = stateOf(*item) == Qt::PartiallyChecked ? false : Qt::CheckState(value.toInt()) == Qt::Checked;
    QList<const ScaneOuputObject *> above;
    QList<QModelIndex> rows{index};
    for (QModelIndex row = index.parent(); row.isValid(); row = row.parent()) {
        // Prepending puts the outermost group first. For a leaf in B inside A, above becomes A, B
        // while rows becomes leaf, B, A.
        above.prepend(itemOf(row));
        rows.append(row);
    }
    // Must come before the signals, since the view answers them by asking data(), which reads the
    // manager.
    BroswerManager::shareBroswerManager().setItemCheck(above, item, on);
    // The row, its groups and what lies below it changed; nothing else did.
    for (const QModelIndex &row : std::as_const(rows))
        emit dataChanged(row, row, {Qt::CheckStateRole});
    changedBelow(index);
    emit checkClicked();
    return true;
}

// Rows can be checked but not selected, as Qt::ItemIsSelectable is left out.
Qt::ItemFlags PrivacyItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}
