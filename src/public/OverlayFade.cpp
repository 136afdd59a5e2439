/*
 * Keeps no timer: the opacity is worked out from the stored scroll times whenever it is asked for.
 */
#include "public/OverlayFade.h"

#include <algorithm>

void OverlayFade::scrolled(qint64 now)
{
    // Read before the times change: a scroll halfway through the fade-out goes on from 0.5 instead
    // of jumping.
    m_fadeInFrom = opacity(now);
    m_fadeInStart = now;
    m_lastScroll = now;
}

qreal OverlayFade::opacity(qint64 now) const
{
    if (m_lastScroll < 0)
        return 0;
    const qint64 fadeOut = fadeOutStart();
    const qreal in = std::clamp(qreal(now - m_fadeInStart) / kFadeInMs, qreal(0), qreal(1));
    const qreal shown = m_fadeInFrom + (1 - m_fadeInFrom) * in;
    if (now < fadeOut)
        return shown;
    const qreal out = std::clamp(qreal(now - fadeOut) / kFadeOutMs, qreal(0), qreal(1));
    return 1.0 * (1 - out);
}

bool OverlayFade::changing(qint64 now) const
{
    return m_lastScroll >= 0 && now < fadeOutStart() + kFadeOutMs;
}
