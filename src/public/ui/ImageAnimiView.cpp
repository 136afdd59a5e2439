/*
 * Shows a still image that can be set spinning about its centre. Starting swaps in the busy image
 * and creates a timer, each tick moves the angle and asks for a repaint, and the painting applies
 * the angle. The timer's existence is the running state, so stopping deletes it.
 */
#include "public/ui/ImageAnimiView.h"

#include <QPainter>
#include <QTimer>

#include "public/AnimationSteps.h"
#include "public/ui/ImageDrawing.h"

ImageAnimiView::ImageAnimiView(QWidget *parent)
    : ImageView(parent)
{
    setImageNamed(QStringLiteral("cheking－000"));
}

void ImageAnimiView::startAnimi()
{
    if (m_timer)
        return;
    // A new run begins upright; the early return above keeps a running one from jumping back.
    m_index = 0;
    setImageNamed(m_busyImageName.isEmpty() ? QStringLiteral("searchhing-icon") : m_busyImageName);
    m_timer = new QTimer(this);
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &ImageAnimiView::tick);
    m_timer->start();
}

void ImageAnimiView::stopAnimi()
{
    if (!m_timer)
        return;
    m_timer->stop();
    delete m_timer;
    // Must be cleared, as isAnimating and both guards read this pointer. The last angle and the
    // busy image stay.
    m_timer = nullptr;
}

void ImageAnimiView::tick()
{
    m_index = AnimationSteps::nextSpinnerAngle(m_index, m_step);
    update();
}

void ImageAnimiView::paintEvent(QPaintEvent *)
{
    if (image().isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // With the origin in the middle, the rotation turns the image about its own centre.
    p.translate(width() / 2.0, height() / 2.0);
    // Negative angles turn clockwise; in this y-down space that is a positive rotation.
    p.rotate(double(-m_index));
    const QRectF target = ImageDrawing::fitted(QRectF(-width() / 2.0, -height() / 2.0, width(), height()), image().deviceIndependentSize());
    p.drawPixmap(target, image(), QRectF(image().rect()));
}
