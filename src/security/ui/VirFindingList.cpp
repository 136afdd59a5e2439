#include "security/ui/VirFindingList.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "platform/ui/Workspace.h"
#include "public/ReasonText.h"
#include "public/ui/CountedListModel.h"
#include "public/ui/NamedImage.h"
#include "security/VirtualScan.h"
#include "toolscreen/SecurityStyle.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

constexpr int edge = 16;
constexpr int gap = 10;

QFont nameFont()
{
    return ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13);
}
QFont folderFont()
{
    return ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 11);
}
QFont categoryFont()
{
    return ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 12);
}
QColor categoryColor()
{
    return QColor(200, 60, 50);
}

class FindingRowDelegate : public QStyledItemDelegate
{
public:
    explicit FindingRowDelegate(VirFindingList *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(0, VirFindingList::rowHeight); }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_list->paintRow(painter, option.rect, index.row());
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &, const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return false;
        const int row = index.row();
        const QPoint at = event->pos();
        QString tip;
        if (m_list->cannotRect(row).contains(at))
            tip = m_list->cannotReason(row);
        else if (m_list->finderRect(row).contains(at))
            tip = SecurityStyle::localized("Show in Finder");
        else if (m_list->infoRect(row).contains(at))
            tip = SecurityStyle::localized("Viewer");
        else if (m_list->categoryRect(row).contains(at))
            tip = m_list->threatName(row);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view);
        return true;
    }

private:
    VirFindingList *m_list;
};

} // namespace

VirFindingList::VirFindingList(QWidget *parent)
    : QListView(parent)
    , m_model(new CountedListModel(
          this, [this] { return count(); },
          [this](int row, int role) {
              if (role == Qt::DisplayRole)
                  return QVariant(nameText(row));
              if (role == Qt::CheckStateRole)
                  return QVariant(isChecked(row) ? Qt::Checked : Qt::Unchecked);
              return QVariant();
          }))
{
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(rowHeight / 2);
    setMouseTracking(true);
    setModel(m_model);
    setItemDelegate(new FindingRowDelegate(this));
    // Scrolling moves the rows under a still pointer: the next move enters anew.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_pointerRow = -1; });
}

VirFindingList::~VirFindingList() = default;

void VirFindingList::setFindings(const ScaneOuputObjectList &findings)
{
    m_model->reset([&] {
        m_findings = findings;
        m_icons.clear();
        m_hoverRow = -1;
        m_pointerRow = -1;
    });
}

void VirFindingList::refreshRow(int row)
{
    if (row >= 0 && row < count())
        m_model->changed(row);
}

void VirFindingList::refreshAll()
{
    viewport()->update();
}

void VirFindingList::setHoverRow(int row)
{
    const int before = m_hoverRow;
    m_hoverRow = row >= 0 && row < count() ? row : -1;
    if (before == m_hoverRow)
        return;
    refreshRow(before);
    refreshRow(m_hoverRow);
}

QString VirFindingList::nameText(int row) const
{
    return row >= 0 && row < count() ? m_findings.at(row)->path().section(QLatin1Char('/'), -1) : QString();
}

QString VirFindingList::folderText(int row) const
{
    return row >= 0 && row < count() ? m_findings.at(row)->path().section(QLatin1Char('/'), 0, -2) : QString();
}

QString VirFindingList::threatName(int row) const
{
    return row >= 0 && row < count() ? m_findings.at(row)->name() : QString();
}

QString VirFindingList::categoryText(int row) const
{
    if (row < 0 || row >= count())
        return QString();
    return SecurityStyle::localized(qPrintable(VirtualScan::typeNameWithName(m_findings.at(row)->name())));
}

bool VirFindingList::isChecked(int row) const
{
    return row >= 0 && row < count() && m_findings.at(row)->isCheck();
}

bool VirFindingList::showsCannotMark(int row) const
{
    return row >= 0 && row < count() && m_findings.at(row)->canotRemove();
}

QString VirFindingList::cannotReason(int row) const
{
    if (!showsCannotMark(row))
        return QString();
    const QString why = m_findings.at(row)->canotRemoveWhy();
    return why.isEmpty() ? SecurityStyle::localized("Cannot be removed") : ReasonText::localized(why);
}

VirFindingList::Parts VirFindingList::partsOf(int row) const
{
    if (row < 0 || row >= count())
        return Parts();
    return partsOf(row, visualRect(m_model->index(row, 0)));
}

VirFindingList::Parts VirFindingList::partsOf(int row, const QRect &r) const
{
    // Left to right: check, icon, texts; right to left: category, info,
    // finder (hovered row only), the cannot-remove mark.
    Parts parts;
    const int middle = r.top() + r.height() / 2;
    parts.check = QRect(r.left() + edge, middle - 8, 16, 16);
    parts.icon = QRect(parts.check.right() + 1 + gap, middle - 16, 32, 32);
    const int categoryWidth = QFontMetrics(categoryFont()).horizontalAdvance(categoryText(row)) + 2;
    int right = r.right() + 1 - edge;
    parts.category = QRect(right - categoryWidth, r.top(), categoryWidth, r.height());
    right = parts.category.left() - gap;
    if (showsFolderAndButtons(row)) {
        parts.info = QRect(right - 20, middle - 10, 20, 20);
        parts.finder = QRect(parts.info.left() - gap - 20, middle - 10, 20, 20);
        right = parts.finder.left() - gap;
    }
    if (showsCannotMark(row)) {
        parts.cannot = QRect(right - 16, middle - 8, 16, 16);
        right = parts.cannot.left() - gap;
    }
    const int textLeft = parts.icon.right() + 1 + gap;
    const int textWidth = qMax(0, right - textLeft);
    if (showsFolderAndButtons(row)) {
        const int nameHeight = QFontMetrics(nameFont()).height();
        const int folderHeight = QFontMetrics(folderFont()).height();
        const int top = middle - (nameHeight + folderHeight) / 2;
        parts.name = QRect(textLeft, top, textWidth, nameHeight);
        parts.folder = QRect(textLeft, top + nameHeight, textWidth, folderHeight);
    } else {
        parts.name = QRect(textLeft, r.top(), textWidth, r.height());
    }
    return parts;
}

QRect VirFindingList::checkRect(int row) const
{
    return partsOf(row).check;
}
QRect VirFindingList::finderRect(int row) const
{
    return partsOf(row).finder;
}
QRect VirFindingList::infoRect(int row) const
{
    return partsOf(row).info;
}
QRect VirFindingList::cannotRect(int row) const
{
    return partsOf(row).cannot;
}
QRect VirFindingList::categoryRect(int row) const
{
    return partsOf(row).category;
}
QRect VirFindingList::nameRect(int row) const
{
    return partsOf(row).name;
}
QRect VirFindingList::folderRect(int row) const
{
    return partsOf(row).folder;
}

QPixmap VirFindingList::iconOf(int row) const
{
    if (row < 0 || row >= count())
        return QPixmap();
    const ScaneOuputObject *finding = m_findings.at(row).get();
    auto found = m_icons.constFind(finding);
    if (found != m_icons.constEnd())
        return *found;
    const QPixmap icon = Workspace::iconForPath(finding->path()).pixmap(32, 32);
    m_icons.insert(finding, icon);
    return icon;
}

void VirFindingList::paintRow(QPainter *painter, const QRect &rowRect, int row) const
{
    if (row < 0 || row >= count())
        return;
    const Parts parts = partsOf(row, rowRect);
    painter->save();
    painter->fillRect(rowRect, row % 2 ? QColor(248, 248, 250) : QColor(Qt::white));
    painter->drawPixmap(parts.check, NamedImage::pixmap(isChecked(row) ? QStringLiteral("select") : QStringLiteral("unselect")));
    painter->drawPixmap(parts.icon, iconOf(row));

    painter->setFont(nameFont());
    painter->setPen(ToolScreenStyle::listTextColor());
    painter->drawText(
        parts.name, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(nameText(row), Qt::ElideRight, parts.name.width()));
    if (!parts.folder.isEmpty()) {
        painter->setFont(folderFont());
        painter->setPen(ToolScreenStyle::listSecondaryColor());
        painter->drawText(parts.folder, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(folderText(row), Qt::ElideRight, parts.folder.width()));
    }
    if (!parts.cannot.isEmpty())
        painter->drawPixmap(parts.cannot, NamedImage::pixmap(QStringLiteral("check-problem")));
    if (!parts.finder.isEmpty()) {
        painter->drawPixmap(parts.finder, NamedImage::pixmap(QStringLiteral("list-finder")));
        painter->drawPixmap(parts.info, NamedImage::pixmap(QStringLiteral("list-info")));
    }
    painter->setFont(categoryFont());
    painter->setPen(categoryColor());
    painter->drawText(parts.category, Qt::AlignRight | Qt::AlignVCenter, categoryText(row));
    painter->restore();
}

void VirFindingList::pointerAt(int row)
{
    if (row == m_pointerRow)
        return;
    const int before = m_pointerRow;
    m_pointerRow = row;
    if (before >= 0)
        emit exited(before);
    if (row >= 0)
        emit entered(row);
}

void VirFindingList::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int row = indexAt(at).row();
    pointerAt(row);
    // The row's buttons point as buttons do.
    const Parts parts = partsOf(row);
    const bool onButton = parts.check.contains(at) || parts.finder.contains(at) || parts.info.contains(at);
    viewport()->setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void VirFindingList::mousePressEvent(QMouseEvent *event)
{
    // The row's parts act on release, as buttons do; the press only aims.
    event->accept();
}

void VirFindingList::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void VirFindingList::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const int row = indexAt(at).row();
    if (row < 0)
        return;
    const Parts parts = partsOf(row);
    if (parts.check.contains(at))
        emit checkClicked(row);
    else if (parts.finder.contains(at))
        emit finderClicked(row);
    else if (parts.info.contains(at))
        emit infoClicked(row);
}

void VirFindingList::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_menuForRow)
        return;
    QMenu *menu = m_menuForRow(indexAt(event->pos()).row());
    if (menu && !menu->isEmpty())
        menu->popup(event->globalPos());
}

bool VirFindingList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        pointerAt(-1);
    return QListView::viewportEvent(event);
}
