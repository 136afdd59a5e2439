#include "platform/ReadBudget.h"

#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// From this size on a block is mapped on its own; fixed, so the allocator does
// not raise it after the first large block is freed.
constexpr int kMappedFrom = 1024 * 1024;
} // namespace

ReadBudget::ReadBudget(qint64 total)
    : m_total(total)
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] { ::mallopt(M_MMAP_THRESHOLD, kMappedFrom); });
#endif
}

void ReadBudget::giveMemoryBack()
{
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

bool ReadBudget::take(qint64 bytes)
{
    if (bytes <= 0)
        return true;
    qint64 used = m_used.load();
    do {
        if (bytes > m_total - used)
            return false;
    } while (!m_used.compare_exchange_weak(used, used + bytes));
    return true;
}

void ReadBudget::giveBack(qint64 bytes)
{
    if (bytes > 0)
        m_used -= bytes;
}
