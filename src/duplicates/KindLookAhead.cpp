/*
 * Looks up file kinds in one background task and gives them out once that task has ended. Only the
 * task writes the map, and kindOf reads it after waiting, so the map needs no lock.
 */
#include "duplicates/KindLookAhead.h"

#include "duplicates/DuplicateFile.h"
#include "platform/Dispatch.h"

KindLookAhead::KindLookAhead(const QStringList &paths, const std::atomic<bool> &stop)
    : m_state(std::make_shared<State>(stop))
{
    auto done = std::make_shared<std::promise<void>>();
    m_done = done->get_future();
    Dispatch::async([state = m_state, paths, done] {
        for (const QString &path : paths) {
            if (state->cancelled.load(std::memory_order_relaxed) || state->stop.load(std::memory_order_relaxed))
                break;
            state->kinds.insert(path, DuplicateFile::fileType(path));
        }
        done->set_value();
    });
}

KindLookAhead::~KindLookAhead()
{
    m_state->cancelled.store(true);
    wait();
}

void KindLookAhead::wait()
{
    // get() leaves the future invalid, so later calls, including the destructor's, return at once.
    if (m_done.valid())
        m_done.get();
}

int KindLookAhead::kindOf(const QString &path)
{
    wait();
    return m_state->kinds.value(path, -1);
}
