#include "support/MidRemovalHold.h"

namespace {
std::atomic<MidRemovalHold *> g_hold{nullptr};
// Set on the thread that removes the held item, while it does.
thread_local bool t_inHeld = false;
} // namespace

MidRemovalHold::MidRemovalHold(const QString &held, int checks)
    : m_held(held)
    , m_checks(checks)
{
    g_hold = this;
    RemovalStep::setHook(onStep);
    FileRemover::setInstance(this);
}

MidRemovalHold::~MidRemovalHold()
{
    release();
    FileRemover::setInstance(nullptr);
    RemovalStep::setHook(nullptr);
    g_hold = nullptr;
}

bool MidRemovalHold::removeItem(const QString &path)
{
    t_inHeld = path == m_held;
    const bool removed = FileRemover::removeItem(path);
    t_inHeld = false;
    return removed;
}

void MidRemovalHold::release()
{
    if (m_open.available() == 0)
        m_open.release();
}

void MidRemovalHold::onStep(RemovalStep::Step step)
{
    MidRemovalHold *hold = g_hold.load();
    if (!hold || !t_inHeld || step != RemovalStep::Step::StopCheck || ++hold->m_passed != hold->m_checks)
        return;
    hold->m_reached = true;
    // Bounded: a test that never lets go must not hang the binary.
    hold->m_open.tryAcquire(1, 20000);
}
