#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CleanUnderWay.h"
#include "TestBuildPaths.h"
#include "support/LeftPrivateNames.h"
#include "support/MoravelRun.h"
#include "support/TestEnvironment.h"

// The executable, cleaning a large cache folder, gets SIGTERM (what a logout
// sends) while the folder is under its private name: it ends on its own,
// and the folder is back under its name with what was not removed yet, so
// the next scan sees it. Nothing stays under a private name.
TEST(QuitSignalEndToEnd, ATerminatedCleanEndsWithEveryNameBack)
{
    QTemporaryDir root(TestEnvironment::root() + "/e2e-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString home = root.path() + "/home";
    const QString runtime = root.path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString caches = home + "/Library/Caches";
    const QString big = caches + "/com.example.big";
    CleanUnderWay::makeBigCache(big);

    QProcess moravel;
    MoravelRun::configure(moravel, home, runtime, {{"MORAVEL_AUTOMATION", "scan-and-clean-all"}});
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(moravel.waitForStarted(10000));
    // The signal goes as soon as the folder has its private name.
    ASSERT_TRUE(CleanUnderWay::waitUntilHidden(moravel, caches)) << "the clean ended before it could be stopped";
    moravel.terminate();
    ASSERT_TRUE(moravel.waitForFinished(60000));
    EXPECT_EQ(moravel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(moravel.exitCode(), 0);

    EXPECT_TRUE(LeftPrivateNames::under(home).isEmpty());
    ASSERT_TRUE(QFileInfo(big).isDir());
    const int left = CleanUnderWay::filesLeft(big);
    EXPECT_GT(left, 0);
    EXPECT_LE(left, CleanUnderWay::folders * CleanUnderWay::filesEach);
    QFile log(home + "/.local/share/Moravel/Documents/console.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Moravel was asked to quit (signal 15)"));
}
