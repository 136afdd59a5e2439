#include "AutomationProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>

AutomationProcess::Run AutomationProcess::run(
    const QString &root, const QString &home, const QString &automation, const QMap<QString, QString> &variables)
{
    const QString runtime = root + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MORAVEL_AUTOMATION", automation);
    environment.insert("MORAVEL_HOME", home);
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("MORAVEL_WEB_HOST", "http://127.0.0.1:1");
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());

    Run result;
    QProcess moravel;
    moravel.setProcessEnvironment(environment);
    moravel.setWorkingDirectory(home);
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    if (!moravel.waitForStarted(10000))
        return result;
    result.ended = moravel.waitForFinished(120000);
    if (!result.ended) {
        moravel.kill();
        moravel.waitForFinished(5000);
    }
    result.exitCode = moravel.exitCode();
    result.out = QString::fromUtf8(moravel.readAllStandardOutput());
    result.err = QString::fromUtf8(moravel.readAllStandardError());
    return result;
}
