/*
 * Turns the kernel's text counters into numbers for samplers. The readers build a path from one of
 * two replaceable roots, read the whole file, split it into lines and drop the lines that don't
 * parse. A missing file yields an empty optional, which callers must tell apart from an empty
 * list. The roots are the shared state here, guarded by a mutex that is held while a path is
 * copied and not during file reads.
 */
#include "memory/KernelCounters.h"

#include <QFile>
#include <QMutex>
#include <QRegularExpression>

namespace {

QMutex g_lock;
QString g_procRoot;
QString g_sysRoot;

// Kernel counters are unbounded; the samplers' arithmetic is 32-bit.
constexpr quint64 kCounterMask = 0xffffffffULL;
constexpr unsigned kIffUp = 0x1;

std::optional<QByteArray> readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Files under /proc report a size of 0: read until the end.
    return file.readAll();
}

QList<QByteArray> fields(const QByteArray &line)
{
    // Collapsing runs of blanks first keeps column numbers stable: " 16384 kB" becomes "16384" and
    // "kB", with no empty items between.
    return line.simplified().split(' ');
}

} // namespace

void KernelCounters::setProcRoot(const QString &path)
{
    QMutexLocker locker(&g_lock);
    g_procRoot = path;
}

void KernelCounters::setSysRoot(const QString &path)
{
    QMutexLocker locker(&g_lock);
    g_sysRoot = path;
}

QString KernelCounters::procRoot()
{
    QMutexLocker locker(&g_lock);
    return g_procRoot.isEmpty() ? QStringLiteral("/proc") : g_procRoot;
}

QString KernelCounters::sysRoot()
{
    QMutexLocker locker(&g_lock);
    return g_sysRoot.isEmpty() ? QStringLiteral("/sys") : g_sysRoot;
}

std::optional<KernelCounters::Memory> KernelCounters::memory()
{
    const auto text = readAll(procRoot() + QStringLiteral("/meminfo"));
    if (!text)
        return std::nullopt;
    Memory memory;
    bool hasTotal = false;
    for (const QByteArray &line : text->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray key = line.left(colon);
        const QList<QByteArray> value = fields(line.mid(colon + 1));
        bool ok = false;
        // Meminfo figures are in kB and a page is 4 kB, so 16384 kB gives 4096 pages.
        const double pages = value.value(0).toDouble(&ok) / 4.0;
        if (!ok)
            continue;
        // Keys are compared whole, so "Active(anon)" does not overwrite the figure taken from
        // "Active".
        if (key == "MemTotal") {
            memory.total = pages;
            hasTotal = true;
        } else if (key == "MemFree") {
            memory.free = pages;
        } else if (key == "Active") {
            memory.active = pages;
        } else if (key == "Inactive") {
            memory.inactive = pages;
        } else if (key == "Zswap") {
            memory.compressed = pages;
        }
    }
    if (!hasTotal)
        return std::nullopt;
    return memory;
}

std::optional<QList<KernelCounters::CpuTicks>> KernelCounters::cpuTicks()
{
    const auto text = readAll(procRoot() + QStringLiteral("/stat"));
    if (!text)
        return std::nullopt;
    // The digits are required so that the summary line "cpu", which adds up the processors, is not
    // counted as one more processor.
    static const QRegularExpression processorLine(QStringLiteral("^cpu[0-9]+$"));
    QList<CpuTicks> out;
    for (const QByteArray &line : text->split('\n')) {
        const QList<QByteArray> columns = fields(line);
        if (columns.size() < 5 || !processorLine.match(QString::fromLatin1(columns.first())).hasMatch())
            continue;
        // The columns are user, nice, system, idle.
        auto tick = [&](int column) { return quint32(columns.at(column).toULongLong() & kCounterMask); };
        // The struct's order differs from the file's: "cpu0 10 2 5 80" is stored as user 10,
        // system 5, idle 80, nice 2.
        out.append({tick(1), tick(3), tick(4), tick(2)});
    }
    return out;
}

bool KernelCounters::isUp(const QByteArray &name)
{
    // A name from the kernel never holds a slash; a fixture's might.
    if (name.isEmpty() || name.contains('/') || name.startsWith('.'))
        return false;
    const auto text = readAll(sysRoot() + QStringLiteral("/class/net/") + QString::fromUtf8(name) + QStringLiteral("/flags"));
    if (!text)
        return false;
    bool ok = false;
    // Base 0 lets the "0x" prefix choose hexadecimal: "0x1003" has bit 0x1 set, so that interface
    // is up.
    const unsigned flags = text->trimmed().toUInt(&ok, 0);
    return ok && (flags & kIffUp);
}

std::optional<QList<KernelCounters::Interface>> KernelCounters::upInterfaces()
{
    const auto text = readAll(procRoot() + QStringLiteral("/net/dev"));
    if (!text)
        return std::nullopt;
    QList<Interface> out;
    // Two header lines, then "name: rx_bytes rx_packets ... (8 columns) tx_bytes ...".
    for (const QByteArray &line : text->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QList<QByteArray> columns = fields(line.mid(colon + 1));
        // Sent bytes are column 8 counted from 0, so a line needs at least nine columns before it
        // is indexed. Header lines have no colon and were skipped above.
        if (name.isEmpty() || columns.size() < 9 || !isUp(name))
            continue;
        out.append({name, columns.at(0).toULongLong(), columns.at(8).toULongLong()});
    }
    return out;
}
