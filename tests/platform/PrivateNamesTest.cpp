#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/PrivateNames.h"
#include "platform/QuitSignal.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "support/ForkedChild.h"
#include "support/LeftPrivateNames.h"
#include "support/ScopedMount.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Step = RemovalStep::Step;

constexpr int kFiles = 300;

int privateNamesInChild(const std::function<int()> &work)
{
    return ForkedChild::run(work);
}

void killSelf()
{
    ForkedChild::killSelf();
}

QStringList privateNamesEntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

int filesBelow(const QString &folder)
{
    int count = 0;
    for (const QString &sub : privateNamesEntriesOf(folder))
        count += privateNamesEntriesOf(folder + "/" + sub).size();
    return count;
}

class PrivateNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(FileRemover::trashPath()).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
    }

    // A cache folder of kFiles files in ten folders, as the junk scan lists it.
    QString bigCache() const
    {
        const QString folder = m_home + "/Library/Caches/com.example.big";
        for (int i = 0; i < kFiles; ++i)
            TestFiles::write(folder + QStringLiteral("/part%1/file%2").arg(i % 10).arg(i), "cache");
        return folder;
    }

    QString m_home = TestEnvironment::home();
};

} // namespace

// A clean killed at any instant leaves the folder it worked on under a
// private name; the next start gives it its name back (what was removed
// stays removed, the rest is seen by the next scan) and forgets the record.
TEST_F(PrivateNamesTest, ARemovalKilledAtAnyStepIsPutBackAtTheNextStart)
{
    struct Case
    {
        const char *name;
        Step step;
        int occurrence;
        bool trash;
    };
    for (const Case &c :
        {Case{"hidden, before the removal", Step::Hidden, 1, false}, Case{"inside the folder, 40 entries in", Step::StopCheck, 40, false},
            Case{"inside the folder, 250 entries in", Step::StopCheck, 250, false},
            Case{"hidden, before the move to the Trash", Step::Hidden, 1, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString folder = bigCache();
        const ScannedIdentity scanned = ScannedIdentity::of(folder);
        const int status = privateNamesInChild([&] {
            const StepTrigger trigger(c.step, c.occurrence, killSelf);
            return c.trash ? int(FileRemover::instance().moveScannedToTrash(folder, scanned))
                           : int(FileRemover::instance().removeScanned(folder, scanned));
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // What the testers saw: the folder's name is gone.
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(LeftPrivateNames::under(m_home + "/Library").size(), 1);

        const QStringList told = PrivateNames::recover();
        EXPECT_EQ(told.size(), 1);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_GT(filesBelow(folder), 0);
        EXPECT_LE(filesBelow(folder), kFiles);
        if (c.step == Step::Hidden) {
            EXPECT_EQ(filesBelow(folder), kFiles);
        }
        EXPECT_TRUE(LeftPrivateNames::under(m_home).isEmpty());
        EXPECT_TRUE(privateNamesEntriesOf(PrivateNames::folder()).isEmpty());
        // Once is enough: a second start has nothing to do.
        EXPECT_TRUE(PrivateNames::recover().isEmpty());
        QDir(folder).removeRecursively();
    }
}

// A move into a Trash on another disk killed during the copy or once the
// copy is complete: the original is back under its name with all its bytes.
// Killed once the copy has its name: the start finishes the move, the item
// whole in the Trash. The Trash never holds a private name or a truncated
// file under the user's name.
TEST_F(PrivateNamesTest, AMoveAcrossDisksKilledAtAnyStepLosesNothing)
{
    const ScopedMount trash(ScopedMount::Kind::Tmpfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QByteArray video = QByteArray(6 * 1024 * 1024 + 123, 'v');
    struct Case
    {
        const char *name;
        Step step;
        int occurrence;
        bool scanned;
    };
    for (const Case &c : {Case{"a third into the copy", Step::StopCheck, 3, true}, Case{"copy complete", Step::Copied, 1, true},
             Case{"copy named, original still there", Step::Named, 1, true}, Case{"unscanned, into the copy", Step::StopCheck, 2, false}}) {
        SCOPED_TRACE(c.name);
        for (const QString &name : privateNamesEntriesOf(FileRemover::trashPath()))
            FileRemover::instance().removeItem(FileRemover::trashPath() + "/" + name);
        const QString item = m_home + "/Downloads/Holiday-video.mov";
        TestFiles::write(item, video);
        const ScannedIdentity scanned = ScannedIdentity::of(item);
        const int status = privateNamesInChild([&] {
            const StepTrigger trigger(c.step, c.occurrence, killSelf);
            return int(c.scanned ? FileRemover::instance().moveScannedToTrash(item, scanned) : FileRemover::instance().moveToTrash(item));
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_FALSE(QFileInfo::exists(item));

        PrivateNames::recover();
        if (c.step == Step::Named) {
            EXPECT_FALSE(QFileInfo::exists(item));
        } else {
            EXPECT_EQ(TestFiles::read(item), video);
        }
        EXPECT_TRUE(LeftPrivateNames::under(m_home).isEmpty());
        for (const QString &name : privateNamesEntriesOf(FileRemover::trashPath())) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(TestFiles::read(FileRemover::trashPath() + "/" + name), video);
        }
        EXPECT_EQ(privateNamesEntriesOf(FileRemover::trashPath()).size(), c.step == Step::Named ? 1 : 0);
        EXPECT_TRUE(privateNamesEntriesOf(PrivateNames::folder()).isEmpty());
    }
}

// SIGTERM (a logout) in the middle of a folder's removal: the removal stops
// between two entries, the folder gets its name back before the process
// ends, nothing is left to recover, and no act begins after it.
TEST_F(PrivateNamesTest, ATerminatedCleanGivesTheNameBackBeforeItEnds)
{
    const QString folder = bigCache();
    const QString other = m_home + "/Library/Caches/com.example.next";
    TestFiles::write(other + "/one", "x");
    const ScannedIdentity scanned = ScannedIdentity::of(folder);
    const ScannedIdentity next = ScannedIdentity::of(other);
    int reached[2];
    int answer[2];
    ASSERT_EQ(::pipe(reached), 0);
    ASSERT_EQ(::pipe(answer), 0);
    static int s_reached = -1;
    static int s_answer = -1;
    s_reached = reached[1];
    s_answer = answer[0];
    const pid_t child = ForkedChild::start([&] {
        QuitSignal::install([] {});
        // 100 entries in, the parent is told and the child waits for the signal.
        const StepTrigger trigger(Step::StopCheck, 100, [] {
            char byte = 1;
            if (::write(s_reached, &byte, 1) != 1 || ::read(s_answer, &byte, 1) != 1)
                ::_exit(10);
        });
        QString why;
        if (FileRemover::instance().removeScanned(folder, scanned, &why))
            return 11;
        if (!QuitSignal::received())
            return 12;
        // The next item is not even hidden.
        if (FileRemover::instance().removeScanned(other, next, &why) || why != QStringLiteral("Moravel is quitting"))
            return 13;
        return 0;
    });
    char byte = 0;
    ASSERT_EQ(::read(reached[0], &byte, 1), 1);
    EXPECT_EQ(LeftPrivateNames::under(m_home + "/Library").size(), 1);
    ::kill(child, SIGTERM);
    ASSERT_EQ(::write(answer[1], &byte, 1), 1);
    const int status = ForkedChild::wait(child);
    for (const int fd : {reached[0], reached[1], answer[0], answer[1]})
        ::close(fd);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_GT(filesBelow(folder), 0);
    EXPECT_LT(filesBelow(folder), kFiles);
    EXPECT_TRUE(QFileInfo::exists(other + "/one"));
    EXPECT_TRUE(LeftPrivateNames::under(m_home).isEmpty());
    EXPECT_TRUE(privateNamesEntriesOf(PrivateNames::folder()).isEmpty());
}

// The name back never replaces anything: an item whose name was taken while
// it was hidden comes back as "name 2", at once or at the next start.
TEST_F(PrivateNamesTest, ANameTakenMeanwhileGivesTheNextFreeName)
{
    const QString folder = m_home + "/Library/Caches";
    const QString item = folder + "/report.txt";
    const auto takeTheName = [item] { TestFiles::write(item, "new"); };
    {
        // Changed and its name taken while hidden: it stays, as "report 2.txt".
        TestFiles::write(item, "old");
        const ScannedIdentity scanned = ScannedIdentity::of(item);
        const StepTrigger trigger(Step::Hidden, 1, [&] {
            for (const QString &hidden : LeftPrivateNames::under(folder))
                TestFiles::write(hidden, "old and changed");
            takeTheName();
        });
        QString why;
        EXPECT_FALSE(FileRemover::instance().removeScanned(item, scanned, &why));
        EXPECT_EQ(why, QStringLiteral("it was changed after the scan"));
        EXPECT_EQ(TestFiles::read(item), "new");
        EXPECT_EQ(TestFiles::read(folder + "/report 2.txt"), "old and changed");
    }
    QDir(folder).removeRecursively();
    {
        // Killed while hidden, its name taken before the next start.
        TestFiles::write(item, "old");
        const ScannedIdentity scanned = ScannedIdentity::of(item);
        const int status = privateNamesInChild([&] {
            const StepTrigger trigger(Step::Hidden, 1, killSelf);
            return int(FileRemover::instance().removeScanned(item, scanned));
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        takeTheName();
        EXPECT_EQ(PrivateNames::recover().size(), 1);
        EXPECT_EQ(TestFiles::read(item), "new");
        EXPECT_EQ(TestFiles::read(folder + "/report 2.txt"), "old");
    }
}

// Only recorded names are ever touched: a dot file that merely looks like
// one stays, and so does what a record that is not one of ours names.
TEST_F(PrivateNamesTest, TheNextStartTouchesOnlyWhatWasRecorded)
{
    const QString look = m_home + "/Library/.moravel-0123abcd";
    TestFiles::write(look, "not ours");
    EXPECT_TRUE(PrivateNames::recover().isEmpty());
    EXPECT_EQ(TestFiles::read(look), "not ours");

    // A record that is not one of ours (bad text, a name with a slash) is
    // never acted on: it is kept aside as it is, and said so.
    QDir().mkpath(PrivateNames::folder());
    const QByteArray garbage = "hidden\n1 2\n2f\n2e2e\n2e6d6f726176656c2d31\n";
    TestFiles::write(PrivateNames::folder() + "/garbage.record", garbage);
    TestFiles::write(PrivateNames::folder() + "/noise.record", QByteArray(100, '\0'));
    const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
    EXPECT_EQ(recovery.lines.size(), 2);
    EXPECT_EQ(recovery.keptAside.size(), 2);
    EXPECT_EQ(privateNamesEntriesOf(PrivateNames::folder()), QStringList{"kept"});
    EXPECT_EQ(TestFiles::read(PrivateNames::folder() + "/kept/garbage.record"), garbage);
    EXPECT_EQ(TestFiles::read(PrivateNames::folder() + "/kept/noise.record"), QByteArray(100, '\0'));
    EXPECT_EQ(TestFiles::read(look), "not ours");
    // Told once: what is kept aside is not read again.
    EXPECT_TRUE(PrivateNames::recover().isEmpty());
}

// Without a place to write the record down, no item is hidden: it stays
// under its name and the removal fails, saying why.
TEST_F(PrivateNamesTest, NoRecordNoRemoval)
{
    const QString item = m_home + "/Library/Caches/keep.bin";
    TestFiles::write(item, "keep");
    QDir().mkpath(QFileInfo(PrivateNames::folder()).path());
    TestFiles::write(PrivateNames::folder(), "a file where the folder should be");
    QString why;
    EXPECT_FALSE(FileRemover::instance().removeScanned(item, ScannedIdentity::of(item), &why));
    EXPECT_EQ(why, QStringLiteral("a link or a file stands where Moravel keeps its records"));
    EXPECT_EQ(TestFiles::read(item), "keep");
    EXPECT_TRUE(LeftPrivateNames::under(m_home).isEmpty());
    QFile::remove(PrivateNames::folder());
}
