#include "platform/BrowserProcesses.h"

#include <QFileInfo>
#include <QMutex>

namespace {

QMutex g_lock;
std::function<QList<RunningApplication>()> g_source;

} // namespace

bool BrowserProcesses::isBrowser(const RunningApplication &application)
{
    static const QStringList identifiers{
        QStringLiteral("com.apple.Safari"), QStringLiteral("org.mozilla.firefox"), QStringLiteral("com.google.Chrome")};
    static const QStringList executables{QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("firefox-bin"),
        QStringLiteral("chrome"), QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable")};
    if (identifiers.contains(application.bundleIdentifier))
        return true;
    const QString name = QFileInfo(application.executablePath).fileName();
    return executables.contains(name);
}

QList<RunningApplication> BrowserProcesses::hasBrowserRun()
{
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
