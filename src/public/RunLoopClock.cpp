/*
 * Runs each timer as a QTimer owned by the application object, found by id in a table. Starting a
 * timer registers it, and cancelling takes it out, so a second cancel of the same id finds nothing
 * and returns.
 */
#include "public/RunLoopClock.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QTimer>

namespace {

class EventLoopClock final : public RunLoopClock
{
public:
    TimerId repeat(int milliseconds, std::function<void()> block) override { return start(milliseconds, std::move(block), false); }
    TimerId once(int milliseconds, std::function<void()> block) override { return start(milliseconds, std::move(block), true); }

    void cancel(TimerId id) override
    {
        QTimer *timer = m_timers.take(id);
        if (!timer)
            return;
        timer->stop();
        // The timer may be the one whose block is running right now.
        timer->deleteLater();
    }

private:
    TimerId start(int milliseconds, std::function<void()> block, bool singleShot)
    {
        const TimerId id = m_nextId++;
        auto *timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(singleShot);
        timer->setInterval(milliseconds);
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, singleShot, block = std::move(block)] {
            // Taken out of the table before the block runs, so the block may cancel its own id
            // without effect. The deferred deletion keeps the timer, and the block its connection
            // holds, alive meanwhile.
            if (singleShot)
                cancel(id);
            block();
        });
        m_timers.insert(id, timer);
        timer->start();
        return id;
    }

    QHash<TimerId, QTimer *> m_timers;
    TimerId m_nextId = 1;
};

} // namespace

RunLoopClock &RunLoopClock::main()
{
    static EventLoopClock clock;
    return clock;
}
