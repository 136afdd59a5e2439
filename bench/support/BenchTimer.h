#pragma once

#include <QElapsedTimer>

// Wall-clock and processor time since it was made or restarted. On a busy
// machine the wall clock swings with the load, the processor time much less.
class BenchTimer
{
public:
    BenchTimer();
    void restart();
    double ms() const;
    double seconds() const;
    // This process's processor time, all its threads.
    double cpuSeconds() const;

private:
    static double processSeconds();

    QElapsedTimer m_wall;
    double m_cpu = 0;
};
