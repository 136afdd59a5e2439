#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileRemover.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "support/ForkedChild.h"
#include "support/LeftPrivateNames.h"
#include "support/LoopDisk.h"
#include "support/ScopedMount.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Step = RemovalStep::Step;

QStringList moveRecoveryEntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The original under its private name in the home (its copy may have one
// in the Trash); empty when none or more.
QString moveRecoveryOriginal()
{
    QStringList left = LeftPrivateNames::under(TestEnvironment::home());
    left.removeIf([](const QString &path) { return QFileInfo(path).path() != TestEnvironment::home(); });
    return left.size() == 1 ? left.first() : QString();
}

// What the child does at each step of its move: one hook for several steps.
class MoveSteps
{
public:
    explicit MoveSteps(std::function<void(Step)> at)
    {
        s_at = std::move(at);
        RemovalStep::setHook(&MoveSteps::reached);
    }
    ~MoveSteps()
    {
        RemovalStep::setHook(nullptr);
        s_at = nullptr;
    }

private:
    static void reached(Step step) { s_at(step); }
    static inline std::function<void(Step)> s_at;
};

// A project of a few files moved from the home's disk to a Trash on a disk
// of its own.
class MoveRecoveryTest : public ::testing::Test
{
protected:
    void makeProject()
    {
        QDir(m_project).removeRecursively();
        for (const auto &[file, bytes] : m_files)
            TestFiles::write(m_project + "/" + file, bytes);
    }

    // Moves the project in a child killed where `at` says (it calls killSelf).
    void moveKilled(const std::function<void(Step)> &at)
    {
        makeProject();
        const ScannedIdentity scanned = ScannedIdentity::of(m_project);
        const int status = ForkedChild::run([&] {
            const MoveSteps steps(at);
            return int(FileRemover::instance().moveScannedToTrash(m_project, scanned));
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }

    bool someOfTheOriginalGone() const
    {
        const QString original = moveRecoveryOriginal();
        return QFileInfo::exists(m_copy) && !original.isEmpty()
            && std::any_of(m_files.begin(), m_files.end(), [&](const auto &f) { return !QFileInfo::exists(original + "/" + f.first); });
    }

    void expectWholeCopy() const
    {
        for (const auto &[file, bytes] : m_files)
            EXPECT_EQ(TestFiles::read(m_copy + "/" + file), bytes) << file.toStdString();
    }

    QString m_trash = FileRemover::trashPath();
    QString m_project = TestEnvironment::home() + "/Project";
    QString m_copy = m_trash + "/Project";
    std::vector<std::pair<QString, QByteArray>> m_files{
        {"readme.txt", "read me"},
        {"sub/notes.txt", QByteArray(256 * 1024 + 3, 'n')},
        {"sub/other.txt", "other"},
        {"sub2/a.txt", "a"},
        {"sub2/b.txt", "b"},
    };
};

// The Trash's disk mounted again through another loop device between the
// kill and the start, as a reboot can number a disk anew.
class RemountedTrashTest : public MoveRecoveryTest
{
protected:
    void SetUp() override
    {
        m_disk = std::make_unique<LoopDisk>(TestEnvironment::root() + "/trash-disk.img");
        if (!m_disk->mount(m_trash))
            GTEST_SKIP() << "no ext4 image can be mounted here";
    }
    void TearDown() override { m_disk.reset(); }

    void mountAgain()
    {
        const dev_t before = m_disk->device();
        ASSERT_TRUE(m_disk->mount(m_trash));
        ASSERT_NE(m_disk->device(), before);
    }

    std::unique_ptr<LoopDisk> m_disk;
};

} // namespace

// Killed once the whole copy had its name, with or without part of the
// original gone, then started with the Trash's disk under another device
// number: the start finds the copy by its mark and finishes the move. The
// project is whole in the Trash, none of it under its name, and the start
// says the move was finished, not that it is in both places.
TEST_F(RemountedTrashTest, AStartFinishesTheMoveWhateverTheTrashDiskIsNumberedNow)
{
    struct Case
    {
        const char *name;
        bool partGone;
    };
    for (const Case c : {Case{"named", false}, Case{"part of the original gone", true}}) {
        SCOPED_TRACE(c.name);
        QDir(m_copy).removeRecursively();
        moveKilled([&](Step step) {
            if (c.partGone ? step == Step::StopCheck && someOfTheOriginalGone() : step == Step::Named)
                ForkedChild::killSelf();
        });
        if (c.partGone) {
            ASSERT_TRUE(QFileInfo::exists(moveRecoveryOriginal()));
        }
        mountAgain();

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        EXPECT_FALSE(QFileInfo::exists(m_project));
        expectWholeCopy();
        ASSERT_EQ(recovery.movesFinished.size(), 1) << recovery.lines.join('\n').toStdString();
        EXPECT_EQ(recovery.movesFinished.first(), std::make_pair(m_project, m_copy));
        EXPECT_TRUE(recovery.inBothPlaces.isEmpty());
        EXPECT_TRUE(recovery.waiting.isEmpty());
        EXPECT_TRUE(recovery.changesKept.isEmpty());
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(moveRecoveryEntriesOf(PrivateNames::folder()).isEmpty());
    }
}

// The same with a record of an older version, which knows the copy only by
// its device and inode: on a disk numbered anew the start cannot tell the
// copy, so it never gives the original the item's name; it stays under its
// private name and the start says where both are, at every start until
// told once.
TEST_F(RemountedTrashTest, ACopyThatCannotBeToldKeepsTheOriginalOffItsNameAndSaysWhereBothAre)
{
    moveKilled([](Step step) {
        if (step == Step::Named)
            ForkedChild::killSelf();
    });
    // The moved original's record (beside the one of its hiding, whose name is gone).
    QString record;
    for (const QString &name : QDir(PrivateNames::folder()).entryList({"*.record"}, QDir::Files | QDir::Hidden)) {
        if (TestFiles::read(PrivateNames::folder() + "/" + name).startsWith("moved\n"))
            record = PrivateNames::folder() + "/" + name;
    }
    ASSERT_FALSE(record.isEmpty());
    // An older version wrote no mark and no compare instant.
    QList<QByteArray> lines = TestFiles::read(record).split('\n');
    ASSERT_EQ(lines.size(), 13);
    lines.resize(10);
    TestFiles::write(record, lines.join('\n') + '\n');
    const QString original = moveRecoveryOriginal();
    ASSERT_FALSE(original.isEmpty());
    mountAgain();

    const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
    EXPECT_FALSE(QFileInfo::exists(m_project));
    EXPECT_EQ(moveRecoveryOriginal(), original);
    for (const auto &[file, bytes] : m_files)
        EXPECT_EQ(TestFiles::read(original + "/" + file), bytes) << file.toStdString();
    expectWholeCopy();
    EXPECT_TRUE(recovery.movesFinished.isEmpty());
    EXPECT_TRUE(recovery.waiting.isEmpty());
    ASSERT_EQ(recovery.inBothPlaces.size(), 1);
    EXPECT_EQ(recovery.inBothPlaces.first(), std::make_pair(original, m_copy));
    ASSERT_EQ(recovery.lines.size(), 1);
    EXPECT_TRUE(recovery.lines.first().contains(original) && recovery.lines.first().contains(m_copy))
        << recovery.lines.first().toStdString();

    // Told once; the record stays for a start that can tell.
    const PrivateNames::Recovery again = PrivateNames::recoverAll();
    EXPECT_TRUE(again.lines.isEmpty());
    EXPECT_EQ(moveRecoveryOriginal(), original);
    EXPECT_FALSE(QFileInfo::exists(m_project));
}

// A program's change to a file of the original after the move's last
// compare, before a kill once the copy had its name: kept under the
// item's name even when it kept the size and set the modification time
// back, while what did not change (a change time moved by a mode set again)
// goes.
TEST_F(MoveRecoveryTest, AChangeAfterTheCompareStaysUnderItsNameWhateverItsSizeAndTime)
{
    const ScopedMount trash(ScopedMount::Kind::Tmpfs, m_trash);
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    struct Case
    {
        const char *name;
        std::function<void(const QString &file)> change;
        bool kept;
    };
    const std::vector<Case> cases{
        {"rewritten with the same size and time",
            [](const QString &file) {
                struct stat st;
                ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
                TestFiles::write(file, "OTHER");
                const struct timespec times[2] = {st.st_atim, st.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
            },
            true},
        {"its mode set again", [](const QString &file) { ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_copy).removeRecursively();
        moveKilled([&](Step step) {
            if (step == Step::Compared)
                c.change(moveRecoveryOriginal() + "/sub/other.txt");
            if (step == Step::Named)
                ForkedChild::killSelf();
        });

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        expectWholeCopy();
        ASSERT_EQ(recovery.movesFinished.size(), 1) << recovery.lines.join('\n').toStdString();
        EXPECT_EQ(QFileInfo::exists(m_project), c.kept);
        if (c.kept) {
            EXPECT_EQ(TestFiles::read(m_project + "/sub/other.txt"), "OTHER");
            EXPECT_EQ(moveRecoveryEntriesOf(m_project), QStringList{"sub"});
            EXPECT_EQ(moveRecoveryEntriesOf(m_project + "/sub"), QStringList{"other.txt"});
            EXPECT_EQ(recovery.changesKept, QStringList{m_project});
            EXPECT_EQ(recovery.lines.filter("changed since it was copied").size(), 1) << recovery.lines.join('\n').toStdString();
        } else {
            EXPECT_TRUE(recovery.changesKept.isEmpty());
        }
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(moveRecoveryEntriesOf(PrivateNames::folder()).isEmpty());
        QDir(m_project).removeRecursively();
    }
}
