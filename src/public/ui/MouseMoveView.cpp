/*
 * Turns Qt's enter, move and leave events into delegate calls, with points converted to the parent
 * view's coordinates. Entering sets the reference point that later moves are measured from.
 * Without a delegate the point is still tracked.
 */
#include "public/ui/MouseMoveView.h"

#include "public/PathBarGeometry.h"
#include "public/ui/MouseMoveViewDelegate.h"

#include <QEnterEvent>
#include <QMouseEvent>

MouseMoveView::MouseMoveView(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends move events just while a button is held.
    setMouseTracking(true);
}

QPointF MouseMoveView::toParentView(const QPointF &localPoint) const
{
    if (!m_parentView || m_parentView == this)
        return localPoint;
    // mapTo needs the parent view to be an ancestor of this widget.
    return QPointF(mapTo(m_parentView, QPoint(0, 0))) + localPoint;
}

void MouseMoveView::pointerEntered(const QPointF &localPoint)
{
    m_lastPoint = toParentView(localPoint);
    if (m_delegate)
        m_delegate->enter(m_lastPoint);
}

void MouseMoveView::pointerMoved(const QPointF &localPoint)
{
    const QPointF point = toParentView(localPoint);
    const std::optional<double> dx = PathBarGeometry::countedMove(m_lastPoint.x(), point.x());
    // The reference point stays put on a small move, so slow steps add up until they count.
    if (!dx)
        return;
    m_lastPoint = point;
    if (m_delegate)
        m_delegate->moveX(float(*dx), point);
}

void MouseMoveView::pointerExited()
{
    if (m_delegate)
        m_delegate->exit();
}

void MouseMoveView::enterEvent(QEnterEvent *event)
{
    pointerEntered(event->position());
    QWidget::enterEvent(event);
}

void MouseMoveView::mouseMoveEvent(QMouseEvent *event)
{
    pointerMoved(event->position());
    QWidget::mouseMoveEvent(event);
}

void MouseMoveView::leaveEvent(QEvent *event)
{
    pointerExited();
    QWidget::leaveEvent(event);
}
