/*
 * Checks state that is kept on disk between starts: the one-time migration of old settings, the
 * marker file that asks for a start without the main window, and the running total of cleaned
 * bytes. The migration reports its switching through two callbacks, which are recorded here
 * instead of changing login items. Several tests open a second UserDefaults on the same file to
 * prove that values were written out.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "shell/CleanTotal.h"
#include "shell/OlderVersionMigration.h"
#include "shell/StartupMarker.h"
#include "support/TestEnvironment.h"

namespace {

// Keeps the argument of each callback in call order. An empty list means the callback was not
// called, which differs from a call with false.
struct SwitchLog
{
    QList<bool> autoRelease;
    QList<bool> uninstall;
};

// Returns what the migration returns: true when it did its work in this call, false when it had
// already been done.
bool migrate(UserDefaults &defaults, SwitchLog &log)
{
    return OlderVersionMigration::run(
        defaults, [&](bool on) { log.autoRelease << on; }, [&](bool on) { log.uninstall << on; });
}

void writeMarker(const QByteArray &content)
{
    const QString path = StartupMarker::path();
    // Opening a file for writing does not create missing folders, so the path is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the calling test, which would carry on without
    // a marker.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(OlderVersionMigration, MovesAnOldTrashWatcherToTheLoginHelperOnce)
{
    UserDefaults defaults(TestEnvironment::root() + "/migration-on.plist");
    defaults.setBool("Kestrune", true);
    SwitchLog log;
    EXPECT_TRUE(migrate(defaults, log));
    EXPECT_EQ(log.autoRelease, QList<bool>{true});
    EXPECT_EQ(log.uninstall, QList<bool>{false});
    EXPECT_FALSE(defaults.boolForKey("Kestrune"));
    // boolForKey is false for an absent key too; contains shows that false was stored and the key
    // not removed.
    EXPECT_TRUE(defaults.contains("Kestrune"));
    EXPECT_TRUE(defaults.boolForKey("supportOlderVersion"));

    // A user who switches the watcher on afterwards keeps it: the migration never runs again.
    defaults.setBool("Kestrune", true);
    // A fresh log, so that the entries of the first run cannot hide an unwanted call in this one.
    SwitchLog second;
    EXPECT_FALSE(migrate(defaults, second));
    EXPECT_TRUE(second.autoRelease.isEmpty());
    EXPECT_TRUE(second.uninstall.isEmpty());
    EXPECT_TRUE(defaults.boolForKey("Kestrune"));
}

TEST(OlderVersionMigration, WithoutTheOldWatcherOnlyRecordsItselfAndSwitchesNothing)
{
    UserDefaults defaults(TestEnvironment::root() + "/migration-off.plist");
    SwitchLog log;
    EXPECT_TRUE(migrate(defaults, log));
    EXPECT_TRUE(log.autoRelease.isEmpty());
    EXPECT_TRUE(log.uninstall.isEmpty());
    EXPECT_TRUE(defaults.contains("Kestrune"));
    EXPECT_FALSE(defaults.boolForKey("Kestrune"));
    EXPECT_TRUE(defaults.boolForKey("supportOlderVersion"));
    // Written to disk, not only held in memory.
    UserDefaults reread(TestEnvironment::root() + "/migration-off.plist");
    EXPECT_TRUE(reread.boolForKey("supportOlderVersion"));
}

TEST(StartupMarker, OnlyTheExactTextYesMeansStatusBarOnly)
{
    EXPECT_TRUE(StartupMarker::path().startsWith(TestEnvironment::home() + "/Library/Containers/com.drom.Quillet/Data/Documents/"));
    EXPECT_TRUE(StartupMarker::path().endsWith("/arg.data"));
    EXPECT_FALSE(StartupMarker::startsWithoutMainWindow()); // no file

    // The content is compared byte for byte: a trailing newline, a leading space or lower case
    // each make the answer false.
    const struct
    {
        QByteArray content;
        bool statusBarOnly;
    } cases[] = {{"YES", true}, {"YES\n", false}, {"yes", false}, {"NO", false}, {"", false}, {" YES", false}};
    for (const auto &c : cases) {
        writeMarker(c.content);
        EXPECT_EQ(StartupMarker::startsWithoutMainWindow(), c.statusBarOnly) << c.content.constData();
        StartupMarker::remove();
        EXPECT_FALSE(QFile::exists(StartupMarker::path()));
        // Taken: the same answer, once.
        writeMarker(c.content);
        EXPECT_EQ(StartupMarker::take(), c.statusBarOnly) << c.content.constData();
        EXPECT_FALSE(QFile::exists(StartupMarker::path()));
        // The first take removed the file, so even the YES case now answers false.
        EXPECT_FALSE(StartupMarker::take());
    }
    StartupMarker::remove(); // a missing marker is fine
}

TEST(CleanTotal, AddingACleanRewritesTotalDateAndSize)
{
    const QString path = TestEnvironment::root() + "/clean-total.plist";
    UserDefaults defaults(path);
    EXPECT_EQ(CleanTotal::load(defaults), 0);

    // The caller passes in the total so far and gets the new one back: 0 + 1500000, then 1500000 +
    // 2500 = 1502500.
    qint64 total = CleanTotal::add(defaults, 0, 1500000, QDateTime(QDate(2024, 2, 9), QTime(12, 0)));
    EXPECT_EQ(total, 1500000);
    total = CleanTotal::add(defaults, total, 2500, QDateTime(QDate(2024, 11, 23), QTime(12, 0)));
    EXPECT_EQ(total, 1502500);

    UserDefaults reread(path);
    EXPECT_EQ(CleanTotal::load(reread), 1502500);
    // Size and date describe the latest clean only, while the total covers both.
    EXPECT_EQ(reread.integerForKey("lastCleanSize"), 2500);
    EXPECT_EQ(reread.stringForKey("lastCleanDate"), "11/23/2024");

    // A clean of nothing still records itself.
    total = CleanTotal::add(reread, total, 0, QDateTime(QDate(2025, 1, 2), QTime(12, 0)));
    UserDefaults third(path);
    // The total is stored under exactly this spelling; another key would not find totals already
    // saved.
    EXPECT_EQ(third.integerForKey("totleCleanKey"), 1502500);
    EXPECT_EQ(third.integerForKey("lastCleanSize"), 0);
    EXPECT_EQ(third.stringForKey("lastCleanDate"), "01/02/2025");
}
