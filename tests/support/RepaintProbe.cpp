/*
 * Shows how steadily the main thread gets to paint. A timer keeps asking for repaints, and each
 * paint event that arrives notes the milliseconds since the last restart, so a wide gap between
 * two entries means that painting was held up.
 */
#include "support/RepaintProbe.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

RepaintProbe::RepaintProbe()
{
    setObjectName(QStringLiteral("repaintProbe"));
    resize(480, 360);
    m_timer.setInterval(40);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
    m_timer.start();
    m_clock.start();
}

void RepaintProbe::restart()
{
    m_times.clear();
    m_clock.restart();
}

qint64 RepaintProbe::longestGapMs() const
{
    qint64 longest = 0;
    qint64 previous = 0;
    for (const qint64 at : m_times) {
        longest = std::max(longest, at - previous);
        previous = at;
    }
    // The stretch since the last paint counts too: paints at 40 and 80, asked at 500, give 420.
    // Without a paint it is the whole time since the restart.
    return std::max(longest, m_clock.elapsed() - previous);
}

void RepaintProbe::paintEvent(QPaintEvent *)
{
    m_times.append(m_clock.elapsed());
    // A translucent fill through an antialiased ring, as the readout's ring
    // paints: many spans, blended in parts on Qt's pool.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(QRectF(rect()));
    ring.addEllipse(QRectF(rect()).adjusted(40, 40, -40, -40));
    painter.setClipPath(ring);
    painter.fillRect(rect(), QColor(20, 120, 240, 120));
}
