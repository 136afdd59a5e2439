#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "TestBuildPaths.h"
#include "platform/UserDefaults.h"
#include "shell/FileManagerServices.h"
#include "shell/SingleInstance.h"
#include "shell/ToolCatalog.h"
#include "support/TestEnvironment.h"
#include "vc/ShellFixture.h"

namespace {

using FileManagerServiceLaunch = ShellTest;

QString execLine(const QString &path, const QString &action)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype from = action.isEmpty() ? 0 : text.indexOf(QStringLiteral("[Desktop Action %1]").arg(action));
    const QRegularExpression exec(QStringLiteral("^Exec=(.*)$"), QRegularExpression::MultilineOption);
    const auto match = exec.match(text, from);
    if (!match.hasMatch())
        return {};
    // The key file's own escape; what is left splits as sh would.
    return match.captured(1).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

// The path as a file manager puts it in place of %F: in double quotes with
// ", `, $ and \ escaped (Nemo's Quote=double; Dolphin quotes alike).
QString quotedPath(const QString &path)
{
    QString out;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The services installed into a fresh home start the real executable, which
// hands the chosen paths to the running Moravel: the Nautilus script with
// the paths in its variable, the Nemo and Dolphin Exec lines with %F filled
// in as those file managers do.
TEST_F(FileManagerServiceLaunch, EachInstalledServiceHandsItsPathsToTheRunningMoravel)
{
    launch(true);
    // After the start, which points them at the running executable (here the
    // test program): Moravel's own start would point them at Moravel.
    ASSERT_TRUE(FileManagerServices::install(QStringLiteral(MORAVEL_EXECUTABLE), UserDefaults::standard()));
    SingleInstance running;
    ASSERT_TRUE(running.listen());
    QObject::connect(&running, &SingleInstance::messageReceived, delegate.get(), &AppDelegate::handleInstanceMessage);

    const QString home = TestEnvironment::home();
    const QString odd = home + "/Odd \"name\" $HOME `x` it's";
    const QString movies = home + "/Movies";
    for (const QString &folder : {odd, movies})
        ASSERT_TRUE(QDir().mkpath(folder));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MORAVEL_WEB_HOST", "http://127.0.0.1:1");

    const struct
    {
        const char *how;
        QString program;
        QStringList arguments;
        QString selected; // NAUTILUS_SCRIPT_SELECTED_FILE_PATHS
        int screen;
        QStringList expected;
    } cases[] = {
        {"nautilus", FileManagerServices::nautilusScriptsFolder() + "/Find Large & Old Files with Moravel", {}, movies + "\n" + odd + "\n",
            ToolCatalog::LargeAndOldScreen, {movies, odd}},
        {"nemo", "/bin/sh",
            {"-c",
                execLine(FileManagerServices::nemoActionsFolder() + "/moravel-duplicates.nemo_action", {}).replace("%F", quotedPath(odd))},
            {}, ToolCatalog::DuplicatesScreen, {odd}},
        {"dolphin", "/bin/sh", {"-c", execLine(FileManagerServices::dolphinMenuPath(), "shredder").replace("%F", quotedPath(movies))}, {},
            ToolCatalog::ShredderScreen, {movies}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_FALSE(c.program.isEmpty());
        QProcess service;
        QProcessEnvironment env = environment;
        if (!c.selected.isEmpty())
            env.insert("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS", c.selected);
        service.setProcessEnvironment(env);
        service.setWorkingDirectory(home);
        service.start(c.program, c.arguments);
        ASSERT_TRUE(service.waitForStarted(10000));
        const QDeadlineTimer deadline(15000);
        while ((!spy(c.screen) || spy(c.screen)->added.size() < c.expected.size()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_NE(spy(c.screen), nullptr);
        EXPECT_EQ(spy(c.screen)->added, c.expected) << service.readAllStandardError().toStdString();
        if (service.state() != QProcess::NotRunning) {
            ASSERT_TRUE(service.waitForFinished(10000));
        }
        EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(service.exitCode(), 0) << service.readAllStandardError().toStdString();
    }
}

} // namespace
