/*
 * Runs outside programs to their end, timed and with their output kept, and installs a missing one
 * on request.
 */
#include "support/BenchProgram.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

#include "support/BenchTimer.h"

BenchProgram::Run BenchProgram::run(const QString &program, const QStringList &arguments)
{
    Run result;
    QProcess process;
    const BenchTimer timer;
    process.start(program, arguments);
    // -1 waits without a time limit.
    result.started = process.waitForStarted(-1);
    process.waitForFinished(-1);
    result.ms = timer.ms();
    // After a failed start or a crash exitCode stays -1, so a test for 0 fails.
    if (result.started && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

bool BenchProgram::ensure(const QString &program, const QString &package)
{
    if (!QStandardPaths::findExecutable(program).isEmpty())
        return true;
    std::printf("%s is missing: installing the Debian package %s with apt-get install -y\n", qPrintable(program), qPrintable(package));
    // Flushed so that the message comes out before apt-get's own output.
    std::fflush(stdout);
    QProcess::execute(QStringLiteral("apt-get"), {QStringLiteral("install"), QStringLiteral("-y"), package});
    // The path is searched again, and this decides the result, not apt-get's exit code.
    return !QStandardPaths::findExecutable(program).isEmpty();
}
