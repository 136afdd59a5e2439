#pragma once

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Drawing named images the way the views need them: stretched over a
// rectangle, tiled as a pattern from a phase point, or in three slices.
class ImageDrawing
{
public:
    // The whole image drawn into the rectangle, source-over, full opacity.
    static void stretch(QPainter &painter, const QRectF &rect, const QPixmap &image);
    static void stretch(QPainter &painter, const QRectF &rect, const QString &name);
    // The image repeated over the area at its own size, with one tile's corner at `phase`.
    static void tile(QPainter &painter, const QRectF &area, const QPixmap &image, const QPointF &phase);
    static void tile(QPainter &painter, const QRectF &area, const QString &name, const QPointF &phase);
    // Left image over the first `capWidth`, middle stretched between, right over the last `capWidth`.
    static void threeSlice(
        QPainter &painter, const QRectF &rect, const QString &left, const QString &mid, const QString &right, qreal capWidth);
    // The image drawn over `width` points: its rounded ends as they are, its
    // middle stretched between them; as it is when already that wide.
    static QPixmap widened(const QPixmap &image, int width);
    // The image scaled down (never up) to fit the rectangle, keeping its proportions, centred.
    static QRectF fitted(const QRectF &rect, const QSizeF &imageSize);
};
