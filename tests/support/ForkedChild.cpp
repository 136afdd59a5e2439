#include "support/ForkedChild.h"

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

pid_t ForkedChild::start(const std::function<int()> &work)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work());
    return pid;
}

int ForkedChild::wait(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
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
