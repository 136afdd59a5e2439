#include "duplicates/ui/DuplicateCopyList.h"

#include <QAbstractListModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "duplicates/ui/DuplicateCopyRow.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenStyle.h"

namespace {

class CopyRows : public QAbstractListModel
{
public:
    explicit CopyRows(DuplicateCopyList *list)
        : QAbstractListModel(list)
        , m_list(list)
    { }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_list->count(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const DupFileInfoPtr copy = m_list->copy(index.row());
        if (role == Qt::DisplayRole && copy)
            return copy->path().section(QLatin1Char('/'), -1);
        if (role == Qt::ToolTipRole && copy)
            return DuplicateCopyRow::shownPath(copy->path());
        return QVariant();
    }
    void reset(const std::function<void()> &change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    DuplicateCopyList *m_list;
};

// Paints a row as DuplicateCopyRow lays itself out without its hover look.
class CopyRowDelegate : public QStyledItemDelegate
{
public:
    explicit CopyRowDelegate(DuplicateCopyList *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(0, DuplicateCopyRow::rowHeight); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const DupFileInfoPtr copy = m_list->copy(index.row());
        // The hovered row is a live widget that paints itself.
        if (!copy || (m_list->hoveredRow() && m_list->hoveredRow()->row() == index.row()))
            return;
        const QRect r = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap box = NamedImage::pixmap(copy->isCheck() ? QStringLiteral("select") : QStringLiteral("unselect"));
        if (!box.isNull()) {
            QSizeF drawn = box.deviceIndependentSize();
            if (drawn.width() > 18 || drawn.height() > 18)
                drawn.scale(QSizeF(18, 18), Qt::KeepAspectRatio);
            const QRectF check(r.left() + 12, r.top() + (DuplicateCopyRow::rowHeight - 18) / 2, 18, 18);
            painter->drawPixmap(QRectF(check.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), box, QRectF(box.rect()));
        }
        const int textWidth = qMax(0, r.width() - 40 - 8);
        const QFont nameFont = ToolScreenStyle::face(QStringLiteral("Helvetica Neue"), 13);
        const QFont pathFont = ToolScreenStyle::face(QStringLiteral("Helvetica Neue Light"), 11);
        painter->setFont(nameFont);
        painter->setPen(ToolScreenStyle::listTextColor());
        painter->drawText(QRect(r.left() + 40, r.top() + 4, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(nameFont).elidedText(copy->path().section(QLatin1Char('/'), -1), Qt::ElideRight, textWidth));
        painter->setFont(pathFont);
        painter->setPen(ToolScreenStyle::listSecondaryColor());
        painter->drawText(QRect(r.left() + 40, r.top() + 23, textWidth, 17), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(pathFont).elidedText(DuplicateCopyRow::shownPath(copy->path()), Qt::ElideRight, textWidth));
        painter->restore();
    }

private:
    DuplicateCopyList *m_list;
};

} // namespace

DuplicateCopyList::DuplicateCopyList(QWidget *parent)
    : QListView(parent)
    , m_model(new CopyRows(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setModel(m_model);
    setItemDelegate(new CopyRowDelegate(this));
    viewport()->setMouseTracking(true);
    // The pane's own background, as under the rows' widgets.
    viewport()->setBackgroundRole(QPalette::Window);
    // A scroll ends the hover look.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hoverRow(-1); });
}

DuplicateCopyList::~DuplicateCopyList() = default;

void DuplicateCopyList::setCopies(const DupFileInfoList &copies)
{
    hoverRow(-1);
    static_cast<CopyRows *>(m_model)->reset([&] { m_copies = copies; });
}

void DuplicateCopyList::hoverRow(int row)
{
    if (row >= count())
        row = -1;
    if (m_hovered && m_hovered->row() == row)
        return;
    DuplicateCopyRow *previous = m_hovered;
    DuplicateCopyRow *current = nullptr;
    if (row >= 0) {
        current = new DuplicateCopyRow(viewport());
        current->setCopy(m_copies.at(row), row);
    }
    m_hovered = current;
    emit hoverChanged(previous, current);
    if (previous) {
        // The view deletes it later: it may be handling this very event.
        setIndexWidget(m_model->index(previous->row(), 0), nullptr);
        previous->hide();
    }
    if (current)
        setIndexWidget(m_model->index(row, 0), current);
}

QRect DuplicateCopyList::checkRect(int row) const
{
    const QRect r = visualRect(m_model->index(row, 0));
    return r.isValid() ? QRect(r.left() + 12, r.top() + (DuplicateCopyRow::rowHeight - 18) / 2, 18, 18) : QRect();
}

void DuplicateCopyList::refreshChecks()
{
    viewport()->update();
}

bool DuplicateCopyList::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        hoverRow(indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row());
        break;
    case QEvent::Leave:
        if (!m_hovered || !m_hovered->underMouse())
            hoverRow(-1);
        break;
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const int row = indexAt(at).row();
        if (row >= 0 && checkRect(row).contains(at) && !(m_hovered && m_hovered->row() == row))
            emit checkToggled(row);
        break;
    }
    default:
        break;
    }
    return QListView::viewportEvent(event);
}
