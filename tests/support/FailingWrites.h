#pragma once

#include <sys/resource.h>

// While it lives, every write that would make a file larger than a few bytes
// (or than `limit`) fails (a file-size limit on the process; the tests run as
// root, where permissions cannot make a write fail). Pipes are not limited.
class FailingWrites
{
public:
    explicit FailingWrites(rlim_t limit = 8);
    ~FailingWrites();
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;

private:
    struct rlimit m_old
    {
    };
    void (*m_oldHandler)(int) = nullptr;
};
