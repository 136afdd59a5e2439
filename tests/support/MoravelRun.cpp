/*
 * Runs the executable as a child process in an environment built from nothing, and gathers how it
 * ended and what it printed. start() prepares the runtime folder, takes the settings from
 * configure() and blocks until the child has ended or was killed. When the child does not start,
 * the result keeps its defaults, with `ended` false and exit code -1. readUntilSaid() works on a
 * process that is already started.
 */
#include "support/MoravelRun.h"

#include "TestBuildPaths.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

void MoravelRun::configure(QProcess &process, const QString &home, const QString &runtime, const QMap<QString, QString> &extra)
{
    // Begins empty instead of copying the test's own environment, so a setting of the desktop
    // reaches the child only if it is named here.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    // Sanitizer builds hand their settings on to the child.
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MORAVEL_HOME", home);
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    if (!runtime.isEmpty())
        environment.insert("XDG_RUNTIME_DIR", runtime);
    // The start-up's usage report must not leave the machine.
    environment.insert("MORAVEL_WEB_HOST", "http://127.0.0.1:1");
    // These go in last because insert() replaces an existing value: an entry in `extra` wins over
    // every setting above.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
}

MoravelRun MoravelRun::start(const QString &home, const QString &runtime, const QMap<QString, QString> &extra, int timeoutMs)
{
    QDir().mkpath(runtime);
    // Access for the owner alone, as the XDG rules require of a runtime folder.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    MoravelRun run;
    QProcess moravel;
    configure(moravel, home, runtime, extra);
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    if (!moravel.waitForStarted(10000))
        return run;
    run.ended = moravel.waitForFinished(timeoutMs);
    if (!run.ended) {
        // After the kill the child is waited for again, so its exit status and output are complete
        // when they are read below.
        moravel.kill();
        moravel.waitForFinished(10000);
    }
    run.status = moravel.exitStatus();
    run.exitCode = moravel.exitCode();
    run.out = QString::fromUtf8(moravel.readAllStandardOutput());
    run.err = QString::fromUtf8(moravel.readAllStandardError());
    return run;
}

QString MoravelRun::readUntilSaid(QProcess &process, const QString &text, int timeoutMs)
{
    QString said;
    const QDeadlineTimer deadline(timeoutMs);
    while (!said.contains(text) && process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // Waiting in slices of 100 ms lets the loop look at the process state and the deadline
        // again even when nothing arrives.
        process.waitForReadyRead(100);
        // The text is searched for in everything read so far, so it is found even when it comes in
        // two pieces. What is read here is gone from the process's buffer.
        said += QString::fromUtf8(process.readAllStandardError());
    }
    return said;
}
