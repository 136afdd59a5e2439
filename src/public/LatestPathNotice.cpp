#include "public/LatestPathNotice.h"

#include "platform/Dispatch.h"
#include "platform/NotificationCenter.h"

#include <QDeadlineTimer>

LatestPathNotice::LatestPathNotice(const QString &name)
    : m_name(name)
    , m_state(std::make_shared<State>())
{ }

void LatestPathNotice::offer(const QString &path)
{
    // Another walker is updating: its path is as new as this one.
    if (!m_state->lock.tryLock())
        return;
    m_state->latest = path;
    m_state->lock.unlock();
    if (m_state->waiting.exchange(true))
        return;
    auto deliver = [state = m_state, name = m_name] {
        // Cleared first, so a path offered from here on queues the next notice.
        state->waiting = false;
        state->delivered = QDeadlineTimer::current().deadline();
        QString latest;
        {
            QMutexLocker locker(&state->lock);
            latest = state->latest;
        }
        NotificationCenter::defaultCenter().post(name, latest);
    };
    const qint64 since = QDeadlineTimer::current().deadline() - m_state->delivered.load();
    if (since >= spacing)
        Dispatch::mainAsync(std::move(deliver));
    else
        Dispatch::after(int(spacing - since), std::move(deliver));
}
