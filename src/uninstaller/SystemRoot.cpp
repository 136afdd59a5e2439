/*
 * Builds the system folder paths from one root prefix, empty by default, under a mutex that guards
 * it against a concurrent override.
 */
#include "uninstaller/SystemRoot.h"

#include <QMutex>

namespace {
QMutex g_lock;
QString g_root;

QString rooted(const QString &folder)
{
    QMutexLocker locker(&g_lock);
    return g_root + folder;
}
} // namespace

QString SystemRoot::applicationsPath()
{
    return rooted(QStringLiteral("/Applications"));
}

QString SystemRoot::libraryPath()
{
    return rooted(QStringLiteral("/Library"));
}

void SystemRoot::setOverride(const QString &root)
{
    QMutexLocker locker(&g_lock);
    g_root = root;
    // "/tmp/x//" becomes "/tmp/x", and "/" becomes empty, which equals no override.
    while (g_root.endsWith(QLatin1Char('/')))
        g_root.chop(1);
}
