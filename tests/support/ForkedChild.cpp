/*
 * Forks the test process without an exec, so the work starts with a copy of all the test has built
 * and its changes in memory stay in the child. terminatedAt() adds two pipes: the child reports
 * the step on one, then blocks on the other until the parent has sent the signal.
 */
#include "support/ForkedChild.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/QuitSignal.h"
#include "support/StepTrigger.h"

pid_t ForkedChild::start(const std::function<int()> &work)
{
    // Text still buffered would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and static destructors the child inherited from the test
    // process.
    if (pid == 0)
        ::_exit(work());
    return pid;
}

int ForkedChild::wait(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw status, to be read with WIFEXITED, WEXITSTATUS or WTERMSIG.
    return status;
}

int ForkedChild::run(const std::function<int()> &work)
{
    return wait(start(work));
}

void ForkedChild::killSelf()
{
    ::raise(SIGKILL);
}

int ForkedChild::terminatedAt(RemovalStep::Step step, const std::function<int()> &work)
{
    int reached[2];
    int answer[2];
    if (::pipe(reached) != 0)
        return -1;
    if (::pipe(answer) != 0) {
        ::close(reached[0]);
        ::close(reached[1]);
        return -1;
    }
    const pid_t child = start([&] {
        QuitSignal::install([] {});
        const StepTrigger trigger(step, 1, [&] {
            char byte = 1;
            if (::write(reached[1], &byte, 1) != 1 || ::read(answer[0], &byte, 1) != 1)
                ::_exit(120);
        });
        return work();
    });
    // Only the child writes there: a child that ends without reaching the
    // step ends the wait.
    ::close(reached[1]);
    ::close(answer[0]);
    char byte = 0;
    if (::read(reached[0], &byte, 1) == 1) {
        ::kill(child, SIGTERM);
        // The signal is pending before the child reads on.
        if (::write(answer[1], &byte, 1) != 1)
            ::kill(child, SIGKILL);
    }
    ::close(reached[0]);
    ::close(answer[1]);
    return wait(child);
}
