/*
 * Draws a two-level outline of add-ons and their files as a flat list of lines and swaps the line
 * under the mouse for real widgets. rebuild() flattens the add-ons, less the files of collapsed
 * ones, into m_lines, and line numbers are indexes into that list, so it changes only within
 * resetRows(). Painted lines, the live cell and the model read their texts and marks through
 * lineData(), which keeps both looks of a line alike. Clicks on painted lines come in through
 * viewportEvent(), presses on the live cell through eventFilter(). Folding is handled here, while
 * a clicked painted box only leaves as a signal.
 */
#include "uninstaller/ui/ExtensionFileList.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "public/ui/CountedListModel.h"
#include "public/ui/CustomTableCellView.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageDrawing.h"
#include "public/ui/ImageView.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"
#include "uninstaller/ui/AppDetailFileViewController.h"
#include "uninstaller/ui/FileRowHover.h"

namespace {

// The live cell's layout, which the painted line copies.
constexpr int leftMargin = 4;
constexpr int rightMargin = 12;
// Stands between box, icon and name, and between the name and the size.
constexpr int gap = 8;
constexpr int boxSide = 16;
constexpr int itemIconSide = 28;
constexpr int rowIconSide = 20;

// A cache of icons stays small: only lines that were shown fill it.
constexpr int iconCacheLimit = 4096;

QFont nameFont(int depth)
{
    return ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), depth ? 12 : 13);
}

QColor nameColor(int depth)
{
    return depth ? ToolScreenStyle::textColor() : ToolScreenStyle::titleColor();
}

QFont sizeFont()
{
    return ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 11);
}

// Where a line's content starts: add-ons leave room for their arrow.
int contentLeft(int depth)
{
    // An add-on's box starts at 18 * 1 + 4 = 22, a file's at 18 * 2 + 4 = 40, so files step in by
    // one arrow's width.
    return ExtensionFileList::indent * (depth + 1) + leftMargin;
}

QRect boxIn(const QRect &line, int depth)
{
    return QRect(line.left() + contentLeft(depth), line.top() + (line.height() - boxSide) / 2, boxSide, boxSide);
}

QRect iconIn(const QRect &line, int depth)
{
    const int side = depth ? rowIconSide : itemIconSide;
    // QRect::right() is the last pixel inside, hence the + 1. With the line at 0, an add-on's box
    // covers 22 to 37 and its icon starts at 38 + 8 = 46; a file's box covers 40 to 55 and its
    // icon starts at 64.
    return QRect(boxIn(line, depth).right() + 1 + gap, line.top() + (line.height() - side) / 2, side, side);
}

void paintArrow(QPainter *painter, const QRect &within, bool expanded)
{
    // Taken as QRectF to get the true middle: a strip 18 by 40 gives (9, 20), where
    // QRect::center() would round down to (8, 19).
    const QPointF c = QRectF(within).center();
    QPainterPath arrow;
    if (expanded) {
        arrow.moveTo(c.x() - 4, c.y() - 2);
        arrow.lineTo(c.x() + 4, c.y() - 2);
        arrow.lineTo(c.x(), c.y() + 3);
    } else {
        arrow.moveTo(c.x() - 2, c.y() - 4);
        arrow.lineTo(c.x() + 3, c.y());
        arrow.lineTo(c.x() - 2, c.y() + 4);
    }
    arrow.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(arrow, ToolScreenStyle::secondaryColor());
}

// Paints a resting line as the live cell lays it out.
class LineDelegate : public QStyledItemDelegate
{
public:
    explicit LineDelegate(ExtensionFileList *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(0, ExtensionFileList::lineHeight); }

    // The live cell covers its whole line, whatever the style would leave
    // for a check indicator.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int line = index.row();
        if (line < 0 || line >= m_list->count())
            return;
        const QRect r = option.rect;
        const int depth = m_list->lineData(line, ExtensionFileList::DepthRole).toInt();
        // The painter is shared with the lines drawn after this one, so each return below has to
        // restore its font, pen and hints.
        painter->save();
        // The live cell is see-through: its arrow stays painted under it.
        if (m_list->isExpandable(line))
            paintArrow(painter, QRect(r.left(), r.top(), ExtensionFileList::indent, r.height()), m_list->isExpanded(line));
        // The rest is left out for the hovered line, since it would show through the cell behind
        // the cell's own box and icon.
        if (m_list->liveRowIndex() == line) {
            painter->restore();
            return;
        }
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(boxIn(r, depth), NamedImage::pixmap(m_list->lineData(line, ExtensionFileList::CheckImageRole).toString()));
        const QPixmap icon = m_list->iconOf(line);
        const QRect iconBox = iconIn(r, depth);
        if (!icon.isNull())
            painter->drawPixmap(ImageDrawing::fitted(QRectF(iconBox), icon.deviceIndependentSize()), icon, QRectF(icon.rect()));

        const int right = r.right() + 1 - rightMargin;
        const QString size = m_list->lineData(line, ExtensionFileList::SizeTextRole).toString();
        int nameRight = right;
        if (!size.isEmpty()) {
            painter->setFont(sizeFont());
            painter->setPen(ToolScreenStyle::secondaryColor());
            const int width = painter->fontMetrics().horizontalAdvance(size);
            painter->drawText(QRect(right - width, r.top(), width, r.height()), Qt::AlignRight | Qt::AlignVCenter, size);
            nameRight = right - width - gap;
        }
        // In that example an add-on's name starts at 82 and is 158 wide. A list too narrow for any
        // name gives 0 instead of a negative width.
        const QRect name(iconBox.right() + 1 + gap, r.top(), qMax(0, nameRight - iconBox.right() - 1 - gap), r.height());
        painter->setFont(nameFont(depth));
        painter->setPen(nameColor(depth));
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, name.width()));
        painter->restore();
    }

private:
    // Not owned: the list is the delegate's parent, so it outlives every call made through this
    // pointer.
    ExtensionFileList *m_list;
};

} // namespace

ExtensionFileList::ExtensionFileList(QWidget *parent)
    : HoverRowList(parent)
{
    setObjectName(QStringLiteral("tableView"));
    setItemDelegate(new LineDelegate(this));
    attachRows();
}

ExtensionFileList::~ExtensionFileList() = default;

void ExtensionFileList::setItems(const AppItemList &items)
{
    // Items and lines are replaced within the reset, so the view never asks for a row that m_lines
    // no longer has.
    resetRows([&] {
        m_items = items;
        rebuild();
    });
}

// Each add-on gives one line, followed directly by its file lines if it is expandable and not
// collapsed. Three add-ons, with one file, with three files, and with two files but collapsed,
// give 1 + 4 + 1 = 6 lines.
void ExtensionFileList::rebuild()
{
    m_lines.clear();
    for (const AppItemPtr &item : std::as_const(m_items)) {
        m_lines.append({item, nullptr});
        if (!isItemExpandable(item) || m_collapsed.contains(item.get()))
            continue;
        for (const SubAppFileObjPtr &row : item->fileDatas())
            m_lines.append({item, row});
    }
}

// A file line answers with the add-on it belongs to. Null means the line is out of range, and the
// other methods rely on that as their range check.
AppItemPtr ExtensionFileList::itemAt(int line) const
{
    return line >= 0 && line < m_lines.size() ? m_lines[line].item : nullptr;
}

// Null stands for an add-on's line as well as for a line out of range; only itemAt() tells the two
// apart.
SubAppFileObjPtr ExtensionFileList::rowAt(int line) const
{
    return line >= 0 && line < m_lines.size() ? m_lines[line].row : nullptr;
}

int ExtensionFileList::lineOf(const AppItemPtr &item) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        // File lines carry the same item, so the add-on's own line is the one without a row.
        if (m_lines[i].item == item && !m_lines[i].row)
            return i;
    }
    return -1;
}

int ExtensionFileList::lineOf(const SubAppFileObjPtr &row) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        // Without the test of row, a null argument would match the first add-on line, whose row is
        // null too.
        if (row && m_lines[i].row == row)
            return i;
    }
    return -1;
}

int ExtensionFileList::childCount(int line) const
{
    if (!itemAt(line) || rowAt(line))
        return 0;
    int children = 0;
    // File lines follow their add-on without a break, so the run ends at the next add-on or at the
    // end of the list.
    while (line + 1 + children < m_lines.size() && m_lines[line + 1 + children].row)
        ++children;
    return children;
}

bool ExtensionFileList::isExpandable(int line) const
{
    return itemAt(line) && !rowAt(line) && isItemExpandable(itemAt(line));
}

bool ExtensionFileList::isExpanded(int line) const
{
    return isExpandable(line) && !m_collapsed.contains(itemAt(line).get());
}

// The line keeps its own number, as only lines after it appear or vanish. Nothing is reset when
// the state is already the wanted one or the line has no arrow.
void ExtensionFileList::setExpanded(int line, bool expanded)
{
    if (!isExpandable(line) || isExpanded(line) == expanded)
        return;
    const AppItem *item = itemAt(line).get();
    resetRows([&] {
        if (expanded)
            m_collapsed.remove(item);
        else
            m_collapsed.insert(item);
        rebuild();
    });
}

bool ExtensionFileList::isItemExpandable(const AppItemPtr &item)
{
    // A single file gets no line of its own; the add-on's line stands for it.
    return item && item->fileDatas().size() > 1;
}

// The item must not be null here, unlike in isItemExpandable().
QString ExtensionFileList::checkImageOf(const AppItemPtr &item)
{
    switch (item->checkStatus()) {
    case AppItem::All:
        return QStringLiteral("select");
    case AppItem::Some:
        return QStringLiteral("select-unselect");
    default:
        return QStringLiteral("unselect");
    }
}

QVariant ExtensionFileList::lineData(int line, int role) const
{
    // A line out of range gives an invalid value, which callers read as depth 0, an unchecked box
    // or an empty text.
    const AppItemPtr item = itemAt(line);
    if (!item)
        return QVariant();
    const SubAppFileObjPtr row = rowAt(line);
    switch (role) {
    case Qt::DisplayRole:
        return row ? StringAddition::lastPathComponent(row->path()) : item->name();
    case PathRole:
        return row ? row->path() : item->path();
    case Qt::CheckStateRole:
        if (row)
            return row->isCheck() ? Qt::Checked : Qt::Unchecked;
        return item->checkStatus() == AppItem::All ? Qt::Checked
            : item->checkStatus() == AppItem::Some ? Qt::PartiallyChecked
                                                   : Qt::Unchecked;
    case CheckImageRole:
        if (row)
            return row->isCheck() ? QStringLiteral("select") : QStringLiteral("unselect");
        return checkImageOf(item);
    case SizeTextRole: {
        // A size of 0 becomes an empty text, which lets the painted name use that room.
        const qint64 bytes = row ? row->size() : item->size();
        return bytes != 0 ? CommonFunction::getSizeString(bytes) : QString();
    }
    case DepthRole:
        return row ? 1 : 0;
    default:
        return QVariant();
    }
}

QVariant ExtensionFileList::rowData(int row, int role) const
{
    return lineData(row, role);
}

QPixmap ExtensionFileList::iconOf(int line) const
{
    const AppItemPtr item = itemAt(line);
    if (!item)
        return QPixmap();
    const SubAppFileObjPtr row = rowAt(line);
    const QString image = row ? row->icon() : item->image();
    const QString path = row ? row->path() : item->path();
    const int side = row ? rowIconSide : itemIconSide;
    // The side belongs to the key because one image and path can be wanted at 28 for an add-on and
    // at 20 for a file.
    const QString key = image + QLatin1Char('\n') + path + QLatin1Char('\n') + QString::number(side);
    auto found = m_icons.constFind(key);
    // An icon that came back null is stored as well, so a failed lookup is not repeated.
    if (found != m_icons.constEnd())
        return found.value();
    // At the limit the whole cache goes; lines shown afterwards fill it again.
    if (m_icons.size() >= iconCacheLimit)
        m_icons.clear();
    const QPixmap icon = AppDetailFileViewController::iconOf(image, path, side);
    m_icons.insert(key, icon);
    return icon;
}

// A line without a place in the view gives a null rectangle, which contains no point, so click
// tests on it fail.
QRect ExtensionFileList::boxRect(int line) const
{
    const QRect r = visualRect(rowModel()->index(line, 0));
    return r.isValid() ? boxIn(r, lineData(line, DepthRole).toInt()) : QRect();
}

QRect ExtensionFileList::arrowRect(int line) const
{
    const QRect r = visualRect(rowModel()->index(line, 0));
    // The whole strip left of the content takes the click, not just the small triangle. It covers
    // 0 to 17 and the box starts at 22, so the two never compete.
    return r.isValid() && isExpandable(line) ? QRect(r.left(), r.top(), indent, r.height()) : QRect();
}

CustomTableCellView *ExtensionFileList::hoveredCell() const
{
    // The cast holds because makeLiveRow() builds nothing but CustomTableCellView; null stays
    // null.
    return static_cast<CustomTableCellView *>(liveRow());
}

// Widgets in the live cell do not follow the model, so its box is dressed by hand. Lines are not
// reset, which keeps the hover. The box is found by the object name given in makeLiveRow().
void ExtensionFileList::refreshLines()
{
    if (CustomTableCellView *cell = hoveredCell())
        dressBox(cell->findChild<ImageButton *>(QStringLiteral("check")), liveRowIndex());
    viewport()->update();
}

void ExtensionFileList::dressBox(ImageButton *box, int line) const
{
    // The button knows only on and off, so a partly checked add-on counts as on; the image shows
    // the difference.
    box->setChecked(lineData(line, Qt::CheckStateRole).toInt() != Qt::Unchecked);
    box->setImage(NamedImage::pixmap(lineData(line, CheckImageRole).toString()));
}

QWidget *ExtensionFileList::makeLiveRow(int row)
{
    const int depth = lineData(row, DepthRole).toInt();
    auto *cell = new CustomTableCellView(viewport());
    cell->setObjectName(QStringLiteral("cell"));
    cell->setTableView(this);
    cell->setProperty("line", row);
    auto *layout = new QHBoxLayout(cell);
    // Margins, spacing and fixed sizes repeat what boxIn() and iconIn() compute. Change one side
    // alone and box and icon jump when the mouse enters the line.
    layout->setContentsMargins(contentLeft(depth), 0, rightMargin, 0);
    layout->setSpacing(gap);
    auto *box = new ImageButton(cell);
    box->setObjectName(QStringLiteral("check"));
    box->setCheckable(true);
    box->setCheckBoxLook(true);
    box->setFixedSize(boxSide, boxSide);
    box->setCursor(Qt::PointingHandCursor);
    box->setAlternateImage(NamedImage::pixmap(QStringLiteral("select-click")));
    dressBox(box, row);
    layout->addWidget(box);
    auto *icon = new ImageView(cell);
    icon->setObjectName(QStringLiteral("icon"));
    const int side = depth ? rowIconSide : itemIconSide;
    icon->setFixedSize(side, side);
    icon->setImage(iconOf(row));
    layout->addWidget(icon);

    QWidget *hover = FileRowHover::make(cell);
    for (const auto &[objectName, image] :
        {std::pair{"finder", QStringLiteral("list-finder")}, std::pair{"viewer", QStringLiteral("list-info")}}) {
        auto *button = new ImageButton(hover);
        FileRowHover::styleButton(button, objectName, image);
        hover->layout()->addWidget(button);
    }
    // The holder stretches over all the width right of the icon, where the resting line paints
    // name and size.
    layout->addWidget(hover, 1);

    // The view places the cell later; the path bar needs its width now.
    cell->setGeometry(visualRect(rowModel()->index(row, 0)));
    // Places the children at once; otherwise the layout would wait for a later event and the
    // holder would still have no proper width.
    layout->activate();
    return cell;
}

// The whole viewport is repainted because the line left behind needs its full painting back and
// the new one must shrink to its arrow.
void ExtensionFileList::liveRowChanged(QWidget *previous, QWidget *current)
{
    emit hoverChanged(static_cast<CustomTableCellView *>(previous), static_cast<CustomTableCellView *>(current));
    viewport()->update();
}

// Toggling resets the lines and ends the hover, so on true the callers return at once and do not
// touch the live cell again.
bool ExtensionFileList::arrowClicked(int line, const QPoint &at)
{
    if (!arrowRect(line).contains(at))
        return false;
    setExpanded(line, !isExpanded(line));
    return true;
}

bool ExtensionFileList::viewportEvent(QEvent *event)
{
    // An arrow folds on the press, as an outline's does; a box ticks on the release.
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (press || event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        const int line = indexAt(at).row();
        // The live line is left out, as its own widgets take its clicks. A point below the last
        // line has row -1 and goes on to the base class.
        if (mouse->button() == Qt::LeftButton && line >= 0 && line != liveRowIndex()) {
            if (press && arrowClicked(line, at))
                return true;
            if (!press && boxRect(line).contains(at)) {
                // No mark changes here: the receiver updates the item and then calls
                // refreshLines().
                emit checkToggled(line);
                return true;
            }
        }
    }
    return HoverRowList::viewportEvent(event);
}

bool ExtensionFileList::eventFilter(QObject *watched, QEvent *event)
{
    // The live cell lies over its line's arrow. The view watches the widgets
    // it places (setIndexWidget), so the cell's events pass here.
    if (watched == liveRow() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The position is relative to the cell, while arrowRect() works in viewport coordinates. A
        // press that the box or a button accepts stays with that widget and does not toggle the
        // arrow.
        const QPoint at = liveRow()->mapTo(viewport(), mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && arrowClicked(liveRowIndex(), at))
            return true;
    }
    return HoverRowList::eventFilter(watched, event);
}
