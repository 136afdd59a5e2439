/*
 * Offers stateless helpers that paint pixmaps stretched, tiled or sliced, and work out sizes for
 * them. The variants that take a name look the pixmap up and pass it to the pixmap variant, and
 * the three slices are three stretches. The drawing helpers return without drawing when the image
 * is null or the target is empty.
 */
#include "public/ui/ImageDrawing.h"

#include <QPainter>
#include <cmath>

#include "public/ui/NamedImage.h"

void ImageDrawing::stretch(QPainter &painter, const QRectF &rect, const QPixmap &image)
{
    if (image.isNull() || rect.isEmpty())
        return;
    // The hint, mode and opacity set below are undone at the end, so the caller's painter comes
    // back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawPixmap(rect, image, QRectF(image.rect()));
    painter.restore();
}

void ImageDrawing::stretch(QPainter &painter, const QRectF &rect, const QString &name)
{
    stretch(painter, rect, NamedImage::pixmap(name));
}

void ImageDrawing::tile(QPainter &painter, const QRectF &area, const QPixmap &image, const QPointF &phase)
{
    if (image.isNull() || area.isEmpty())
        return;
    const QSizeF size = image.deviceIndependentSize();
    // A tile without width or height would give a step of zero, and the loops below would not end.
    if (size.isEmpty())
        return;
    // First tile at or before the area's corner, on the grid through `phase`.
    const qreal startX = phase.x() + std::floor((area.left() - phase.x()) / size.width()) * size.width();
    // Rounding down also works when the phase lies past the corner: phase 30, corner 25 and tile
    // 10 give -1 and a start at 20, where cutting the fraction off would start at 30 and leave a
    // gap.
    const qreal startY = phase.y() + std::floor((area.top() - phase.y()) / size.height()) * size.height();
    painter.save();
    // Tiles at the edges stick out of the area and are cut here, within the clip the caller
    // already has.
    painter.setClipRect(area, Qt::IntersectClip);
    for (qreal y = startY; y < area.bottom(); y += size.height()) {
        for (qreal x = startX; x < area.right(); x += size.width())
            painter.drawPixmap(QRectF(QPointF(x, y), size), image, QRectF(image.rect()));
    }
    painter.restore();
}

void ImageDrawing::tile(QPainter &painter, const QRectF &area, const QString &name, const QPointF &phase)
{
    tile(painter, area, NamedImage::pixmap(name), phase);
}

void ImageDrawing::threeSlice(
    QPainter &painter, const QRectF &rect, const QString &left, const QString &mid, const QString &right, qreal capWidth)
{
    stretch(painter, QRectF(rect.left(), rect.top(), capWidth, rect.height()), left);
    // A rectangle 100 wide with caps of 10 leaves 80 for the middle. When the caps use up the
    // whole width, this part is empty and is skipped.
    stretch(painter, QRectF(rect.left() + capWidth, rect.top(), rect.width() - 2 * capWidth, rect.height()), mid);
    stretch(painter, QRectF(rect.right() - capWidth, rect.top(), capWidth, rect.height()), right);
}

QRectF ImageDrawing::fitted(const QRectF &rect, const QSizeF &imageSize)
{
    QSizeF size = imageSize;
    // An image of 200 by 100 in a 100 by 100 rectangle becomes 100 by 50, with 25 free above and
    // below.
    if (size.width() > rect.width() || size.height() > rect.height())
        size.scale(rect.size(), Qt::KeepAspectRatio);
    return QRectF(QPointF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2), size);
}

QPixmap ImageDrawing::widened(const QPixmap &image, int width)
{
    const qreal ratio = image.devicePixelRatio();
    const QSize points = image.deviceIndependentSize().toSize();
    if (image.isNull() || width <= points.width())
        return image;
    QPixmap wide(QSize(width, points.height()) * ratio);
    // Set before the painter is opened, so that targets below are in points while source
    // rectangles are in pixels.
    wide.setDevicePixelRatio(ratio);
    wide.fill(Qt::transparent);
    QPainter painter(&wide);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Each cap is just over half the height, enough for a round end, but at most half the width. A
    // 40 by 20 image widened to 100 gets caps of 11, and its middle 18 points are stretched over
    // 78.
    const int cap = qMin(points.height() / 2 + 1, points.width() / 2);
    const int middle = points.width() - 2 * cap;
    const auto px = [ratio](qreal value) { return value * ratio; };
    painter.drawPixmap(QRectF(0, 0, cap, points.height()), image, QRectF(0, 0, px(cap), px(points.height())));
    painter.drawPixmap(QRectF(cap, 0, width - 2 * cap, points.height()), image, QRectF(px(cap), 0, px(middle), px(points.height())));
    painter.drawPixmap(
        QRectF(width - cap, 0, cap, points.height()), image, QRectF(px(points.width() - cap), 0, px(cap), px(points.height())));
    return wide;
}
