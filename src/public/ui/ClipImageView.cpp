/*
 * Paints a pixmap stretched to the widget's current size, with a rounded clip path that leaves the
 * corners unpainted.
 */
#include "public/ui/ClipImageView.h"

#include <QPainter>
#include <QPainterPath>

#include "public/ui/ImageDrawing.h"
#include "public/ui/ViewTag.h"

ClipImageView::ClipImageView(QWidget *parent)
    : QWidget(parent)
{
    ViewTag::fix(this, 299);
}

void ClipImageView::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void ClipImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 4, 4);
    // Set before the image is drawn, because a clip affects only later painting.
    p.setClipPath(clip);
    ImageDrawing::stretch(p, QRectF(QPointF(0, 0), QSizeF(size())), m_image);
}
