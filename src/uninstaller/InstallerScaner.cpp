/*
 * Looks for installer files once and shares the list between threads. The walk is either started
 * by scanInstaller or claimed by another walk through takeOver and finishTakeOver; m_started makes
 * sure that one side has it at a time. m_lock guards m_started and m_paths, and m_finish is set
 * after the paths are in place. waitFinish sleeps on m_finished until a list is published.
 */
#include "uninstaller/InstallerScaner.h"

#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/RealHome.h"
#include "platform/SharedInstance.h"
#include "uninstaller/InventoryWalk.h"

namespace {
std::atomic<InstallerScaner *> g_shared{nullptr};
} // namespace

InstallerScaner *InstallerScaner::shareInstance()
{
    // The override is looked up on each call, so setShared takes effect for the next caller but
    // not for pointers already handed out.
    if (InstallerScaner *installed = g_shared.load())
        return installed;
    static SharedInstance<InstallerScaner> shared([] { return new InstallerScaner(); });
    return shared.get();
}

void InstallerScaner::setShared(InstallerScaner *scaner)
{
    g_shared.store(scaner);
}

InstallerScaner::InstallerScaner(const QString &root)
    : m_root(root)
{ }

void InstallerScaner::scanInstaller()
{
    {
        QMutexLocker locker(&m_lock);
        if (m_started)
            return;
        m_started = true;
    }
    Dispatch::async([this] {
        // The walk runs without the lock, so installPaths and takeOver need not wait for the disk.
        // The task uses `this`, so the object must outlive it.
        const QStringList found = findInstallers(m_root.isEmpty() ? RealHome::path() : m_root);
        QMutexLocker locker(&m_lock);
        m_paths = found;
        m_finish.store(true, std::memory_order_release);
        m_finished.wakeAll();
    });
}

void InstallerScaner::waitFinish()
{
    QMutexLocker locker(&m_lock);
    while (!m_finish.load(std::memory_order_acquire)) {
        // Nobody walks (or a walk that took this one's place was stopped).
        if (!m_started) {
            // scanInstaller takes the same non-recursive mutex, so calling it with the lock held
            // would deadlock. If another thread claims the walk in between, that call returns at
            // once and the loop waits.
            locker.unlock();
            scanInstaller();
            locker.relock();
            continue;
        }
        m_finished.wait(&m_lock);
    }
}

bool InstallerScaner::takeOver(QString *root)
{
    QMutexLocker locker(&m_lock);
    // On refusal *root is left untouched and the caller owes nothing.
    if (m_started)
        return false;
    m_started = true;
    *root = m_root.isEmpty() ? RealHome::path() : m_root;
    return true;
}

void InstallerScaner::finishTakeOver(const QStringList &paths, bool complete)
{
    QMutexLocker locker(&m_lock);
    if (complete) {
        m_paths = paths;
        m_finish.store(true, std::memory_order_release);
    } else {
        m_started = false;
    }
    // Waiters are woken after an incomplete walk too: they find m_started false, and one of them
    // starts a new walk. Without this they would sleep on.
    m_finished.wakeAll();
}

QStringList InstallerScaner::installPaths() const
{
    QMutexLocker locker(&m_lock);
    return m_paths;
}

bool InstallerScaner::isInstallerName(const QString &name)
{
    const QByteArray raw = FileName::encode(name);
    return InventoryWalk::isInstallerName(raw.constData(), size_t(raw.size()));
}

QStringList InstallerScaner::findInstallers(const QString &root)
{
    InventoryWalk::Request request;
    request.installerRoot = root;
    return InventoryWalk::run(request).installers;
}
