#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <atomic>

// The disk images and installer packages ("*.dmg", "*.pkg", "*.mpkg" files)
// under the real home, found by one walk per process on the global queue
// (InventoryWalk): hidden folders are skipped, links never followed, ".app"
// bundles not entered. The uninstaller's search of the whole home takes that
// walk over and finds them in its own listing. Leftover discovery offers the
// ones named after an application.
//
// Threads: scanInstaller() may be called from any thread; the paths are
// published before the finished flag, so a reader that sees isFinish() true
// reads the complete list.
class InstallerScaner
{
public:
    // The instance the engine uses (made on first call, never destroyed,
    // unless a test installed another).
    static InstallerScaner *shareInstance();
    // Not owned; nullptr puts the process-wide instance back.
    static void setShared(InstallerScaner *scaner);

    // The walk starts at `root`; an empty root means the real home at the
    // time of the scan.
    explicit InstallerScaner(const QString &root = QString());

    // Starts the walk on the global queue; only the first call does anything.
    void scanInstaller();
    bool isFinish() const { return m_finish.load(std::memory_order_acquire); }
    // Blocks until the walk has finished; starts it when nobody has.
    void waitFinish();
    // The files found, sorted; empty until the walk has finished.
    QStringList installPaths() const;

    // A walk that lists the root anyway finds the files in its place: true,
    // with the root to look below, when no walk has started; the caller then
    // owes finishTakeOver. Waiters wait for that walk.
    bool takeOver(QString *root);
    // The taken-over walk's files; an incomplete (stopped) walk publishes
    // nothing, and the next scanInstaller or waitFinish walks again.
    void finishTakeOver(const QStringList &paths, bool complete);

    // The walk itself, on the calling thread: the installer files below
    // `root`, sorted.
    static QStringList findInstallers(const QString &root);
    static bool isInstallerName(const QString &name);

private:
    QString m_root;
    mutable QMutex m_lock;
    QWaitCondition m_finished;
    bool m_started = false;
    QStringList m_paths;
    std::atomic<bool> m_finish{false};
};
