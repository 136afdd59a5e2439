#include "support/RepaintProbe.h"

#include <QLinearGradient>
#include <QPainter>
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
    return std::max(longest, m_clock.elapsed() - previous);
}

void RepaintProbe::paintEvent(QPaintEvent *)
{
    m_times.append(m_clock.elapsed());
    QPainter painter(this);
    // Translucent and shaded: blended line by line, in parts on Qt's pool.
    QLinearGradient shade(0, 0, width(), height());
    shade.setColorAt(0, QColor(20, 120, 240, 200));
    shade.setColorAt(1, QColor(240, 60, 20, 120));
    painter.fillRect(rect(), shade);
}
