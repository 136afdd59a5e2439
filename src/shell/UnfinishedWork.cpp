/*
 * Keeps a small text file of the tools at work, so that a tool still listed at the next start was
 * cut short. began(), deleting() and ended() read the whole file, change the lists in memory and
 * write them back under one lock, so that threads do not overwrite each other's changes.
 * takeCutShort() has to run before the first began(), since it deletes the file with whatever is
 * in it.
 */
#include "shell/UnfinishedWork.h"

#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <QUrl>
#include <utility>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/OutsideFile.h"

namespace {

// A few names and paths; anything longer is not this file.
constexpr qint64 kMaximumSize = 64 * 1024;

// Each change reads the file and writes it whole.
QMutex g_lock;

struct Listed
{
    QStringList tools;
    // A tool and the path of an application it is deleting.
    QList<std::pair<QString, QString>> applications;
};

Listed readListed()
{
    Listed listed;
    const OutsideFile::Result file = OutsideFile::read(UnfinishedWork::path(), kMaximumSize, OutsideFile::NoLinks);
    if (!file.ok)
        return listed;
    for (const QByteArray &line : file.bytes.split('\n')) {
        // The first tab tells the two kinds of line apart: "Uninstaller" alone is a tool at work,
        // while "Uninstaller", a tab and "/Applications/Foo.app" is an application it deletes.
        const qsizetype tab = line.indexOf('\t');
        if (tab >= 0)
            // A path may hold any byte but the end of a line: written escaped.
            listed.applications.append({QString::fromUtf8(line.left(tab)), QUrl::fromPercentEncoding(line.mid(tab + 1))});
        else if (!line.isEmpty())
            listed.tools.append(QString::fromUtf8(line));
    }
    return listed;
}

void write(const Listed &listed)
{
    // With nothing left to list the file goes, rather than staying behind empty.
    if (listed.tools.isEmpty() && listed.applications.isEmpty()) {
        QFile::remove(UnfinishedWork::path());
        return;
    }
    QByteArray bytes;
    for (const QString &tool : listed.tools)
        bytes += tool.toUtf8() + '\n';
    // Slashes stay as they are; a tab becomes %09 and a line break %0A, so a path cannot break up
    // its line.
    for (const auto &[tool, application] : listed.applications)
        bytes += tool.toUtf8() + '\t' + QUrl::toPercentEncoding(application, "/") + '\n';
    // The old file is replaced at commit(), so a process killed during the write leaves the
    // earlier list whole.
    QSaveFile file(UnfinishedWork::path());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        ConsoleLog::log(QStringLiteral("cannot record the work in progress in %1").arg(UnfinishedWork::path()));
}

} // namespace

QString UnfinishedWork::path()
{
    return AppPaths::dataPath() + QStringLiteral("/unfinished-work");
}

QStringList UnfinishedWork::tools()
{
    QMutexLocker locker(&g_lock);
    return readListed().tools;
}

QStringList UnfinishedWork::applications(const QString &tool)
{
    QMutexLocker locker(&g_lock);
    QStringList paths;
    for (const auto &[owner, application] : readListed().applications) {
        if (owner == tool)
            paths.append(application);
    }
    return paths;
}

void UnfinishedWork::began(const QString &tool)
{
    QMutexLocker locker(&g_lock);
    Listed listed = readListed();
    if (listed.tools.contains(tool))
        return;
    listed.tools.append(tool);
    write(listed);
}

void UnfinishedWork::ended(const QString &tool)
{
    QMutexLocker locker(&g_lock);
    Listed listed = readListed();
    const qsizetype applications
        = listed.applications.removeIf([&tool](const std::pair<QString, QString> &entry) { return entry.first == tool; });
    // Both removals have run by now; the file is rewritten if either found something.
    if (listed.tools.removeAll(tool) > 0 || applications > 0)
        write(listed);
}

void UnfinishedWork::deleting(const QString &tool, const QStringList &applications)
{
    QMutexLocker locker(&g_lock);
    Listed listed = readListed();
    listed.applications.removeIf([&tool](const std::pair<QString, QString> &entry) { return entry.first == tool; });
    for (const QString &application : applications)
        listed.applications.append({tool, application});
    write(listed);
}

QStringList UnfinishedWork::takeCutShort(QStringList *applications)
{
    QMutexLocker locker(&g_lock);
    // Read before the delete, as the returned lists are then the last copy.
    const Listed left = readListed();
    QFile::remove(path());
    if (applications) {
        applications->clear();
        for (const auto &[tool, application] : left.applications)
            applications->append(application);
    }
    return left.tools;
}
