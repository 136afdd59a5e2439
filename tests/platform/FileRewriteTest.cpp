#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/FileName.h"
#include "platform/FileRewrite.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "support/ForkedChild.h"
#include "support/LeftPrivateNames.h"
#include "support/NameSwapper.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Step = RemovalStep::Step;

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void exchange(const QString &a, const QString &b)
{
    ASSERT_EQ(::renameat2(AT_FDCWD, FileName::encode(a).constData(), AT_FDCWD, FileName::encode(b).constData(), RENAME_EXCHANGE), 0);
}

struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::lstat(FileName::encode(path).constData(), &st), 0) << path.toStdString();
    return st;
}

class FileRewriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(m_folder).removeRecursively();
        QDir(m_home + "/Documents").removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
        TestFiles::write(m_file, m_old);
    }
    void TearDown() override { QDir(m_folder).removeRecursively(); }

    // What the rewrite reads first.
    ScannedIdentity readNow() const
    {
        ScannedIdentity identity;
        EXPECT_EQ(FileRewrite::read(m_file, &identity).bytes, m_old);
        return identity;
    }

    // Nothing left under a private name, and nothing left to put right.
    void expectNothingLeft() const
    {
        EXPECT_TRUE(LeftPrivateNames::under(m_home).isEmpty()) << LeftPrivateNames::under(m_home).join(' ').toStdString();
        EXPECT_TRUE(entriesOf(PrivateNames::folder()).isEmpty());
    }

    const QString m_home = TestEnvironment::home();
    const QString m_folder = m_home + "/Library/Preferences";
    const QString m_file = m_folder + "/com.example.list.plist";
    const QByteArray m_old = "the list as it was read";
    const QByteArray m_new = "the list without the entry the user chose";
};

} // namespace

// The new bytes take the name with the old file's mode and owner, as a new
// file; nothing else is left beside it.
TEST_F(FileRewriteTest, TheNewBytesTakeTheNameWithTheOldModeAndOwner)
{
    ASSERT_EQ(::chmod(FileName::encode(m_file).constData(), 0640), 0);
    ASSERT_EQ(::chown(FileName::encode(m_file).constData(), 4321, 8765), 0);
    const struct stat before = statOf(m_file);
    const ScannedIdentity read = readNow();
    ASSERT_TRUE(read.isValid());

    QString why;
    ScannedIdentity written;
    ASSERT_TRUE(FileRewrite::replace(m_file, read, m_new, &why, &written)) << why.toStdString();
    EXPECT_TRUE(why.isEmpty());
    EXPECT_EQ(TestFiles::read(m_file), m_new);
    const struct stat after = statOf(m_file);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, 4321u);
    EXPECT_EQ(after.st_gid, 8765u);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_TRUE(written.changeAt(m_file).isEmpty());
    EXPECT_EQ(entriesOf(m_folder), QStringList{"com.example.list.plist"});
    expectNothingLeft();
}

// Nothing was read: a new file, only where nothing is.
TEST_F(FileRewriteTest, ANewFileTakesOnlyAFreeName)
{
    const QString fresh = m_folder + "/new.plist";
    EXPECT_TRUE(FileRewrite::replace(fresh, ScannedIdentity(), m_new));
    EXPECT_EQ(TestFiles::read(fresh), m_new);

    QString why;
    EXPECT_FALSE(FileRewrite::replace(m_file, ScannedIdentity(), m_new, &why));
    EXPECT_EQ(why, "its name was taken meanwhile");
    EXPECT_EQ(TestFiles::read(m_file), m_old);
    expectNothingLeft();
}

// Whatever holds the name when the rewrite looks is kept as it is unless it
// is the very file read; the rewrite fails and says why.
TEST_F(FileRewriteTest, OnlyTheFileReadIsReplaced)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &path)> change;
        const char *why;
    };
    const QByteArray notes = "the user's notes";
    const QList<Case> cases = {
        {"written to after it was read",
            [&](const QString &path) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write(" and a line more");
            },
            "it was changed after it was read"},
        {"another file saved under its name",
            [&](const QString &path) {
                TestFiles::write(path + ".tmp", notes);
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QFile::rename(path + ".tmp", path));
            },
            "it was replaced by another file"},
        {"a link put in its place",
            [&](const QString &path) {
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QFile::link(m_home + "/Documents/elsewhere", path));
            },
            "a file was replaced by a link"},
        {"gone", [&](const QString &path) { ASSERT_TRUE(QFile::remove(path)); }, "it is gone"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const ScannedIdentity read = readNow();
        c.change(m_file);
        const QStringList names = entriesOf(m_folder);
        struct stat before
        {
        };
        const bool existed = ::lstat(FileName::encode(m_file).constData(), &before) == 0;
        const QByteArray bytes = TestFiles::read(m_file);

        QString why;
        EXPECT_FALSE(FileRewrite::replace(m_file, read, m_new, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(entriesOf(m_folder), names);
        if (existed) {
            EXPECT_EQ(statOf(m_file).st_ino, before.st_ino);
            EXPECT_EQ(TestFiles::read(m_file), bytes);
        }
        expectNothingLeft();
    }
}

// Another program acts at an instant of the rewrite: it exchanges the list's
// name with the user's notes between the read and the write, or saves a
// file under the list's name while the old one is aside. Its files stay
// whole under the names it gave them, the new bytes go, and the rewrite
// fails, saying why.
TEST_F(FileRewriteTest, AnotherProgramsFileIsNeverWrittenOver)
{
    const QString notes = m_home + "/Documents/MyNotes.txt";
    const QByteArray notesBytes = "Dear diary, today Moravel did not eat my notes.";
    struct Case
    {
        const char *name;
        Step step;
        std::function<void()> act;
        const char *why;
        QByteArray underTheName;
        QString oldFileAt;
    };
    const QList<Case> cases = {
        {"the names exchanged after the read", Step::Copied, [&] { exchange(m_file, notes); }, "it was replaced by another file",
            notesBytes, notes},
        {"a file saved under the name while the old one is aside", Step::Hidden, [&] { TestFiles::write(m_file, notesBytes); },
            "its name was taken meanwhile", notesBytes, m_folder + "/com.example.list 2.plist"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TestFiles::write(notes, notesBytes);
        const ScannedIdentity read = readNow();
        QString why;
        {
            const StepTrigger trigger(c.step, 1, c.act);
            EXPECT_FALSE(FileRewrite::replace(m_file, read, m_new, &why));
        }
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(TestFiles::read(m_file), c.underTheName);
        EXPECT_EQ(TestFiles::read(c.oldFileAt), m_old);
        EXPECT_EQ(entriesOf(m_folder).size(), c.step == Step::Hidden ? 2 : 1);
        expectNothingLeft();
    }
}

// A program that swaps the two names over and over while the list is
// rewritten again and again: each rewrite either puts the new bytes in the
// list's place or fails; the notes are never written over.
TEST_F(FileRewriteTest, AProgramSwappingNamesAllTheTimeNeverLosesTheNotes)
{
    const QString notes = m_folder + "/MyNotes.txt";
    const QByteArray notesBytes = "Notes nobody chose to rewrite.";
    TestFiles::write(notes, notesBytes);
    const quint64 notesInode = NameSwapper::inodeOf(notes);
    int tried = 0;
    int replaced = 0;
    {
        // Swapping until the rewrites are done.
        const NameSwapper swapper(m_file, notes, std::numeric_limits<int>::max());
        for (int round = 0; round < 5000 && tried < 100; ++round) {
            // Whatever the list's name holds now is what a rewrite reads.
            ScannedIdentity read;
            if (FileRewrite::read(m_file, &read).bytes == notesBytes || !read.isValid())
                continue;
            ++tried;
            replaced += FileRewrite::replace(m_file, read, m_new + QByteArray::number(round)) ? 1 : 0;
        }
    }
    // The notes file is the one it was, whole, under one of the two names.
    const QString notesNow = NameSwapper::nameOf(m_folder, notesInode);
    ASSERT_FALSE(notesNow.isEmpty());
    EXPECT_EQ(TestFiles::read(m_folder + "/" + notesNow), notesBytes);
    EXPECT_EQ(entriesOf(m_folder).size(), 2);
    EXPECT_GT(replaced, 0);
    expectNothingLeft();
}

// Killed at any instant of the rewrite, then started again: the name holds
// the old or the new bytes, whole, and nothing else is left.
TEST_F(FileRewriteTest, ARewriteKilledAtAnyInstantLeavesTheOldOrTheNewFile)
{
    struct Case
    {
        const char *name;
        Step step;
        bool newBytes;
    };
    for (const Case &c : {Case{"new bytes written aside", Step::Copied, false}, Case{"old file moved aside", Step::Hidden, false},
             Case{"private names exchanged", Step::Swapped, true}, Case{"new file named, old still aside", Step::Named, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(::chmod(FileName::encode(m_file).constData(), 0604), 0);
        const ScannedIdentity read = readNow();
        const int status = ForkedChild::run([&] {
            const StepTrigger trigger(c.step, 1, ForkedChild::killSelf);
            return int(FileRewrite::replace(m_file, read, m_new));
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        PrivateNames::recover();
        EXPECT_EQ(TestFiles::read(m_file), c.newBytes ? m_new : m_old);
        EXPECT_EQ(statOf(m_file).st_mode & 07777, 0604u);
        EXPECT_EQ(entriesOf(m_folder), QStringList{"com.example.list.plist"});
        expectNothingLeft();
        EXPECT_TRUE(PrivateNames::recover().isEmpty());
    }
}

// SIGTERM while a rewrite is under way: that one ends as it would have (the
// process waits for acts under way), and no rewrite begins after it.
TEST_F(FileRewriteTest, AQuitSignalLetsTheRewriteUnderWayEndAndStartsNoOther)
{
    const QString second = m_folder + "/second.plist";
    TestFiles::write(second, m_old);
    const ScannedIdentity read = readNow();
    ScannedIdentity secondRead;
    FileRewrite::read(second, &secondRead);
    const int status = ForkedChild::terminatedAt(Step::Hidden, [&] {
        if (!FileRewrite::replace(m_file, read, m_new))
            return 11;
        QString why;
        return FileRewrite::replace(second, secondRead, m_new, &why) || why != "Moravel is quitting" ? 12 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TestFiles::read(m_file), m_new);
    EXPECT_EQ(TestFiles::read(second), m_old);
    expectNothingLeft();
}
