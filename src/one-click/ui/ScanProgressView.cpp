/*
 * Moves the bar from timer ticks: startAnimi() zeroes it and starts the timer, each tick adds
 * m_speed until the drawn fraction has passed m_progress, and paintEvent() fills that fraction of
 * the width. Raising the target lets a waiting bar go on.
 */
#include "one-click/ui/ScanProgressView.h"

#include <QPainter>
#include <QTimer>

#include "public/ui/NamedImage.h"

ScanProgressView::ScanProgressView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scanProgressView"));
}

void ScanProgressView::startAnimi()
{
    m_currentProgress = 0;
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &ScanProgressView::update);
    m_timer->start();
}

void ScanProgressView::stopAnimi()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deleted later because update() can call this from the timer's own timeout signal.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void ScanProgressView::reset()
{
    stopAnimi();
    m_currentProgress = 0;
    QWidget::update();
}

void ScanProgressView::update()
{
    if (m_currentProgress >= 1) {
        stopAnimi();
        return;
    }
    // With speed 0.03 and target 0.1 the bar rests at 0.12.
    if (m_currentProgress > m_progress)
        return;
    m_currentProgress += m_speed;
    if (m_currentProgress > 1) {
        m_currentProgress = 1;
        stopAnimi();
    }
    QWidget::update();
}

void ScanProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF filled(0, 0, qreal(m_currentProgress) * width(), height());
    painter.fillRect(filled, QBrush(NamedImage::pixmap(QStringLiteral("progress-blue"))));
}
