#pragma once

#include <functional>

#include "platform/RemovalStep.h"

// Runs an action when a removal or move reaches a named step for the n-th
// time (on whatever thread): an edit mid-copy, a SIGKILL at an exact instant.
// One at a time; the hook goes with the trigger.
class StepTrigger
{
public:
    StepTrigger(RemovalStep::Step step, int occurrence, std::function<void()> action);
    ~StepTrigger();
    StepTrigger(const StepTrigger &) = delete;
    StepTrigger &operator=(const StepTrigger &) = delete;

    // How often the step was reached so far.
    static int reached();
};
