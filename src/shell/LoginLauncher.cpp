/*
 * Starts the program at login unless one already answers on the single-instance socket. The marker
 * must be on disk before the start, because the new process may look for it at once.
 */
#include "shell/LoginLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSaveFile>

#include "platform/ConsoleLog.h"
#include "shell/SingleInstance.h"
#include "shell/StartupMarker.h"

bool LoginLauncher::moravelRuns(int timeoutMs)
{
    const QString name = SingleInstance::serverName();
    // Without a socket name nobody can be asked; that counts as not running, so run goes on to the
    // start.
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool answered = socket.waitForConnected(timeoutMs);
    socket.abort();
    return answered;
}

bool LoginLauncher::startInStatusBar(const QString &moravelPath)
{
    const QFileInfo program(moravelPath);
    if (!program.isFile() || !program.isExecutable()) {
        ConsoleLog::log(QStringLiteral("login item: %1 is missing").arg(moravelPath));
        return false;
    }
    const QString marker = StartupMarker::path();
    QSaveFile file(marker);
    // The chain stops at the first failure, and the marker appears under its name only with
    // commit, never half written.
    if (!QDir().mkpath(QFileInfo(marker).absolutePath()) || !file.open(QIODevice::WriteOnly) || file.write("YES") != 3 || !file.commit()) {
        ConsoleLog::log(QStringLiteral("login item: cannot write %1").arg(marker));
        return false;
    }
    if (!QProcess::startDetached(program.absoluteFilePath(), {})) {
        ConsoleLog::log(QStringLiteral("login item: cannot start %1").arg(moravelPath));
        StartupMarker::remove();
        return false;
    }
    return true;
}

int LoginLauncher::run(const QString &moravelPath)
{
    if (moravelRuns())
        return 0;
    return startInStatusBar(moravelPath) ? 0 : 1;
}
