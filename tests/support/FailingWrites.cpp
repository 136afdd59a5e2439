#include "support/FailingWrites.h"

#include <csignal>

FailingWrites::FailingWrites(rlim_t limit)
{
    // Going over the limit raises SIGXFSZ, which would end the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    struct rlimit tiny = m_old;
    tiny.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
}

FailingWrites::~FailingWrites()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
