/*
 * Computes rectangles centred on a point and the bounds origins that move a rectangle's centre to
 * (0, 0).
 */
#include "public/ui/SomeGeometryExtensions.h"

QRectF SomeGeometryExtensions::centerRect(const QRectF &rect, const QPointF &point)
{
    const float w = float(rect.width());
    const float h = float(rect.height());
    return QRectF(point.x() - w / 2.0f, point.y() - h / 2.0f, w, h);
}

QPointF SomeGeometryExtensions::centerOriginInRect(const QRectF &rect, const QPointF &boundsOrigin)
{
    // Bounds 100 by 50 at (0, 0) give (-50, -25).
    return boundsOrigin - rect.center();
}

QPointF SomeGeometryExtensions::centerOriginInBounds(const QRectF &bounds)
{
    return centerOriginInRect(bounds, bounds.topLeft());
}
