#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include "platform/CrossDeviceMove.h"
#include "platform/FileRemover.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "support/LeftPrivateNames.h"
#include "support/ScopedMount.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Step = RemovalStep::Step;

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The one hidden item in a folder (the item being moved).
QString hiddenIn(const QString &folder)
{
    const QStringList hidden = LeftPrivateNames::under(folder);
    return hidden.size() == 1 ? hidden.first() : QString();
}

void append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

class CrossDeviceMoveTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir(FileRemover::trashPath()).removeRecursively(); }

    QString m_downloads = TestEnvironment::home() + "/Downloads";
    QString m_item = m_downloads + "/Holiday-video.mov";
    QByteArray m_video = QByteArray(5 * 1024 * 1024 + 77, 'v');
};

} // namespace

// A file written to while it is copied to a Trash on another disk is never
// lost: the copy goes, the file stays under its name with what was written,
// and the move fails saying why. An untouched file moves whole.
TEST_F(CrossDeviceMoveTest, AFileChangedDuringTheCopyStaysWithItsNewContent)
{
    const ScopedMount trash(ScopedMount::Kind::Tmpfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString saved = m_downloads + "/.Holiday-video.mov.saving";
    struct Case
    {
        const char *name;
        Step step;
        int occurrence;
        std::function<void(const QString &item, const QString &downloads)> edit;
        QByteArray expected; // what the user's name holds afterwards
        QString old; // where the old version is kept, when elsewhere
    };
    const QByteArray added = "appended while it was copied";
    const QByteArray newVersion = "the editor's new version";
    const std::vector<Case> cases{
        {"appended mid-copy", Step::StopCheck, 3, [&](const QString &, const QString &folder) { append(hiddenIn(folder), added); },
            m_video + added, {}},
        {"appended once copied", Step::Copied, 1, [&](const QString &, const QString &folder) { append(hiddenIn(folder), added); },
            m_video + added, {}},
        {"appended right before the original goes", Step::Named, 1,
            [&](const QString &, const QString &folder) { append(hiddenIn(folder), added); }, m_video + added, {}},
        {"a new version saved by rename mid-copy", Step::StopCheck, 2,
            [&](const QString &item, const QString &) {
                TestFiles::write(saved, newVersion);
                QFile::rename(saved, item);
            },
            newVersion, m_downloads + "/Holiday-video 2.mov"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_downloads).removeRecursively();
        TestFiles::write(m_item, m_video);
        const ScannedIdentity scanned = ScannedIdentity::of(m_item);
        QString why;
        {
            const StepTrigger trigger(c.step, c.occurrence, [&] { c.edit(m_item, m_downloads); });
            EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(m_item, scanned, nullptr, &why));
            EXPECT_GE(StepTrigger::reached(), c.occurrence);
        }
        EXPECT_EQ(why, CrossDeviceMove::changedWhileMoved());
        EXPECT_EQ(TestFiles::read(m_item), c.expected);
        if (!c.old.isEmpty()) {
            EXPECT_EQ(TestFiles::read(c.old), m_video);
        }
        EXPECT_TRUE(entriesOf(FileRemover::trashPath()).isEmpty());
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(entriesOf(PrivateNames::folder()).isEmpty());
    }

    QDir(m_downloads).removeRecursively();
    TestFiles::write(m_item, m_video);
    QString trashed;
    EXPECT_TRUE(FileRemover::instance().moveScannedToTrash(m_item, ScannedIdentity::of(m_item), &trashed));
    EXPECT_EQ(trashed, FileRemover::trashPath() + "/Holiday-video.mov");
    EXPECT_EQ(TestFiles::read(trashed), m_video);
    EXPECT_FALSE(QFileInfo::exists(m_item));
    EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
}

// A Stop (here a quit signal's, through the thread's StopScope) during the
// copy of a large file takes the part made away and keeps the file.
TEST_F(CrossDeviceMoveTest, AStopDuringTheCopyKeepsTheFileAndNoPartOfIt)
{
    const ScopedMount trash(ScopedMount::Kind::Tmpfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    TestFiles::write(m_item, m_video);
    std::atomic<bool> stop{false};
    const FileRemover::StopScope scope(&stop);
    const StepTrigger trigger(Step::StopCheck, 2, [&] { stop = true; });
    QString why;
    EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(m_item, ScannedIdentity::of(m_item), nullptr, &why));
    EXPECT_EQ(why, QStringLiteral("it was stopped"));
    EXPECT_EQ(TestFiles::read(m_item), m_video);
    EXPECT_TRUE(entriesOf(FileRemover::trashPath()).isEmpty());
    EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
}
