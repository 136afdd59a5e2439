#pragma once

#include <QMap>
#include <QProcess>
#include <QString>

// The moravel executable run over a home of its own (HOME, XDG folders, a
// private runtime folder, no network) with extra settings such as a
// test-only automation, until it quits or `timeoutMs` pass (then killed).
struct MoravelRun
{
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;

    static MoravelRun start(const QString &home, const QString &runtime, const QMap<QString, QString> &extra, int timeoutMs = 90000);
};
