#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "TestBuildPaths.h"
#include "platform/UserDefaults.h"
#include "support/ThrowAwayHome.h"

namespace {

void makeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_TRUE(file.resize(size));
}

} // namespace

// The moravel executable itself, started over a home of its own with the
// test-only automation: it grants itself that home, scans the system junk,
// removes what the scan checked and quits. What is left on the disk is the
// proof.
TEST(SystemJunkEndToEnd, TheExecutableScansAndCleansAHomeFolder)
{
    const ThrowAwayHome root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.home();
    const QString runtime = root.runtime();

    const QStringList junk = {"Library/Caches/com.example.app/cache.db", "Library/Caches/com.example.app/blobs/b1", "Library/Logs/app.log",
        ".Trash/old draft.txt"};
    makeFile(home + "/Library/Caches/com.example.app/cache.db", 600'000);
    makeFile(home + "/Library/Caches/com.example.app/blobs/b1", 250'000);
    makeFile(home + "/Library/Logs/app.log", 40'000);
    makeFile(home + "/.Trash/old draft.txt", 9'000);
    const QStringList kept = {"Documents/report.txt", "Library/Preferences/app.plist", "Library/Caches/com.example.kept/index"};
    for (const QString &relative : kept)
        makeFile(home + "/" + relative, 1'000);
    // A link among the caches leads out of the home: the link goes, never what it points at.
    makeFile(root.root() + "/elsewhere/precious.txt", 3'000);
    ASSERT_TRUE(QFile::link(root.root() + "/elsewhere", home + "/Library/Caches/elsewhere-link"));
    // An ignored cache is left alone.
    {
        UserDefaults defaults(home + "/.config/Moravel/com.moravel.Moravel.plist");
        defaults.setValue("SystemIgnoreList", QStringList({home + "/Library/Caches/com.example.kept"}));
        ASSERT_TRUE(defaults.synchronize());
    }

    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    // Sanitizer builds hand their settings on to the child.
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("MORAVEL_AUTOMATION", "scan-and-clean-all");
    environment.insert("MORAVEL_HOME", home);
    environment.insert("HOME", home);
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    environment.insert("XDG_RUNTIME_DIR", runtime);
    // The start-up's usage report must not leave the machine.
    environment.insert("MORAVEL_WEB_HOST", "http://127.0.0.1:1");

    QProcess moravel;
    moravel.setProcessEnvironment(environment);
    moravel.setWorkingDirectory(home);
    moravel.start(QStringLiteral(MORAVEL_EXECUTABLE), {});
    ASSERT_TRUE(moravel.waitForStarted(10000));
    const bool ended = moravel.waitForFinished(90000);
    if (!ended)
        moravel.kill();
    const QString out = QString::fromUtf8(moravel.readAllStandardOutput());
    ASSERT_TRUE(ended) << "moravel did not quit; it said: " << out.toStdString();
    EXPECT_EQ(moravel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(moravel.exitCode(), 0) << QString::fromUtf8(moravel.readAllStandardError()).toStdString();

    // Three items: the app's cache folder, the log and the Trash entry; the link is a fourth.
    const QRegularExpression summary(
        "moravel automation: found (\\d+) items \\((\\d+) bytes\\), removed (\\d+) items \\((\\d+) bytes\\), (\\d+) not removed");
    const QRegularExpressionMatch match = summary.match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), 4);
    EXPECT_EQ(match.captured(3).toInt(), 4);
    EXPECT_EQ(match.captured(4).toLongLong(), match.captured(2).toLongLong());
    EXPECT_GE(match.captured(4).toLongLong(), 600'000 + 250'000 + 40'000 + 9'000);
    EXPECT_EQ(match.captured(5).toInt(), 0);

    for (const QString &relative : junk)
        EXPECT_FALSE(QFileInfo::exists(home + "/" + relative)) << relative.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/Library/Caches/com.example.app"));
    EXPECT_FALSE(QFileInfo(home + "/Library/Caches/elsewhere-link").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(root.root() + "/elsewhere/precious.txt"));
    for (const QString &relative : kept)
        EXPECT_TRUE(QFileInfo::exists(home + "/" + relative)) << relative.toStdString();
}
