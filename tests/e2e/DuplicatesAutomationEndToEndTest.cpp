#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AutomationProcess.h"
#include "support/TestEnvironment.h"

namespace {

QByteArray bytes(qint64 size, char seed)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char((i * 131 + seed * 7 + (i >> 9)) & 0xff);
    return data;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

} // namespace

// The moravel executable over a home of its own: the duplicates page scans
// the two listed folders (one of them a link to a folder outside), checks
// the copies with the Smart rule, moves them to the Trash and quits. The
// disk is the proof: one copy of each content stays.
TEST(DuplicatesEndToEnd, TheExecutableTrashesTheSmartCopiesOfTheListedFolders)
{
    QTemporaryDir root(TestEnvironment::root() + "/e2e-XXXXXX");
    ASSERT_TRUE(root.isValid());
    const QString home = root.path() + "/home";

    const QByteArray report = bytes(150'000, 1);
    writeFile(home + "/Documents/report.pdf", report);
    writeFile(home + "/Documents/report copy.pdf", report);
    const QByteArray song = bytes(90'000, 2);
    // Pictures is a link to a folder on another "disk".
    writeFile(root.path() + "/data/Pictures/song.mp3", song);
    writeFile(root.path() + "/data/Pictures/Old/song.mp3", song);
    ASSERT_TRUE(QFile::link(root.path() + "/data/Pictures", home + "/Pictures"));
    // Not listed: never scanned.
    writeFile(home + "/Downloads/report.pdf", report);
    // Below the smallest group.
    writeFile(home + "/Documents/note.txt", bytes(1000, 3));
    writeFile(home + "/Documents/note copy.txt", bytes(1000, 3));

    const AutomationProcess::Run run = AutomationProcess::run(
        root.path(), home, "duplicates-trash", {{"MORAVEL_AUTOMATION_PATHS", home + "/Documents:" + home + "/Pictures"}});
    ASSERT_TRUE(run.ended) << "moravel did not quit; it said: " << run.out.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString &out = run.out;

    const QRegularExpressionMatch removed = QRegularExpression("duplicates removed (\\d+) files \\((\\d+) bytes\\)").match(out);
    ASSERT_TRUE(removed.hasMatch()) << out.toStdString();
    EXPECT_EQ(removed.captured(1).toInt(), 2);
    EXPECT_EQ(removed.captured(2).toLongLong(), 150'000 + 90'000);

    EXPECT_TRUE(QFileInfo::exists(home + "/Documents/report.pdf"));
    EXPECT_FALSE(QFileInfo::exists(home + "/Documents/report copy.pdf"));
    EXPECT_EQ(QFileInfo(home + "/.Trash/report copy.pdf").size(), 150'000);
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/data/Pictures/song.mp3"));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/data/Pictures/Old/song.mp3"));
    EXPECT_TRUE(QFileInfo::exists(home + "/Downloads/report.pdf"));
    EXPECT_TRUE(QFileInfo::exists(home + "/Documents/note.txt"));
    EXPECT_TRUE(QFileInfo::exists(home + "/Documents/note copy.txt"));
}
