/*
 * Keeps one real widget in a list of painted rows and moves it with the mouse. Viewport events
 * turn the pointer position into a row for hoverRow(), which gets a widget from the subclass,
 * tells it of the swap and hands the widget to the view. Scrolling and resetting end the hover
 * through the same method with -1. The model calls back into the subclass's virtual methods, so
 * attachRows() has to wait until the subclass can answer.
 */
#include "toolscreen/HoverRowList.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "public/ui/CountedListModel.h"

HoverRowList::HoverRowList(QWidget *parent)
    : QListView(parent)
    , m_model(new CountedListModel(
          this, [this] { return rowCountShown(); }, [this](int row, int role) { return rowData(row, role); }))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    viewport()->setMouseTracking(true);
    // A scroll ends the hover look.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hoverRow(-1); });
}

HoverRowList::~HoverRowList() = default;

void HoverRowList::attachRows()
{
    setModel(m_model);
}

void HoverRowList::resetRows(const std::function<void()> &change)
{
    // The old rows must still be in the model here, because hoverRow() builds an index from the
    // previous row number.
    hoverRow(-1);
    m_model->reset(change);
}

void HoverRowList::hoverRow(int row)
{
    // A row past the end counts as none: with 5 rows, hoverRow(5) ends the hover.
    if (row >= rowCountShown())
        row = -1;
    if (liveRowIndex() == row)
        return;
    QWidget *previous = m_live;
    const int previousRow = m_liveRow;
    QWidget *current = row >= 0 ? makeLiveRow(row) : nullptr;
    // Both members change before the subclass and the view are called, so a nested call sees the
    // new state.
    m_live = current;
    m_liveRow = current ? row : -1;
    liveRowChanged(previous, current);
    if (previous) {
        // The view deletes it later: it may be handling this very event.
        setIndexWidget(m_model->index(previousRow, 0), nullptr);
        previous->hide();
    }
    if (current)
        setIndexWidget(m_model->index(row, 0), current);
}

QRect HoverRowList::checkRect(int row) const
{
    const QRect r = visualRect(m_model->index(row, 0));
    return r.isValid() ? checkArea(r.width()).translated(r.topLeft()) : QRect();
}

bool HoverRowList::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        hoverRow(indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row());
        break;
    case QEvent::Leave:
        // The live widget stays while the pointer is over it, even if the viewport was left.
        if (!m_live || !m_live->underMouse())
            hoverRow(-1);
        break;
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const int row = indexAt(at).row();
        if (row >= 0 && checkRect(row).contains(at) && liveRowIndex() != row)
            paintedCheckClicked(row);
        break;
    }
    default:
        break;
    }
    return QListView::viewportEvent(event);
}
