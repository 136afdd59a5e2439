#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestBuildPaths.h"
#include "platform/FileName.h"
#include "support/LeftPrivateNames.h"
#include "support/MoravelRun.h"
#include "support/TestEnvironment.h"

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
    QTemporaryDir root(TestEnvironment::root() + "/e2e-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString home = root.path() + "/home";
    const QString runtime = root.path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
