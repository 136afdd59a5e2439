#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/MoravelRun.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

// A launch agent that is a named pipe once made every junk scan hang for
// good. The real executable scans and cleans such a home, quits with 0 and
// keeps what is not junk, the pipe included.
TEST(HostileHomeEndToEnd, APipeAmongTheLaunchAgentsNeitherHangsNorLosesAnything)
{
    QTemporaryDir root(TestEnvironment::root() + "/e2e-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString home = root.path() + "/home";
    const QString pipe = home + "/Library/LaunchAgents/com.x.agent.plist";
    QDir().mkpath(home + "/Library/LaunchAgents");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TestFiles::write(home + "/Library/Caches/com.example.app/cache.db", QByteArray(50'000, 'c'));
    const QStringList kept = {"Documents/report.txt", "Library/Preferences/app.plist", "Library/LaunchAgents/readme.txt"};
    for (const QString &relative : kept)
        TestFiles::write(home + "/" + relative, "keep");

    const MoravelRun run = MoravelRun::start(home, root.path() + "/runtime", {{"MORAVEL_AUTOMATION", "scan-and-clean-all"}});
    ASSERT_TRUE(run.ended) << "moravel did not quit; it said: " << run.out.toStdString();
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The console log goes to Documents/console.log once the application is up.
    const QString log = run.err + QString::fromUtf8(TestFiles::read(home + "/.local/share/Moravel/Documents/console.log"));
    EXPECT_TRUE(log.contains(pipe)) << log.toStdString();

    EXPECT_FALSE(QFileInfo::exists(home + "/Library/Caches/com.example.app"));
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    for (const QString &relative : kept)
        EXPECT_TRUE(QFileInfo::exists(home + "/" + relative)) << relative.toStdString();
}
