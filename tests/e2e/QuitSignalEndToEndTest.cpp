#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "CleanUnderWay.h"
#include "TestBuildPaths.h"
#include "support/LeftPrivateNames.h"
#include "support/MoravelRun.h"
#include "support/ThrowAwayHome.h"

// The executable, cleaning a large cache folder, gets SIGTERM (what a logout
// sends) while the folder is under its private name: it ends on its own,
// and the folder is back under its name with what was not removed yet, so
// the next scan sees it. Nothing stays under a private name.
TEST(QuitSignalEndToEnd, ATerminatedCleanEndsWithEveryNameBack)
{
    const ThrowAwayHome root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.home();
    const QString runtime = root.runtime();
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

// The executable scans a Downloads folder whose walk lists slowly (a test-only
// automation holds every listing 20 ms, as a slow disk would) and gets SIGTERM
// while the walk runs: a scan holds no private names, so Moravel ends within a
// second, without waiting for the walk.
TEST(QuitSignalEndToEnd, ATerminatedScanEndsWithinASecond)
{
    const ThrowAwayHome root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.home();
    const QString runtime = root.runtime();
    // 1,600 folders: at 20 ms each the walk takes seconds on any core count.
    for (int a = 0; a < 40; ++a) {
        for (int b = 0; b < 40; ++b)
            ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Downloads/tree/a%1/b%2").arg(a).arg(b)));
    }

    QProcess moravel;
    MoravelRun::configure(moravel, home, runtime, {{"MORAVEL_AUTOMATION", "slow-old-scan"}});
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(moravel.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("moravel automation: scanning") && moravel.state() != QProcess::NotRunning) {
        moravel.waitForReadyRead(100);
        out += moravel.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("moravel automation: scanning")) << out.constData();
    // The window paints its readout meanwhile, as it does once a second.
    moravel.waitForFinished(1500);
    out += moravel.readAllStandardOutput();
    ASSERT_FALSE(out.contains("scan ended")) << "the walk ended before the signal";
    ASSERT_EQ(moravel.state(), QProcess::Running);

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    moravel.terminate();
    const bool ended = moravel.waitForFinished(1000);
    const qint64 tookMs = sinceSignal.elapsed();
    if (!ended) {
        moravel.waitForFinished(60000);
        if (moravel.state() != QProcess::NotRunning) {
            moravel.kill();
            moravel.waitForFinished(10000);
        }
    }
    EXPECT_TRUE(ended) << "Moravel took " << sinceSignal.elapsed() << " ms to end after SIGTERM";
    EXPECT_EQ(moravel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(moravel.exitCode(), 0);
    out += moravel.readAllStandardOutput();
    EXPECT_FALSE(out.contains("scan ended")) << "the walk ended before Moravel did";
    QFile log(home + "/.local/share/Moravel/Documents/console.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Moravel was asked to quit (signal 15)"));
    RecordProperty("endedAfterMs", int(tookMs));
}
