/*
 * Builds a private copy of the /proc and /sys files that the samplers read, and redirects
 * KernelCounters and WebData to it. The constructor empties both folders and then sets the paths,
 * the write methods replace whole files in kernel layout, and the destructor resets the paths. The
 * paths are process-wide settings, so two fixtures must not be alive at once: the first to go
 * would reset them for the other.
 */
#include "CountersFixture.h"

#include <QDir>

#include "memory/KernelCounters.h"
#include "memory/WebData.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

CountersFixture::CountersFixture()
{
    // Start empty also when an earlier test of this process left files.
    QDir(procRoot()).removeRecursively();
    QDir(sysRoot()).removeRecursively();
    // The folders exist from here on but hold no files, so a test that writes nothing sees missing
    // counters.
    QDir().mkpath(procRoot());
    QDir().mkpath(sysRoot());
    KernelCounters::setProcRoot(procRoot());
    KernelCounters::setSysRoot(sysRoot());
    // Nothing listens here unless a test starts a server.
    WebData::setPppSocketPath(TestEnvironment::root() + QStringLiteral("/pppconfd"));
}

// Resets the paths but leaves the files on disk; the next constructor removes them.
CountersFixture::~CountersFixture()
{
    KernelCounters::setProcRoot(QString());
    KernelCounters::setSysRoot(QString());
    WebData::setPppSocketPath(QString());
}

QString CountersFixture::procRoot() const
{
    return TestEnvironment::root() + QStringLiteral("/fixture-proc");
}

QString CountersFixture::sysRoot() const
{
    return TestEnvironment::root() + QStringLiteral("/fixture-sys");
}

void CountersFixture::writeMeminfo(const QByteArray &text) const
{
    TestFiles::write(procRoot() + QStringLiteral("/meminfo"), text);
}

// The aggregate is the sum of the entries, as in the kernel, so a sampler may read either. The
// fields after idle are the same in each call and add nothing to a difference between two samples.
void CountersFixture::writeStat(const QList<Ticks> &processors) const
{
    Ticks sum;
    QByteArray lines;
    for (int i = 0; i < processors.size(); ++i) {
        const Ticks &t = processors.at(i);
        sum.user += t.user;
        sum.nice += t.nice;
        sum.system += t.system;
        sum.idle += t.idle;
        lines += QByteArray("cpu") + QByteArray::number(i) + ' ' + QByteArray::number(t.user) + ' ' + QByteArray::number(t.nice) + ' '
            + QByteArray::number(t.system) + ' ' + QByteArray::number(t.idle) + " 7 0 3 0 0 0\n";
    }
    // The aggregate has two spaces after "cpu" where a processor line has its number and one
    // space, so a parser has to skip runs of spaces.
    const QByteArray aggregate = "cpu  " + QByteArray::number(sum.user) + ' ' + QByteArray::number(sum.nice) + ' '
        + QByteArray::number(sum.system) + ' ' + QByteArray::number(sum.idle) + " 7 0 3 0 0 0\n";
    TestFiles::write(
        procRoot() + QStringLiteral("/stat"), aggregate + lines + "intr 12345 0 0\nctxt 999\nbtime 1700000000\nprocesses 42\n");
}

void CountersFixture::writeInterfaces(const QList<Interface> &interfaces) const
{
    QByteArray dev = "Inter-|   Receive                                                |  Transmit\n"
                     " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier "
                     "compressed\n";
    for (const Interface &interface : interfaces) {
        dev += interface.name.rightJustified(6) + ": " + QByteArray::number(interface.received) + " 10 0 0 0 0 0 0 "
            + QByteArray::number(interface.sent) + " 12 0 0 0 0 0 0\n";
        // The two values differ in the lowest bit, which is IFF_UP in Linux.
        TestFiles::write(sysRoot() + QStringLiteral("/class/net/") + QString::fromLatin1(interface.name) + QStringLiteral("/flags"),
            interface.up ? "0x1003\n" : "0x1002\n");
    }
    TestFiles::write(procRoot() + QStringLiteral("/net/dev"), dev);
}
