/*
 * Connects a plain function hook to a caller's action through file-wide state, which is why two
 * triggers cannot be used at once. The state is set before the hook is installed.
 */
#include "support/StepTrigger.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex g_lock;
RemovalStep::Step g_step = RemovalStep::Step::Hidden;
int g_occurrence = 0;
std::atomic<int> g_reached{0};
std::function<void()> g_action;

void onStep(RemovalStep::Step step)
{
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> locker(g_lock);
        // Other steps are not counted. With occurrence 3 the third arrival runs the action and the
        // fourth does not.
        if (step != g_step || ++g_reached != g_occurrence)
            return;
        // Copied to run outside the lock, since an action that reaches a step itself would
        // deadlock.
        action = g_action;
    }
    if (action)
        action();
}
} // namespace

StepTrigger::StepTrigger(RemovalStep::Step step, int occurrence, std::function<void()> action)
{
    std::lock_guard<std::mutex> locker(g_lock);
    g_step = step;
    g_occurrence = occurrence;
    g_reached = 0;
    g_action = std::move(action);
    RemovalStep::setHook(onStep);
}

StepTrigger::~StepTrigger()
{
    RemovalStep::setHook(nullptr);
    std::lock_guard<std::mutex> locker(g_lock);
    g_action = nullptr;
}

int StepTrigger::reached()
{
    return g_reached.load();
}
