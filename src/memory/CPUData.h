#pragma once

#include <QList>
#include <QString>

#include "memory/KernelCounters.h"

// Processor load from the tick counters of every processor: each sample after
// the first turns the differences since the previous one into a load fraction,
// a percentage text and a history for the graph. Not thread-safe: one owner
// samples it, on the main thread.
class CPUData
{
public:
    CPUData();

    // The number of processors; 0 when the counters cannot be read.
    static long getNumCPUs();
    // Takes one sample; the first only records the counters.
    void updateData();
    // Load fractions 0..1, oldest first, at most kHistorySize.
    const QList<float> &data() const { return m_history; }
    QString info() const { return m_info; }
    void setInfo(const QString &info) { m_info = info; }

    static constexpr int kHistorySize = 65;

private:
    long m_cupCount = 0;
    QList<KernelCounters::CpuTicks> m_lastCPUInfo;
    bool m_first = true;
    QList<float> m_history;
    QString m_info;
};
