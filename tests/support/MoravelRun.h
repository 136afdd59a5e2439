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
    // The same settings on a process the caller starts and waits for itself,
    // for a test that must keep its event loop turning meanwhile (a Moravel
    // of the test's own answers the process). An empty runtime folder is left
    // unset, as on a desktop without one.
    static void configure(QProcess &process, const QString &home, const QString &runtime, const QMap<QString, QString> &extra = {});
    // What the running process says on standard error, read until it has
    // said `text`, it ended or `timeoutMs` passed.
    static QString readUntilSaid(QProcess &process, const QString &text, int timeoutMs = 30000);
};
