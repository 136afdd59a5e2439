#pragma once

#include <functional>

#include "platform/RemovalStep.h"

// Work run in a child process (fork), for tests that end it at a chosen
// instant of an act and then look at what a next start finds.
class ChildRun
{
public:
    // Runs `work` in a child, which ends with `work`'s answer as its exit
    // code unless something kills it first; answers the wait status.
    static int run(const std::function<int()> &work);
    // Ends the calling process with SIGKILL (a StepTrigger's action).
    static void killSelf();
    // The same as run, in a child that installs QuitSignal and, the first
    // time it reaches `step`, waits there until the parent has sent it
    // SIGTERM (a logout in the middle of an act).
    static int terminatedAt(RemovalStep::Step step, const std::function<int()> &work);
};
