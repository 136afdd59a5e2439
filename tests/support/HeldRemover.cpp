/*
 * Installs itself as the process's remover, notes each path asked for, blocks the first call and
 * then passes every call on to the real remover.
 */
#include "support/HeldRemover.h"

HeldRemover::HeldRemover()
{
    FileRemover::setInstance(this);
}

HeldRemover::~HeldRemover()
{
    release();
    FileRemover::setInstance(nullptr);
}

void HeldRemover::hold(const QString &path)
{
    {
        // Noted before the wait, so asked() already shows the held path; the lock is dropped
        // before blocking.
        const std::lock_guard<std::mutex> lock(m_lock);
        m_asked << path;
    }
    // Bounded: a test that never lets go must not hang the binary.
    if (m_calls.fetch_add(1) == 0)
        m_open.tryAcquire(1, 20000);
}

bool HeldRemover::removeItem(const QString &path)
{
    hold(path);
    return FileRemover::removeItem(path);
}

bool HeldRemover::moveToTrash(const QString &path, QString *trashedPath)
{
    hold(path);
    return FileRemover::moveToTrash(path, trashedPath);
}

void HeldRemover::release()
{
    if (m_open.available() == 0)
        m_open.release();
}

QStringList HeldRemover::asked() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_asked;
}
