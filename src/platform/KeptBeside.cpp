/*
 * Holds one process-wide list behind a mutex; take() swaps in an empty list under the lock, so no
 * note is lost or returned twice.
 */
#include "platform/KeptBeside.h"

#include <QMutex>

namespace {

QMutex g_lock;
QList<KeptBeside::File> g_files;

} // namespace

void KeptBeside::note(const QString &path, const QString &keptAs)
{
    const QMutexLocker locker(&g_lock);
    g_files.append({path, keptAs});
}

QList<KeptBeside::File> KeptBeside::take()
{
    const QMutexLocker locker(&g_lock);
    return std::exchange(g_files, {});
}
