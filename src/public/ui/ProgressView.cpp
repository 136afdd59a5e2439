/*
 * Draws a bar whose middle part grows with the current fraction in m_creep. It has no timer: the
 * owner sets target and speed, calls startAnimi(), then updateStep() for each step.
 */
#include "public/ui/ProgressView.h"

#include <QPainter>

#include "public/AnimationSteps.h"
#include "public/ui/ImageDrawing.h"
#include "public/ui/NamedImage.h"

ProgressView::ProgressView(QWidget *parent)
    : QWidget(parent)
    , m_leftImage(NamedImage::pixmap(QStringLiteral("progress-bar－left")))
    , m_centerImage(NamedImage::pixmap(QStringLiteral("progress-bar－mid")))
    , m_rightImage(NamedImage::pixmap(QStringLiteral("progress-bar－right")))
{ }

void ProgressView::setCurrentProgress(float current)
{
    m_creep.current = current;
    update();
}

void ProgressView::startAnimi()
{
    m_creep.current = 0;
    update();
}

void ProgressView::updateStep()
{
    // Repaints only when the step reports true.
    if (m_creep.step())
        update();
}

void ProgressView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Sizes in logical units keep high-density images from being drawn too large.
    const QSizeF left = m_leftImage.deviceIndependentSize();
    const QSizeF centre = m_centerImage.deviceIndependentSize();
    const QSizeF right = m_rightImage.deviceIndependentSize();
    const int c = AnimationSteps::centreWidth(m_creep.current, width(), int(left.width()), int(right.width()));
    ImageDrawing::stretch(p, QRectF(QPointF(0, 0), left), m_leftImage);
    ImageDrawing::stretch(p, QRectF(left.width(), 0, c, centre.height()), m_centerImage);
    // The right cap begins where the middle ends: a left cap of 5 and a middle of 100 put it at
    // 105.
    ImageDrawing::stretch(p, QRectF(QPointF(left.width() + c, 0), right), m_rightImage);
}
