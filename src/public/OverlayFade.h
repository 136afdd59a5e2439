#pragma once

#include <QtGlobal>

// The opacity of an overlay scroller over time: each scroll brings it to full
// opacity (over 0.25 s), and 1.0 s after the last scroll it fades to nothing
// over 0.3 s. A scroll during that second restarts the wait. Times are in
// milliseconds on any one clock.
class OverlayFade
{
public:
    static constexpr int kFadeInMs = 250;
    static constexpr int kHoldMs = 1000;
    static constexpr int kFadeOutMs = 300;

    void scrolled(qint64 now);
    qreal opacity(qint64 now) const;
    // Whether the opacity still changes after `now`.
    bool changing(qint64 now) const;
    // When the pending fade-out starts; -1 when none is pending.
    qint64 fadeOutStart() const { return m_lastScroll < 0 ? -1 : m_lastScroll + kHoldMs; }

private:
    qint64 m_lastScroll = -1;
    qint64 m_fadeInStart = 0;
    qreal m_fadeInFrom = 0;
};
