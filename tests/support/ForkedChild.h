#pragma once

#include <functional>
#include <sys/types.h>

#include "platform/RemovalStep.h"

// A forked copy of the test process that runs one piece of work and ends
// with its answer as the exit code, unless something kills it first (a
// removal killed at an instant a StepTrigger sets).
class ForkedChild
{
public:
    // Starts the child; its pid.
    static pid_t start(const std::function<int()> &work);
    // Waits for it; its wait status.
    static int wait(pid_t pid);
    // start() and wait().
    static int run(const std::function<int()> &work);
    // SIGKILL to the calling process, as a crash or the OOM killer ends it.
    static void killSelf();
    // The same as run, in a child that installs QuitSignal and, the first
    // time it reaches `step`, waits there until the parent has sent it
    // SIGTERM (a logout in the middle of an act).
    static int terminatedAt(RemovalStep::Step step, const std::function<int()> &work);
};
