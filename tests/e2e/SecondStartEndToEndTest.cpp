#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#include "CleanUnderWay.h"
#include "TestBuildPaths.h"
#include "support/LeftPrivateNames.h"
#include "support/MoravelRun.h"
#include "support/TestEnvironment.h"

namespace {

QString privateFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// A second start of the executable with a runtime folder of its own (another
// session: the first one's socket is out of its reach) while the first
// cleans a large cache folder, held at the instant that folder has its
// private name. The second finds the journal owned: it puts nothing back,
// records nothing, says why and waits only for the person to read it. The
// first then removes the whole folder and says so truly.
TEST(SecondStartEndToEnd, ASecondStartDuringACleanRestoresNothing)
{
    QTemporaryDir root(TestEnvironment::root() + "/e2e-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString home = root.path() + "/home";
    const QString caches = home + "/Library/Caches";
    const QString big = caches + "/com.example.big";
    CleanUnderWay::makeBigCache(big);
    const QString journal = home + "/.local/share/Moravel/private-names";

    QProcess first;
    MoravelRun::configure(first, home, privateFolder(root.path() + "/runtime-1"), {{"MORAVEL_AUTOMATION", "scan-and-clean-all"}});
    first.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(CleanUnderWay::waitUntilHidden(first, caches)) << "the clean ended before the second start";
    // Held there while the second start looks.
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);
    const QStringList hidden = LeftPrivateNames::under(caches);
    const QStringList records = QDir(journal).entryList(QDir::Files);
    ASSERT_EQ(hidden.size(), 1);
    ASSERT_EQ(records.size(), 1);

    QProcess second;
    MoravelRun::configure(second, home, privateFolder(root.path() + "/runtime-2"));
    second.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(second.waitForStarted(10000));
    const QString said = MoravelRun::readUntilSaid(second, "this start touches nothing");
    EXPECT_TRUE(said.contains("Another Moravel holds the lock of " + journal)) << said.toStdString();
    // It waits for the person to read its alert; nothing was put back or written down.
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_EQ(LeftPrivateNames::under(caches), hidden);
    EXPECT_FALSE(QFileInfo::exists(big));
    EXPECT_EQ(QDir(journal).entryList(QDir::Files), records);
    second.kill();
    second.waitForFinished(10000);

    ASSERT_EQ(::kill(pid_t(first.processId()), SIGCONT), 0);
    ASSERT_TRUE(first.waitForFinished(120000));
    const QString out = QString::fromUtf8(first.readAllStandardOutput());
    EXPECT_EQ(first.exitCode(), 0) << QString::fromUtf8(first.readAllStandardError()).toStdString();
    const QRegularExpressionMatch match = QRegularExpression("removed (\\d+) items \\(\\d+ bytes\\), (\\d+) not removed").match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), 1);
    EXPECT_EQ(match.captured(2).toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(big));
    EXPECT_TRUE(LeftPrivateNames::under(home).isEmpty());
    EXPECT_TRUE(QDir(journal).entryList(QDir::Files).isEmpty());
}
