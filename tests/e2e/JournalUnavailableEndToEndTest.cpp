#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include "TestBuildPaths.h"
#include "support/MoravelRun.h"
#include "support/ScopedMount.h"
#include "support/TestFiles.h"
#include "support/ThrowAwayHome.h"

namespace {

QString dataFolder(const QString &home)
{
    return home + "/.local/share/Moravel";
}

// What the run said: standard error, and the console log it appends to once it can.
QString consoleOf(const MoravelRun &run, const QString &home)
{
    return run.err + QString::fromUtf8(TestFiles::read(dataFolder(home) + "/Documents/console.log"));
}

} // namespace

// The journal of private names cannot be used, for a reason other than
// another Moravel holding it: its data folder is on a read-only disk, or a
// link stands where the journal's folder goes. The executable starts all
// the same, its start says which folder and why, the scan runs, and every
// line of the clean fails with that reason while the junk stays whole.
TEST(JournalUnavailableEndToEnd, MoravelStartsSaysWhyAndEveryRemovalFailsWithTheReason)
{
    struct Case
    {
        const char *name;
        // Makes the journal unusable; the mount (if any) is kept in `mount`.
        std::function<void(const QString &home, std::optional<ScopedMount> &mount)> spoil;
        QString reason;
        QString system;
        // A read-only data folder holds no console log either (where the
        // reasons are then shown is checked on the screens' own tests).
        bool logKept;
    };
    const Case cases[] = {
        {"a read-only data folder",
            [](const QString &home, std::optional<ScopedMount> &mount) {
                const QString data = dataFolder(home);
                mount.emplace(ScopedMount::Kind::Tmpfs, data);
                ASSERT_TRUE(QDir().mkpath(data + "/private-names"));
                ASSERT_TRUE(QDir().mkpath(data + "/Documents"));
                ASSERT_EQ(::mount(nullptr, QFile::encodeName(data).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
            },
            "Moravel's data folder is on a read-only disk", "Read-only file system", false},
        {"a link in the journal's place",
            [](const QString &home, std::optional<ScopedMount> &) {
                ASSERT_TRUE(QDir().mkpath(home + "/elsewhere"));
                ASSERT_TRUE(QDir().mkpath(dataFolder(home)));
                ASSERT_TRUE(QFile::link(home + "/elsewhere", dataFolder(home) + "/private-names"));
            },
            "a link or a file stands where Moravel keeps its records", "Not a directory", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ThrowAwayHome root;
        ASSERT_TRUE(root.isValid());
        const QString home = root.home();
        const QString cache = home + "/Library/Caches/com.example.app/cache.db";
        const QString log = home + "/Library/Logs/app.log";
        TestFiles::write(cache, QByteArray(60'000, 'c'));
        TestFiles::write(log, QByteArray(4'000, 'l'));
        std::optional<ScopedMount> mount;
        c.spoil(home, mount);
        if (mount && !mount->mounted())
            GTEST_SKIP() << "no file system can be mounted here";

        const MoravelRun run = MoravelRun::start(home, root.runtime(), {{"MORAVEL_AUTOMATION", "scan-and-clean-all"}});
        ASSERT_TRUE(run.ended) << run.err.toStdString();
        // It ran its whole course: not the already-running alert's end.
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString console = consoleOf(run, home);
        const QString journal = dataFolder(home) + "/private-names";
        EXPECT_TRUE(!c.logKept
            || console.contains(QStringLiteral("Moravel cannot write down what it cleans in %1: %2 (%3)").arg(journal, c.reason, c.system)))
            << console.toStdString();
        EXPECT_FALSE(console.contains("Another Moravel holds the lock")) << console.toStdString();

        const QRegularExpressionMatch match
            = QRegularExpression("found (\\d+) items \\(\\d+ bytes\\), removed (\\d+) items \\(\\d+ bytes\\), (\\d+) not removed")
                  .match(run.out);
        ASSERT_TRUE(match.hasMatch()) << run.out.toStdString();
        EXPECT_GE(match.captured(1).toInt(), 2);
        EXPECT_EQ(match.captured(2).toInt(), 0);
        EXPECT_EQ(match.captured(3).toInt(), match.captured(1).toInt());
        EXPECT_TRUE(!c.logKept || console.contains(QStringLiteral("Not removed (%1)").arg(c.reason))) << console.toStdString();
        EXPECT_EQ(TestFiles::read(cache), QByteArray(60'000, 'c'));
        EXPECT_EQ(TestFiles::read(log), QByteArray(4'000, 'l'));
    }
}

// A start at login (the "YES" marker left by the login item) while another
// Moravel of this home holds the journal where the socket cannot reach it:
// the start ends at the lock, and the marker is gone all the same, so the
// next start by hand opens with its window.
TEST(JournalUnavailableEndToEnd, ALoginTimeStartThatEndsAtTheLockLeavesNoMarker)
{
    const ThrowAwayHome root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.home();
    const QString journal = dataFolder(home) + "/private-names";
    ASSERT_TRUE(QDir().mkpath(journal));
    // The other Moravel's lock.
    const int owner = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(owner, 0);
    ASSERT_EQ(::flock(owner, LOCK_EX | LOCK_NB), 0);
    const QString marker = home + "/Library/Containers/com.drom.Quillet/Data/Documents/arg.data";
    TestFiles::write(marker, "YES");

    QDir().mkpath(root.runtime());
    QFile::setPermissions(root.runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess moravel;
    MoravelRun::configure(moravel, home, root.runtime());
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(moravel.waitForStarted(10000));
    const QString said = MoravelRun::readUntilSaid(moravel, "this start touches nothing");
    EXPECT_TRUE(said.contains("this start touches nothing")) << said.toStdString();
    // It waits for the person to read its alert; the marker is already gone.
    EXPECT_FALSE(QFileInfo::exists(marker));
    moravel.kill();
    moravel.waitForFinished(10000);
    ::close(owner);
}
