/*
 * Draws an image centred in the view under a transform, with an optional bezel. paintEvent() draws
 * the frame, sets the clip and then calls drawImage(); transformedImage() uses the same
 * drawImage() to render into an image, without frame or clip.
 */
#include "public/ui/TransformedImageView.h"

#include <QPainter>

#include "platform/ConsoleLog.h"
#include "public/ui/SomeGeometryExtensions.h"

TransformedImageView::TransformedImageView(QWidget *parent)
    : ImageView(parent)
{ }

void TransformedImageView::setTransform(const QTransform &transform)
{
    m_transform = transform;
    update();
}

void TransformedImageView::setFrameStyle(FrameStyle style)
{
    m_frameStyle = style;
    update();
}

void TransformedImageView::takeFrameStyleFrom(int tag)
{
    // The tag is cast unchecked; a value outside the known styles is logged by screenClip() and
    // gives no clip.
    setFrameStyle(FrameStyle(tag));
}

QRectF TransformedImageView::screenClip() const
{
    switch (m_frameStyle) {
    case FrameStyle::None:
        return QRectF();
    case FrameStyle::GrayBezel:
        // Keeps the image 4 inside each edge: a 100 x 80 view clips to 92 x 72 at (4, 4).
        return QRectF(rect()).adjusted(4, 4, -4, -4);
    default:
        ConsoleLog::log(QStringLiteral("Bad ImageFrameStyle"));
        return QRectF();
    }
}

void TransformedImageView::drawImage(QPainter &painter) const
{
    if (image().isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Origin at the view's centre, then the transform, then the image centred on (0, 0).
    painter.translate(-SomeGeometryExtensions::centerOriginInBounds(QRectF(rect())));
    painter.setTransform(m_transform, true);
    // The target is in logical units and the source in pixels: a 200 x 100 pixmap with ratio 2 is
    // drawn 100 x 50.
    const QRectF target = SomeGeometryExtensions::centerRect(QRectF(QPointF(0, 0), image().deviceIndependentSize()), QPointF(0, 0));
    painter.drawPixmap(target, image(), QRectF(image().rect()));
}

void TransformedImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_frameStyle == FrameStyle::GrayBezel) {
        p.setPen(QColor(160, 160, 168));
        p.setBrush(QColor(236, 236, 240));
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QRectF clip = screenClip();
    // Set after the bezel, which it would cut off, and before drawImage() changes the coordinates.
    if (!clip.isEmpty())
        p.setClipRect(clip);
    drawImage(p);
}

QImage TransformedImageView::transformedImage() const
{
    // Twice the pixels at ratio 2 keeps the view's coordinates: a 100 x 80 view gives 200 x 160
    // pixels.
    QImage out(size() * 2, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(2.0);
    out.fill(Qt::transparent);
    QPainter p(&out);
    drawImage(p);
    return out;
}
