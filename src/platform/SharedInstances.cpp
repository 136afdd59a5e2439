/*
 * Keeps one mutex-guarded list of drop callbacks; they stay registered after running, so a later
 * drop runs them again.
 */
#include "platform/SharedInstances.h"

#include <QList>
#include <QMutex>

namespace {

QMutex &lock()
{
    static QMutex mutex;
    return mutex;
}

QList<std::function<void()>> &droppers()
{
    static QList<std::function<void()>> list;
    return list;
}

} // namespace

void SharedInstances::add(std::function<void()> drop)
{
    QMutexLocker locker(&lock());
    droppers().append(std::move(drop));
}

void SharedInstances::dropAllForTests()
{
    // Copied so the callbacks run unlocked; one that reached add() would otherwise deadlock on the
    // non-recursive mutex.
    QList<std::function<void()>> all;
    {
        QMutexLocker locker(&lock());
        all = droppers();
    }
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        (*it)();
}
