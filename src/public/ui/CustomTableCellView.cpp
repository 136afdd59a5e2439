/*
 * Turns enter and leave events into delegate calls, with m_hover deciding which of them count.
 * Showing, moving or resizing the cell installs the hover region afresh.
 */
#include "public/ui/CustomTableCellView.h"

#include "public/ui/DelegateCall.h"

CustomTableCellView::CustomTableCellView(QWidget *parent)
    : QWidget(parent)
{ }

void CustomTableCellView::myAddTrackingArea()
{
    // Removed first, so a repeated call replaces the region.
    m_hover.remove();
    m_hover.install();
    m_addTrack = true;
}

void CustomTableCellView::myRemoveTrackingArea()
{
    m_addTrack = false;
    m_hover.remove();
}

void CustomTableCellView::updateTrackingAreas()
{
    myAddTrackingArea();
}

void CustomTableCellView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // The delegate hears of it only if m_hover returns true, and one without a matching slot is
    // skipped.
    if (m_hover.enter())
        DelegateCall::send(m_delegate, "enterCell", this);
}

void CustomTableCellView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hover.leave())
        DelegateCall::send(m_delegate, "exitCell", this);
}

void CustomTableCellView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateTrackingAreas();
}

void CustomTableCellView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    updateTrackingAreas();
}

void CustomTableCellView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTrackingAreas();
}
