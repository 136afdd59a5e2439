#pragma once

#include <QPointF>
#include <QRectF>

// Centring helpers for views that draw around their own centre.
class SomeGeometryExtensions
{
public:
    // A rectangle of the given size centred on the point (the size in single precision).
    static QRectF centerRect(const QRectF &rect, const QPointF &point);
    // The new bounds origin that puts the centre of `rect` (in the current
    // bounds coordinates, whose origin is `boundsOrigin`) at (0, 0).
    static QPointF centerOriginInRect(const QRectF &rect, const QPointF &boundsOrigin);
    // The same for the view's own bounds: once applied, applying it again changes nothing.
    static QPointF centerOriginInBounds(const QRectF &bounds);
};
