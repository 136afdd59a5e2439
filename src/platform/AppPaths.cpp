/*
 * Works out the application's data, resource and helper paths. The two data folders are created as
 * they are asked for, while resource and helper paths are only composed and not checked.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include "platform/ConsoleLog.h"

namespace {
// Guards g_helperOverride, which setHelperDirectoryOverride may change while another thread reads
// it.
QMutex g_lock;
QString g_helperOverride;

QString ensureFolder(const QString &path)
{
    // A failure is only logged; the path is returned all the same, so callers learn of it when
    // they use the folder.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        ConsoleLog::log(QStringLiteral("Cannot create the folder %1").arg(path));
    return path;
}
} // namespace

QString AppPaths::dataPath()
{
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Moravel"));
}

QString AppPaths::documentsPath()
{
    return ensureFolder(dataPath() + QStringLiteral("/Documents"));
}

QString AppPaths::resourcePath(const QString &name)
{
    QString relative = name;
    // Leading slashes go, so "/icons/a.png" and "icons/a.png" both give ":/icons/a.png".
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return QStringLiteral(":/") + relative;
}

QString AppPaths::helperDirectory()
{
    {
        QMutexLocker locker(&g_lock);
        if (!g_helperOverride.isEmpty())
            return g_helperOverride;
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object the kernel still knows our executable.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString AppPaths::helperExecutablePath(const QString &name)
{
    return helperDirectory() + QLatin1Char('/') + name;
}

void AppPaths::setHelperDirectoryOverride(const QString &path)
{
    QMutexLocker locker(&g_lock);
    g_helperOverride = path;
}
