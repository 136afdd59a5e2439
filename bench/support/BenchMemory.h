#pragma once

#include <QtGlobal>

// This process's memory as the kernel counts it.
class BenchMemory
{
public:
    // A field of /proc/self/status in KB, such as "VmRSS:" or "VmHWM:"; -1 when unread.
    static qint64 statusKb(const char *field);
    // Makes the peak resident size (VmHWM) the current one.
    static void resetPeak();
};
