/*
 * Holds one pixmap and paints it fitted into the widget's rectangle. Both setters replace the
 * pixmap and schedule a repaint.
 */
#include "public/ui/ImageView.h"

#include <QPainter>

#include "public/ui/ImageDrawing.h"
#include "public/ui/NamedImage.h"

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageView::setImage(const QPixmap &image)
{
    m_image = image;
    // A pixmap given directly has no name, so an earlier one is dropped.
    m_imageName.clear();
    update();
}

void ImageView::setImageNamed(const QString &name)
{
    m_image = NamedImage::pixmap(name);
    m_imageName = name;
    update();
}

QSize ImageView::sizeHint() const
{
    return m_image.isNull() ? QSize(16, 16) : m_image.deviceIndependentSize().toSize();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target is measured in points, the source rectangle in pixels.
    p.drawPixmap(ImageDrawing::fitted(QRectF(rect()), m_image.deviceIndependentSize()), m_image, QRectF(m_image.rect()));
}
