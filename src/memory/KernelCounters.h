#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// Linux's own counters for the samplers, read from /proc and /sys. Tests point
// the two roots at folders laid out like them. Every reader is pure apart from
// the file reads and may run on any thread.
class KernelCounters
{
public:
    // Page counts of /proc/meminfo, in 4096-byte pages (kB / 4).
    struct Memory
    {
        double total = 0;
        double free = 0;
        double active = 0;
        double inactive = 0;
        double compressed = 0; // Zswap; 0 when the kernel does not report it
    };

    // One "cpuN" line of /proc/stat, counters modulo 2^32 so that wrapping
    // differences are taken as unsigned 32-bit arithmetic.
    struct CpuTicks
    {
        quint32 user = 0;
        quint32 system = 0;
        quint32 idle = 0;
        quint32 nice = 0;
    };

    // One interface of /proc/net/dev, byte counters as the kernel keeps them (64 bits).
    struct Interface
    {
        QByteArray name;
        quint64 received = 0;
        quint64 sent = 0;
    };

    // Nothing when /proc/meminfo cannot be read or has no MemTotal.
    static std::optional<Memory> memory();
    // Nothing when /proc/stat cannot be read; otherwise one entry per processor.
    static std::optional<QList<CpuTicks>> cpuTicks();
    // Nothing when /proc/net/dev cannot be read; only interfaces that are up.
    static std::optional<QList<Interface>> upInterfaces();
    // IFF_UP in /sys/class/net/<name>/flags; false when it cannot be read.
    static bool isUp(const QByteArray &name);

    // Empty paths restore "/proc" and "/sys".
    static void setProcRoot(const QString &path);
    static void setSysRoot(const QString &path);
    static QString procRoot();
    static QString sysRoot();
};
