/*
 * Filters the running programs down to the known browsers. hasBrowserRun takes the list from the
 * replaceable source or the system, and browserOf decides for each program by identifier or
 * executable name. The source is the only shared state and is guarded by a lock.
 */
#include "platform/BrowserProcesses.h"

#include <QFileInfo>
#include <QMutex>

namespace {

QMutex g_lock;
std::function<QList<RunningApplication>()> g_source;

} // namespace

// The first family that matches wins. Safari lists no executables, so only its identifier matches;
// "/usr/lib/firefox-esr/firefox-esr" is Firefox by its file name, even without an identifier.
QString BrowserProcesses::browserOf(const RunningApplication &application)
{
    struct Family
    {
        const char *browser;
        const char *identifier;
        QStringList executables;
    };
    static const Family kFamilies[] = {
        {"Safari", "com.apple.Safari", {}},
        {"Chrome", "com.google.Chrome",
            {QStringLiteral("chromium"), QStringLiteral("chromium-browser"), QStringLiteral("chrome"), QStringLiteral("google-chrome"),
                QStringLiteral("google-chrome-stable"), QStringLiteral("google-chrome-beta"), QStringLiteral("google-chrome-unstable")}},
        {"Firefox", "org.mozilla.firefox", {QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("firefox-bin")}},
    };
    const QString name = QFileInfo(application.executablePath).fileName();
    for (const Family &family : kFamilies) {
        if (application.bundleIdentifier == QLatin1String(family.identifier) || (!name.isEmpty() && family.executables.contains(name)))
            return QString::fromLatin1(family.browser);
    }
    return QString();
}

bool BrowserProcesses::isBrowser(const RunningApplication &application)
{
    return !browserOf(application).isEmpty();
}

QSet<QString> BrowserProcesses::runningBrowsers()
{
    // A set, so several processes of one browser give one name.
    QSet<QString> names;
    for (const RunningApplication &application : hasBrowserRun())
        names.insert(browserOf(application));
    return names;
}

QList<RunningApplication> BrowserProcesses::hasBrowserRun()
{
    // Copied under the lock and called after its release: a source that itself called setSource
    // would otherwise deadlock, as the mutex is not recursive.
    std::function<QList<RunningApplication>()> source;
    {
        QMutexLocker locker(&g_lock);
        source = g_source;
    }
    const QList<RunningApplication> running = source ? source() : RunningApplications::list();
    QList<RunningApplication> browsers;
    for (const RunningApplication &application : running) {
        if (isBrowser(application))
            browsers.append(application);
    }
    return browsers;
}

void BrowserProcesses::setSource(std::function<QList<RunningApplication>()> source)
{
    QMutexLocker locker(&g_lock);
    g_source = std::move(source);
}
