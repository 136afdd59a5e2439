/*
 * Passes mouse crossings on to a delegate when the hover tracker accepts them. The area is
 * installed from construction on, so a resize renews it without a check.
 */
#include "public/ui/TrackView.h"

#include "public/ui/DelegateCall.h"

TrackView::TrackView(QWidget *parent)
    : QWidget(parent)
{
    m_hover.install();
}

void TrackView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_hover.enter())
        DelegateCall::send(m_delegate, "mouseEnter", this);
}

void TrackView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hover.leave())
        DelegateCall::send(m_delegate, "mouseExit", this);
}

void TrackView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_hover.remove();
    m_hover.install();
}
