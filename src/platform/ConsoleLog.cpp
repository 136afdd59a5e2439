/*
 * Writes timestamped lines to standard error and can point that stream at a file, both under one
 * mutex, so no line is written while the stream is being reopened.
 */
#include "platform/ConsoleLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutex>
#include <cstdio>
#include <unistd.h>

namespace {
QMutex g_lock;
}

void ConsoleLog::log(const QString &message)
{
    // The message is filled in last, so a %1 inside it stays as it is.
    const QByteArray line = QStringLiteral("%1 Moravel[%2] %3\n")
                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                                .arg(getpid())
                                .arg(message)
                                .toUtf8();
    QMutexLocker locker(&g_lock);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

bool ConsoleLog::redirectTo(const QString &filePath)
{
    QMutexLocker locker(&g_lock);
    return std::freopen(filePath.toLocal8Bit().constData(), "a", stderr) != nullptr;
}
