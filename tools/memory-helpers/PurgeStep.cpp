#include "PurgeStep.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int purgeMemory()
{
    ::sync();
    const char *control = std::getenv("MORAVEL_DROP_CACHES_FILE");
    if (!control || !*control)
        control = "/proc/sys/vm/drop_caches";
    // No O_CREAT: a control that is not there is not made.
    const int fd = ::open(control, O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return purgeSyncedOnly;
    // "1": the clean page cache only; dentries and inodes stay.
    ssize_t written;
    do {
        written = ::write(fd, "1", 1);
    } while (written < 0 && errno == EINTR);
    ::close(fd);
    return written == 1 ? purgeDroppedCaches : purgeSyncedOnly;
}
