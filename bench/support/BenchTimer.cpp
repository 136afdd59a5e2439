/*
 * Keeps a start mark for wall time and one for processor time; the readers leave both unchanged,
 * so they can be called repeatedly.
 */
#include "support/BenchTimer.h"

#include <ctime>

BenchTimer::BenchTimer()
{
    restart();
}

void BenchTimer::restart()
{
    // Read before the wall clock starts, so this call is not counted in it.
    m_cpu = processSeconds();
    m_wall.start();
}

double BenchTimer::ms() const
{
    return double(m_wall.nsecsElapsed()) / 1e6;
}

double BenchTimer::seconds() const
{
    return double(m_wall.nsecsElapsed()) / 1e9;
}

double BenchTimer::cpuSeconds() const
{
    return processSeconds() - m_cpu;
}

double BenchTimer::processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
