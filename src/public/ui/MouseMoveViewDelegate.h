#pragma once

#include <QPointF>

// What a MouseMoveView reports; points are in its parent view's coordinates.
class MouseMoveViewDelegate
{
public:
    virtual ~MouseMoveViewDelegate() = default;
    virtual void enter(const QPointF &point) { Q_UNUSED(point) }
    // A horizontal move beyond the threshold, with its distance.
    virtual void moveX(float dx, const QPointF &point)
    {
        Q_UNUSED(dx)
        Q_UNUSED(point)
    }
    virtual void exit() { }
};
