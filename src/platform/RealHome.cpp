/*
 * Works out the home folder afresh on every call and caches nothing, so a new override or
 * environment value counts from the next call. The lock covers the override string alone and is
 * released before the other sources are asked.
 */
#include "platform/RealHome.h"

#include <QMutex>
#include <pwd.h>
#include <unistd.h>

namespace {
QMutex g_lock;
QString g_override;

QString passwordDatabaseHome()
{
    const struct passwd *entry = getpwuid(getuid());
    if (entry && entry->pw_dir) {
        const QByteArray raw(entry->pw_dir);
        const QString text = QString::fromUtf8(raw);
        // Invalid UTF-8 does not survive the round trip.
        if (!raw.isEmpty() && text.toUtf8() == raw)
            return text;
    }
    // Reached when there is no entry, or its folder is empty or not valid UTF-8.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty() && entry && entry->pw_name)
        user = QString::fromUtf8(entry->pw_name);
    return QStringLiteral("/Users/%1").arg(user);
}
} // namespace

QString RealHome::path()
{
    {
        QMutexLocker locker(&g_lock);
        if (!g_override.isEmpty())
            return g_override;
    }
    const QString env = qEnvironmentVariable("MORAVEL_HOME");
    if (!env.isEmpty())
        return env;
    return passwordDatabaseHome();
}

void RealHome::setOverride(const QString &path)
{
    QMutexLocker locker(&g_lock);
    g_override = path;
}
