/*
 * Reads and resets the kernel's memory counters through /proc/self; resetPeak goes before the
 * measured work, statusKb after it.
 */
#include "support/BenchMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

qint64 BenchMemory::statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // From "VmRSS:   1234 kB" the label and padding are cut, leaving 1234.
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void BenchMemory::resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}
