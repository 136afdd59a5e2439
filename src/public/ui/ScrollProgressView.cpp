/*
 * Fills the widget with copies of a texture side by side, starting at m_xPos, which updateStep()
 * moves.
 */
#include "public/ui/ScrollProgressView.h"

#include <QPainter>

#include "public/AnimationSteps.h"
#include "public/ui/NamedImage.h"

ScrollProgressView::ScrollProgressView(QWidget *parent)
    : QWidget(parent)
    , m_image(NamedImage::pixmap(QStringLiteral("progress-bar－texture")))
{ }

void ScrollProgressView::startAnimi()
{
    m_xPos = 0;
    update();
}

void ScrollProgressView::updateStep()
{
    m_xPos = AnimationSteps::nextTexturePosition(m_xPos);
    update();
}

void ScrollProgressView::paintEvent(QPaintEvent *)
{
    const QSizeF size = m_image.deviceIndependentSize();
    // With no width, x would not grow and the loop below would not end.
    if (size.width() <= 0)
        return;
    QPainter p(this);
    // From -10, a texture 44 wide is drawn at -10, 34, 78 and so on.
    for (qreal x = m_xPos; x < width(); x += size.width())
        p.drawPixmap(QRectF(QPointF(x, 0), size), m_image, QRectF(m_image.rect()));
}
