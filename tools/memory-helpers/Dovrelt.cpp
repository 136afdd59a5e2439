// The memory tool's login item: runs "purgelite" from its own folder once,
// waits for it and ends with its exit status.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

int main()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "Dovrelt: cannot find its own folder: %s\n", std::strerror(errno));
        return 1;
    }
    std::string helper(self, size_t(length));
    helper = helper.substr(0, helper.rfind('/') + 1) + "purgelite";
    char name[] = "purgelite";
    char *argv[] = {name, nullptr};
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        std::fprintf(stderr, "Dovrelt: cannot start %s: %s\n", helper.c_str(), std::strerror(failed));
        return 1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
