/*
 * Moves a drawn fraction toward a target on a timer and paints that share of the width with a
 * tiled image. The setters only store values in m_creep for later ticks to use, while startAnimi()
 * resets the fraction and makes sure a timer runs.
 */
#include "public/ui/ProgereeParentView.h"

#include <QPainter>
#include <QTimer>

#include "public/ui/ImageDrawing.h"
#include "public/ui/ProgressView.h"
#include "public/ui/ScrollProgressView.h"

ProgereeParentView::ProgereeParentView(QWidget *parent)
    : QWidget(parent)
{ }

void ProgereeParentView::setProgress(float progress)
{
    m_creep.progress = progress;
}

void ProgereeParentView::setSpeed(float speed)
{
    m_creep.speed = speed;
}

void ProgereeParentView::startAnimi()
{
    m_creep.current = 0;
    // A running timer is kept, so a restart only resets the fraction.
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] { update(m_timer); });
    m_timer->start();
}

void ProgereeParentView::update(QTimer *)
{
    switch (m_creep.tick()) {
    case ProgressCreep::Tick::Stop:
        stopTimer();
        return;
    case ProgressCreep::Tick::Wait:
        return;
    // Unlike Stop, this goes on to repaint, so the last value is shown.
    case ProgressCreep::Tick::Finished:
        stopTimer();
        break;
    case ProgressCreep::Tick::Advanced:
        break;
    }
    QWidget::update();
}

void ProgereeParentView::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deferred because this can run inside the timer's own timeout signal.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void ProgereeParentView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF filled(0, 0, m_creep.current * width(), height());
    ImageDrawing::tile(p, filled, QStringLiteral("progress-blue"), QPointF(0, 0));
}
