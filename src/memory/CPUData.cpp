/*
 * Turns the kernel's running tick counts into one load figure for the whole machine, from the
 * summed differences between two samples. The constructor sizes the table of last counts, which
 * updateData() compares with and then overwrites. A failed read changes nothing, so the next
 * difference covers a longer time.
 */
#include "memory/CPUData.h"

CPUData::CPUData()
    : m_cupCount(getNumCPUs())
{
    m_lastCPUInfo.resize(m_cupCount);
}

long CPUData::getNumCPUs()
{
    const auto ticks = KernelCounters::cpuTicks();
    return ticks ? long(ticks->size()) : 0;
}

void CPUData::updateData()
{
    const auto ticks = KernelCounters::cpuTicks();
    if (!ticks)
        return;
    float busy = 0;
    float idle = 0;
    const qsizetype count = std::min<qsizetype>(ticks->size(), m_cupCount);
    for (qsizetype i = 0; i < count; ++i) {
        const KernelCounters::CpuTicks &now = ticks->at(i);
        KernelCounters::CpuTicks &last = m_lastCPUInfo[i];
        if (!m_first) {
            // Unsigned 32-bit differences stay true across a wrap.
            idle += float(quint32(now.idle - last.idle));
            busy += float(quint32(now.user - last.user)) + float(quint32(now.system - last.system)) + float(quint32(now.nice - last.nice));
        }
        last = now;
    }
    if (!m_first) {
        const float total = idle + busy;
        if (total != 0) {
            // With 30 idle and 10 busy ticks since the last sample, this is 10 / 40 = 0.25, shown
            // as "25.0%".
            const float load = busy / total;
            m_info = QString::asprintf("%.1f%%", double(load * 100));
            if (m_history.size() >= kHistorySize)
                m_history.removeFirst();
            m_history.append(load);
        }
    }
    m_first = false;
}
