/*
 * Scrolls a strip by redrawing one pattern image at a moving offset. startAnimi() creates the
 * timer, each tick advances m_x and asks for a repaint, and paintEvent() draws from m_x.
 * endAnimi() and reset() both drop the timer; the first also rewinds the offset, the second
 * repaints.
 */
#include "memory/ui/MenuProgressView.h"

#include <QPainter>
#include <QTimer>

#include "memory/GaugeGeometry.h"
#include "public/ui/NamedImage.h"

MenuProgressView::MenuProgressView(QWidget *parent)
    : QWidget(parent)
{ }

QString MenuProgressView::patternName(bool mem)
{
    // The names hold full-width hyphens.
    return mem ? QStringLiteral("helper－memwaitting") : QStringLiteral("helper－syscleanwaitting");
}

void MenuProgressView::startAnimi()
{
    m_x = 0;
    m_currentProgress = 0;
    // A repeated start replaces the running timer, so two never advance the offset at once.
    stopTimer();
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] { update(m_timer); });
    m_timer->start();
}

void MenuProgressView::update(QTimer *)
{
    m_x = GaugeGeometry::nextStripOffset(m_x);
    QWidget::update();
}

void MenuProgressView::endAnimi()
{
    m_x = 0;
    stopTimer();
}

void MenuProgressView::reset()
{
    m_currentProgress = 0;
    stopTimer();
    QWidget::update();
}

void MenuProgressView::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deferred deletion keeps the timer valid if this runs inside its own timeout.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void MenuProgressView::paintEvent(QPaintEvent *)
{
    const QPixmap pattern = NamedImage::pixmap(patternName(m_mem));
    if (pattern.isNull())
        return;
    QPainter p(this);
    const int w = GaugeGeometry::kStripPatternWidth;
    p.drawPixmap(QRectF(m_x, 0, w, 2), pattern, QRectF(pattern.rect()));
    // The second copy fills the gap on the left: at m_x = 50 the two cover 50 to 250 and -150 to
    // 50.
    p.drawPixmap(QRectF(m_x - w, 0, w, 2), pattern, QRectF(pattern.rect()));
}
