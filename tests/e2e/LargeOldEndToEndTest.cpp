/*
 * Builds a throw-away home with four back-dated files, runs the real executable on it as a child
 * process and judges the run by its exit code, its printed totals and the files left on disk. The
 * files must exist before the start, because the child scans and cleans without further input. The
 * printed counts and the disk checks cover the same four files, so a change to one size or age has
 * to be carried through both.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestBuildPaths.h"
#include "support/ThrowAwayHome.h"

namespace {

// A sparse file of that logical size, last changed `days` ago.
void makeOldFile(const QString &path, qint64 size, int days)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed ASSERT here returns from this helper only; the test itself carries on with the file
    // missing or wrong.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Growing the empty file writes no data, so hundreds of megabytes cost next to no disk space
    // where the file system supports holes.
    ASSERT_TRUE(file.resize(size));
    file.close();
    struct timespec times[2];
    // The first entry is the access time, the second the modification time. They are set last,
    // since the resize above stamps the file with the present.
    times[0].tv_sec = QDateTime::currentDateTime().addDays(-days).toSecsSinceEpoch();
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

// The moravel executable over a home of its own: the large and old page scans
// Downloads, ticks what is older than half a year, moves it to the Trash and
// quits. The disk is the proof.
TEST(LargeOldEndToEnd, TheExecutableTrashesTheOldFilesOfDownloads)
{
    const ThrowAwayHome root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.home();
    const QString runtime = root.runtime();

    constexpr qint64 mb = 1000 * 1000;
    makeOldFile(home + "/Downloads/installer.dmg", 700 * mb, 800);
    makeOldFile(home + "/Downloads/holiday.mov", 120 * mb, 300);
    makeOldFile(home + "/Downloads/recent.zip", 30 * mb, 60);
    makeOldFile(home + "/Downloads/notes.txt", 2 * mb, 900);

    // Starts empty instead of copying the system environment, so the session's own home and XDG
    // folders cannot leak into the child.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MORAVEL_AUTOMATION", "old-files-trash");
    environment.insert("MORAVEL_HOME", home);
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("MORAVEL_WEB_HOST", "http://127.0.0.1:1");

    QProcess moravel;
    moravel.setProcessEnvironment(environment);
    moravel.setWorkingDirectory(home);
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(moravel.waitForStarted(10000));
    const bool ended = moravel.waitForFinished(120000);
    if (!ended)
        moravel.kill();
    // Read before the assertion, so a run that had to be killed still shows what it printed.
    const QString out = QString::fromUtf8(moravel.readAllStandardOutput());
    ASSERT_TRUE(ended) << "moravel did not quit; it said: " << out.toStdString();
    EXPECT_EQ(moravel.exitCode(), 0) << QString::fromUtf8(moravel.readAllStandardError()).toStdString();

    const QRegularExpressionMatch found = QRegularExpression("old files found (\\d+) \\((\\d+) bytes\\), checked (\\d+)").match(out);
    ASSERT_TRUE(found.hasMatch()) << out.toStdString();
    // Size alone leaves out notes.txt: 2 MB, though 900 days old. The rest give 700 + 120 + 30 =
    // 850 MB; recent.zip, at 60 days, is listed but not ticked.
    EXPECT_EQ(found.captured(1).toInt(), 3);
    EXPECT_EQ(found.captured(2).toLongLong(), 850 * mb);
    EXPECT_EQ(found.captured(3).toInt(), 2);
    const QRegularExpressionMatch removed = QRegularExpression("removed (\\d+) bytes").match(out);
    ASSERT_TRUE(removed.hasMatch()) << out.toStdString();
    // The two ticked files: 700 + 120 = 820 MB.
    EXPECT_EQ(removed.captured(1).toLongLong(), 820 * mb);

    EXPECT_FALSE(QFileInfo::exists(home + "/Downloads/installer.dmg"));
    EXPECT_FALSE(QFileInfo::exists(home + "/Downloads/holiday.mov"));
    EXPECT_TRUE(QFileInfo::exists(home + "/.Trash/installer.dmg"));
    EXPECT_TRUE(QFileInfo::exists(home + "/.Trash/holiday.mov"));
    EXPECT_EQ(QFileInfo(home + "/.Trash/installer.dmg").size(), 700 * mb);
    EXPECT_TRUE(QFileInfo::exists(home + "/Downloads/recent.zip"));
    EXPECT_TRUE(QFileInfo::exists(home + "/Downloads/notes.txt"));
}
