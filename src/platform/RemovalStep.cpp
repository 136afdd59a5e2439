/*
 * Passes each step to one process-wide hook, and does nothing while none is set.
 */
#include "platform/RemovalStep.h"

#include <atomic>

namespace {
std::atomic<RemovalStep::Hook> g_hook{nullptr};
}

void RemovalStep::setHook(Hook hook)
{
    g_hook.store(hook);
}

void RemovalStep::reached(Step step)
{
    if (const Hook hook = g_hook.load(std::memory_order_relaxed))
        hook(step);
}
