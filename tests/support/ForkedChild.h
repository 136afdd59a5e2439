#pragma once

#include <functional>
#include <sys/types.h>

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
};
