/*
 * Keeps a time of its own and a map of timers. advance() jumps from one due time to the next, runs
 * each block with now() at that timer's due time, and stops at the target.
 */
#include "support/ManualClock.h"

RunLoopClock::TimerId ManualClock::repeat(int milliseconds, std::function<void()> block)
{
    return add(milliseconds, std::move(block), true);
}

RunLoopClock::TimerId ManualClock::once(int milliseconds, std::function<void()> block)
{
    return add(milliseconds, std::move(block), false);
}

void ManualClock::cancel(TimerId id)
{
    m_timers.remove(id);
}

RunLoopClock::TimerId ManualClock::add(int milliseconds, std::function<void()> block, bool repeating)
{
    const TimerId id = m_nextId++;
    // An interval of at least 1 keeps advance() from firing one timer forever: repeat(0) at time
    // 100 is due at 100, then at 101.
    m_timers.insert(id, Timer{m_now + qMax(0, milliseconds), qMax(1, milliseconds), repeating, std::move(block)});
    return id;
}

void ManualClock::advance(qint64 milliseconds)
{
    const qint64 end = m_now + milliseconds;
    for (;;) {
        // The earliest due timer; ties go to the one started first.
        TimerId next = 0;
        // Starting at end + 1 lets a timer due exactly at `end` fire. Ids begin at 1, so 0 means
        // that none is due.
        qint64 due = end + 1;
        for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
            if (it->due < due) {
                due = it->due;
                next = it.key();
            }
        }
        if (next == 0)
            break;
        m_now = due;
        Timer &timer = m_timers[next];
        // The block is copied and its timer moved on or removed before the call, because the block
        // may itself add or cancel timers and so change the map.
        std::function<void()> block = timer.block;
        if (timer.repeating)
            timer.due += timer.interval;
        else
            m_timers.remove(next);
        block();
    }
    m_now = end;
}
