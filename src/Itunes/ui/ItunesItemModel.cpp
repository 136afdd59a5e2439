/*
 * Shows a list of scan items to a Qt view as a tree of at most two levels, with a name column that
 * carries the check box and a size column. setItems takes a snapshot of the rows and builds a
 * reverse lookup from item to place; itemAt and indexOf then translate between indexes and items.
 * Check states and sizes are not stored here but read from the items whenever the view asks. A
 * click on a box changes nothing in the model: it goes out as checkClicked, and refreshChecks
 * makes the view read the flags again after they have changed.
 */
#include "Itunes/ui/ItunesItemModel.h"

#include "Itunes/ItunesScanner.h"
#include "public/CommonFunction.h"
#include "public/ReasonText.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

// A top-level row's id is 0; a member's is its group's row plus one.
constexpr quintptr topId = 0;

} // namespace

// The size column keeps this font for good; setFont only affects the name column.
ItunesItemModel::ItunesItemModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_sizeFont(ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12))
{ }

void ItunesItemModel::setFont(const QFont &font)
{
    m_font = font;
    m_groupFont = font;
    m_groupFont.setBold(true);
}

// Whether an item gets member rows is decided here through isGroup, so m_flat must already have
// its value. The reset invalidates every index handed out before.
void ItunesItemModel::setItems(const ScaneOuputObjectList &items)
{
    beginResetModel();
    m_items = items;
    m_members.clear();
    m_members.reserve(m_items.size());
    m_places.clear();
    m_places.reserve(m_items.size());
    // Places and icons are keyed by raw pointer, so entries of the previous list must go: a new
    // item could reuse a freed address and pick up a stale icon.
    m_icons.clear();
    for (int top = 0; top < m_items.size(); ++top) {
        const ScaneOuputObjectPtr &item = m_items.at(top);
        // Member -1 marks a top-level row, which indexOf tests for.
        m_places.insert(item.get(), Place{top, -1});
        m_members.append(isGroup(item) ? item->subObjects() : ScaneOuputObjectList());
        const ScaneOuputObjectList &members = m_members.constLast();
        for (int member = 0; member < members.size(); ++member)
            m_places.insert(members.at(member).get(), Place{top, member});
    }
    endResetModel();
}

// Id 4 with row 2, for example, is the third member of the group in top row 3. value() yields a
// null item when a row is out of range.
ScaneOuputObjectPtr ItunesItemModel::itemAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    if (index.internalId() == topId)
        return m_items.value(index.row());
    return m_members.value(int(index.internalId() - 1)).value(index.row());
}

QModelIndex ItunesItemModel::indexOf(const ScaneOuputObjectPtr &item) const
{
    const auto it = item ? m_places.constFind(item.get()) : m_places.cend();
    if (it == m_places.cend())
        return {};
    if (it->member < 0)
        return createIndex(it->top, NameColumn, topId);
    return createIndex(it->member, NameColumn, quintptr(it->top) + 1);
}

bool ItunesItemModel::isGroup(const ScaneOuputObjectPtr &item) const
{
    return item && !m_flat && item->hasSubObjects();
}

Qt::CheckState ItunesItemModel::stateOf(const ScaneOuputObjectPtr &item) const
{
    if (!isGroup(item))
        return item && item->isCheck() ? Qt::Checked : Qt::Unchecked;
    switch (ItunesScanner::checkStatus(item->subObjects())) {
    case 2:
        return Qt::Checked;
    case 1:
        return Qt::PartiallyChecked;
    }
    return Qt::Unchecked;
}

// Tests for children directly rather than through isGroup, so an item with children shows their
// sum even in a flat list.
qint64 ItunesItemModel::shownSize(const ScaneOuputObjectPtr &item)
{
    return item->hasSubObjects() ? ItunesScanner::allSizeWithObj(item->subObjects()) : item->fileSize();
}

void ItunesItemModel::refreshChecks()
{
    if (m_items.isEmpty())
        return;
    const QList<int> roles{Qt::CheckStateRole};
    emit dataChanged(index(0, NameColumn), index(int(m_items.size()) - 1, NameColumn), roles);
    for (int top = 0; top < m_members.size(); ++top) {
        const int members = int(m_members.at(top).size());
        if (members > 0) {
            const QModelIndex group = index(top, NameColumn);
            // Both corners of a dataChanged range must share one parent, hence a separate signal
            // for each group's members.
            emit dataChanged(index(0, NameColumn, group), index(members - 1, NameColumn, group), roles);
        }
    }
}

QModelIndex ItunesItemModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return {};
    if (!parent.isValid())
        return row < m_items.size() ? createIndex(row, column, topId) : QModelIndex();
    // Members have no rows below them.
    if (parent.internalId() != topId || parent.row() >= m_members.size() || row >= m_members.at(parent.row()).size())
        return {};
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex ItunesItemModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == topId)
        return {};
    // Parents are always given in the name column, matching rowCount, which reports children under
    // that column only.
    return createIndex(int(child.internalId() - 1), NameColumn, topId);
}

int ItunesItemModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_items.size());
    if (parent.column() != NameColumn || parent.internalId() != topId)
        return 0;
    return int(m_members.value(parent.row()).size());
}

int ItunesItemModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant ItunesItemModel::data(const QModelIndex &index, int role) const
{
    const ScaneOuputObjectPtr item = itemAt(index);
    if (!item)
        return {};
    // An item a clean left says why over its whole row.
    if (role == Qt::ToolTipRole)
        return item->canotRemove() ? ReasonText::localized(item->canotRemoveWhy()) : QVariant();
    if (index.column() == SizeColumn) {
        switch (role) {
        case Qt::DisplayRole:
            return CommonFunction::getSizeString(shownSize(item));
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::FontRole:
            return m_sizeFont;
        case Qt::ForegroundRole:
            return ToolScreenStyle::listSecondaryColor();
        }
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return item->name();
    case Qt::CheckStateRole:
        return int(stateOf(item));
    case Qt::FontRole:
        return isGroup(item) ? m_groupFont : m_font;
    case Qt::DecorationRole: {
        if (!m_iconOf)
            return {};
        auto it = m_icons.find(item.get());
        // The icon is fetched on first request and kept, a null one included, so m_iconOf is not
        // called on every repaint.
        if (it == m_icons.end())
            it = m_icons.insert(item.get(), m_iconOf(item));
        return it->isNull() ? QVariant() : QVariant(*it);
    }
    }
    return {};
}

bool ItunesItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const ScaneOuputObjectPtr item = itemAt(index);
    if (!item || role != Qt::CheckStateRole || index.column() != NameColumn)
        return false;
    // A box set to the state it shows is no click.
    if (Qt::CheckState(value.toInt()) == stateOf(item))
        return false;
    // Only the item is passed on, not the requested state. A partly checked group arrives here as
    // well, since the view asks for Checked.
    emit checkClicked(item);
    return true;
}

Qt::ItemFlags ItunesItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows name files on disk: they are never edited.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == NameColumn ? flags | Qt::ItemIsUserCheckable : flags;
}
