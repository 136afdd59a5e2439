/*
 * Walks the numbered folders under a proc-style root and turns each one that still has a command
 * name into a RunningProcess, with small helpers reading the files inside it. names() and
 * isRunning() start a fresh walk per call, so two calls in a row may disagree. The mutex covers
 * just the root path, not the walk.
 */
#include "platform/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include "platform/ConsoleLog.h"

namespace {

QMutex g_lock;
QString g_procRoot;

// The kernel keeps TASK_COMM_LEN - 1 bytes of a command name.
const int kCommLength = 15;

// At most 8192 bytes are returned, and a file that cannot be opened gives the same empty result as
// an empty one.
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(8192);
}

QString executableOf(const QString &processDir)
{
    QString target = QFile::symLinkTarget(processDir + QStringLiteral("/exe"));
    // An executable replaced or removed since the start still names the program.
    const QString deleted = QStringLiteral(" (deleted)");
    // "/usr/bin/foo (deleted)" becomes "/usr/bin/foo", so the file name still compares with the
    // command name in completedName().
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

// Gives 0, the same number as root's, when the status file cannot be read or has no Uid line.
uint ownerOf(const QString &processDir)
{
    const QByteArray status = readSmallFile(processDir + QStringLiteral("/status"));
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith("Uid:")) {
            // The line holds the real, effective, saved and file system ids parted by tabs;
            // simplified() makes those single spaces, so "Uid:\t1000\t0\t0\t0" yields 1000, the
            // real one.
            const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
            return fields.isEmpty() ? 0 : fields.first().toUInt();
        }
    }
    return 0;
}

// The full name when the kernel's name is a cut-off prefix of it.
QString completedName(const QString &comm, const QString &executable, const QString &processDir)
{
    // Counted in UTF-8 bytes because the kernel's limit is in bytes; a name below 15 cannot have
    // been cut.
    if (comm.toUtf8().size() < kCommLength)
        return comm;
    const QString exeName = QFileInfo(executable).fileName();
    // "gnome-terminal-server" is reported as "gnome-terminal-", which the executable's file name
    // completes.
    if (exeName.startsWith(comm))
        return exeName;
    // A script's executable is its interpreter, so the first argument is tried next; arguments end
    // in a null byte. With no match the short name stands.
    const QByteArray cmdline = readSmallFile(processDir + QStringLiteral("/cmdline"));
    const QString argv0 = QFileInfo(QString::fromUtf8(cmdline.left(cmdline.indexOf('\0')))).fileName();
    if (argv0.startsWith(comm))
        return argv0;
    return comm;
}

} // namespace

void ProcessList::setProcRoot(const QString &path)
{
    QMutexLocker locker(&g_lock);
    g_procRoot = path;
}

QString ProcessList::procRoot()
{
    QMutexLocker locker(&g_lock);
    return g_procRoot.isEmpty() ? QStringLiteral("/proc") : g_procRoot;
}

QList<RunningProcess> ProcessList::processes()
{
    QList<RunningProcess> out;
    // Copied once, so a setProcRoot() during the walk cannot mix two roots.
    const QString root = procRoot();
    QDir dir(root);
    if (!dir.exists()) {
        ConsoleLog::log(QStringLiteral("Cannot read the process list at %1").arg(root));
        return out;
    }
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || pid <= 0)
            continue;
        const QString processDir = root + QLatin1Char('/') + entry;
        // A process may end while we look; what is gone is simply not listed.
        const QByteArray comm = readSmallFile(processDir + QStringLiteral("/comm")).trimmed();
        if (comm.isEmpty())
            continue;
        RunningProcess process;
        process.pid = pid;
        process.executablePath = executableOf(processDir);
        process.name = completedName(QString::fromUtf8(comm), process.executablePath, processDir);
        process.uid = ownerOf(processDir);
        out.append(process);
    }
    return out;
}

QStringList ProcessList::names()
{
    QStringList out;
    for (const RunningProcess &process : processes())
        out.append(process.name);
    return out;
}

bool ProcessList::isRunning(const QString &name)
{
    // The match is exact and case-sensitive, against completed names.
    return names().contains(name);
}
