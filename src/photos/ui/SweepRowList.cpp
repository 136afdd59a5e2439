/*
 * A list view that stores only a row count and leaves the look of its rows to a painter callback.
 * The model reads the count through a lambda, and the delegate calls the painter for each row it
 * draws. The check box is no widget but a rectangle from checkRect(), tested on press and release,
 * with m_pressedCheck linking the two.
 */
#include "photos/ui/SweepRowList.h"

#include "public/ui/CountedListModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Holds a pointer to the list's painter, not a copy, so a painter set or replaced after
// construction is used at the next paint.
class RowDelegate : public QStyledItemDelegate
{
public:
    RowDelegate(SweepRowList *list, SweepRowList::RowPainter *painter)
        : QStyledItemDelegate(list)
        , m_list(list)
        , m_painter(painter)
    { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(0, m_list->rowHeight()); }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!*m_painter)
            return;
        // Saving and restoring keeps a pen or clip set by the callback from leaking into the next
        // row.
        painter->save();
        (*m_painter)(painter, option.rect, index.row(), option.state & QStyle::State_Selected);
        painter->restore();
    }

private:
    SweepRowList *m_list;
    SweepRowList::RowPainter *m_painter;
};

} // namespace

SweepRowList::SweepRowList(int rowHeight, int checkX, QWidget *parent)
    : QListView(parent)
    , m_model(new CountedListModel(
          this, [this] { return m_rows; },
          [this](int row, int role) {
              const QString tip = role == Qt::ToolTipRole ? toolTipOf(row) : QString();
              return tip.isEmpty() ? QVariant() : QVariant(tip);
          }))
    , m_rowHeight(rowHeight)
    , m_checkX(checkX)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_model);
    setItemDelegate(new RowDelegate(this, &m_painter));
    // Connected after setModel(), which installs a new selection model; an earlier connection
    // would listen to the old one.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
}

SweepRowList::~SweepRowList() = default;

void SweepRowList::setRowCount(int rows)
{
    m_model->reset([&] { m_rows = std::max(0, rows); });
    // After a reset the same number may mean another row, so a press still held is forgotten.
    m_pressedCheck = -1;
}

void SweepRowList::refreshRow(int row)
{
    m_model->changed(row);
}

int SweepRowList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void SweepRowList::setCurrentRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    // A row the model lacks, such as -1, clears the selection and the current row.
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void SweepRowList::scrollToRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (index.isValid())
        scrollTo(index);
}

QRect SweepRowList::rowRect(int row) const
{
    const QModelIndex index = m_model->index(row, 0);
    return index.isValid() ? visualRect(index) : QRect();
}

QRect SweepRowList::checkRect(int row) const
{
    const QRect rect = rowRect(row);
    // Centred vertically: a row at left 0, top 80 and 40 high, with m_checkX 10, gives a box at
    // 10,92.
    return rect.isEmpty() ? QRect() : QRect(rect.left() + m_checkX, rect.top() + (rect.height() - 16) / 2, 16, 16);
}

void SweepRowList::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const int row = indexAt(at).row();
    // The check box is a button of its own: it does not select the row.
    if (event->button() == Qt::LeftButton && row >= 0 && checkRect(row).contains(at)) {
        m_pressedCheck = row;
        event->accept();
        return;
    }
    m_pressedCheck = -1;
    QListView::mousePressEvent(event);
}

void SweepRowList::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressedCheck;
    // Cleared before the signal, so a handler that resets the list finds no press pending.
    m_pressedCheck = -1;
    if (pressed >= 0) {
        event->accept();
        // Releasing outside the box cancels the click. The base class never saw the press, so it
        // is not given the release either.
        if (checkRect(pressed).contains(event->position().toPoint()))
            emit checkClicked(pressed);
        return;
    }
    QListView::mouseReleaseEvent(event);
}
