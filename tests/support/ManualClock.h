#pragma once

#include "public/RunLoopClock.h"

#include <QMap>

// A run-loop clock that only moves when a test advances it. Timers fire in the
// order they fall due; a timer started by a firing block can fire within the
// same advance.
class ManualClock final : public RunLoopClock
{
public:
    TimerId repeat(int milliseconds, std::function<void()> block) override;
    TimerId once(int milliseconds, std::function<void()> block) override;
    void cancel(TimerId id) override;

    // Moves time forward and fires every timer that falls due on the way.
    void advance(qint64 milliseconds);
    qint64 now() const { return m_now; }
    // Timers still waiting to fire.
    int pendingCount() const { return int(m_timers.size()); }

private:
    struct Timer
    {
        qint64 due = 0;
        int interval = 0;
        bool repeating = false;
        std::function<void()> block;
    };

    TimerId add(int milliseconds, std::function<void()> block, bool repeating);

    QMap<TimerId, Timer> m_timers;
    TimerId m_nextId = 1;
    qint64 m_now = 0;
};
