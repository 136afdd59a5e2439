#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestBuildPaths.h"
#include "platform/FileName.h"
#include "support/LeftPrivateNames.h"
#include "support/MoravelRun.h"
#include "support/ThrowAwayHome.h"

namespace {

constexpr int kFolders = 200;
constexpr int kFilesEach = 300;

// Many small files, quick to make: a logout may come while they go.
void makeBigCache(const QString &folder)
{
    for (int f = 0; f < kFolders; ++f) {
        const QString sub = folder + QStringLiteral("/part%1").arg(f);
        QDir().mkpath(sub);
        for (int i = 0; i < kFilesEach; ++i) {
            const int fd = ::open(FileName::encode(sub + QStringLiteral("/f%1").arg(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
        }
    }
}

} // namespace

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
    makeBigCache(big);

    QProcess moravel;
    MoravelRun::configure(moravel, home, runtime, {{"MORAVEL_AUTOMATION", "scan-and-clean-all"}});
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(moravel.waitForStarted(10000));
    // The signal goes as soon as the folder has its private name.
    bool hidden = false;
    while (!hidden && moravel.state() != QProcess::NotRunning) {
        moravel.waitForFinished(2);
        for (const QString &name : QDir(caches).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            hidden = hidden || name.startsWith(QLatin1String(".moravel-"));
    }
    ASSERT_TRUE(hidden) << "the clean ended before it could be stopped";
    moravel.terminate();
    ASSERT_TRUE(moravel.waitForFinished(60000));
    EXPECT_EQ(moravel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(moravel.exitCode(), 0);

    EXPECT_TRUE(LeftPrivateNames::under(home).isEmpty());
    ASSERT_TRUE(QFileInfo(big).isDir());
    int left = 0;
    for (const QString &sub : QDir(big).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        left += QDir(big + "/" + sub).entryList(QDir::Files).size();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, kFolders * kFilesEach);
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
