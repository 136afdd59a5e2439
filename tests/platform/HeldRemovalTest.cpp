#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/HeldRemoval.h"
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

using Outcome = HeldRemoval::Outcome;

QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

QStringList heldRemovalEntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void heldRemovalExchange(const QString &first, const QString &second)
{
    ASSERT_EQ(::syscall(SYS_renameat2, AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD, QFile::encodeName(second).constData(),
                  2 /* RENAME_EXCHANGE */),
        0);
}

// A folder held open, as a walk holds the one it works in.
class HeldRemovalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(home("Held")).removeRecursively();
        QDir(PrivateNames::folder()).removeRecursively();
        QDir().mkpath(home("Held"));
        m_folder = ::open(QFile::encodeName(home("Held")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(m_folder, 0);
    }
    void TearDown() override
    {
        if (m_folder >= 0)
            ::close(m_folder);
        m_folder = -1;
    }

    Outcome remove(const char *name, const ScannedIdentity &expected, QString *why = nullptr) const
    {
        return HeldRemoval::remove(m_folder, QByteArray(name), expected, why);
    }

    int m_folder = -1;
};

} // namespace

// What goes is the entry that was expected, of any kind; a folder only
// while empty. Whatever stays keeps its name and its bytes, and no private
// name nor record is left behind.
TEST_F(HeldRemovalTest, RemovesOnlyTheExpectedEntryAndAFolderOnlyEmpty)
{
    struct Case
    {
        const char *name;
        std::function<void()> make;
        std::function<void()> changeAfterLooking; // nothing: the entry stays as looked at
        Outcome outcome;
    };
    const QString at = home("Held/item");
    TestFiles::write(home("target.txt"), "target");
    const Case cases[] = {
        {"a file", [at] { TestFiles::write(at, "bytes"); }, nullptr, Outcome::Removed},
        {"a link, its target kept",
            [at] { ASSERT_EQ(::symlink(QFile::encodeName(home("target.txt")).constData(), QFile::encodeName(at).constData()), 0); },
            nullptr, Outcome::Removed},
        {"a fifo", [at] { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); }, nullptr, Outcome::Removed},
        {"an empty folder", [at] { QDir().mkpath(at); }, nullptr, Outcome::Removed},
        {"a folder that is not empty", [at] { TestFiles::write(at + "/inside.txt", "inside"); }, nullptr, Outcome::NotEmpty},
        {"a file written since", [at] { TestFiles::write(at, "bytes"); }, [at] { TestFiles::write(at, "other bytes"); }, Outcome::Changed},
        {"a file replaced since", [at] { TestFiles::write(at, "bytes"); },
            [at] {
                TestFiles::write(home("Held/new"), "new bytes");
                ASSERT_EQ(::rename(QFile::encodeName(home("Held/new")).constData(), QFile::encodeName(at).constData()), 0);
            },
            Outcome::Changed},
        {"a file gone since", [at] { TestFiles::write(at, "bytes"); }, [at] { QFile::remove(at); }, Outcome::Changed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.make();
        const ScannedIdentity looked = ScannedIdentity::of(at);
        if (c.changeAfterLooking)
            c.changeAfterLooking();
        const ScannedIdentity before = ScannedIdentity::of(at);
        QString why;
        EXPECT_EQ(remove("item", looked, &why), c.outcome);
        EXPECT_EQ(why.isEmpty(), c.outcome == Outcome::Removed) << why.toStdString();
        // What stayed is exactly what was there before the call.
        EXPECT_EQ(ScannedIdentity::of(at).isValid(), c.outcome != Outcome::Removed && before.isValid());
        if (before.isValid() && c.outcome != Outcome::Removed) {
            EXPECT_TRUE(before.changeFrom(ScannedIdentity::of(at)).isEmpty());
        }
        EXPECT_TRUE(LeftPrivateNames::under(home("Held")).isEmpty());
        EXPECT_TRUE(heldRemovalEntriesOf(PrivateNames::folder()).isEmpty());
        TearDown();
    }
    EXPECT_EQ(TestFiles::read(home("target.txt")), "target");
}

// Once a quit signal came no removal begins, unless it is part of an act
// already under way on its thread (a shred whose overwriting began): that
// one finishes. An act on another thread is no such part. Only a refusal
// counts as work cut short.
TEST_F(HeldRemovalTest, AfterAQuitSignalOnlyARemovalInsideAnActUnderWayGoes)
{
    struct Case
    {
        const char *name;
        bool actBeforeTheSignal;
        bool onAnotherThread;
        Outcome outcome;
    };
    const Case cases[] = {
        {"no act under way", false, false, Outcome::Quitting},
        {"inside an act begun before the signal", true, false, Outcome::Removed},
        {"while another thread's act is under way", true, true, Outcome::Quitting},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QuitSignal::forgetForTests();
        SetUp();
        TestFiles::write(home("Held/item"), "bytes");
        const ScannedIdentity looked = ScannedIdentity::of(home("Held/item"));
        std::optional<QuitSignal::Act> underWay;
        if (c.actBeforeTheSignal) {
            underWay.emplace();
            ASSERT_TRUE(underWay->allowed());
        }
        QuitSignal::receiveForTests();
        EXPECT_FALSE(QuitSignal::workCutShort());
        Outcome outcome = Outcome::Failed;
        QString why;
        if (c.onAnotherThread) {
            std::thread other([&] { outcome = remove("item", looked, &why); });
            other.join();
        } else {
            outcome = remove("item", looked, &why);
        }
        EXPECT_EQ(outcome, c.outcome) << why.toStdString();
        EXPECT_EQ(QFileInfo::exists(home("Held/item")), c.outcome != Outcome::Removed);
        EXPECT_EQ(QuitSignal::workCutShort(), c.outcome == Outcome::Quitting);
        underWay.reset();
        // The act ended: nothing more begins, on this thread either.
        TestFiles::write(home("Held/later"), "bytes");
        EXPECT_EQ(remove("later", ScannedIdentity::of(home("Held/later"))), Outcome::Quitting);
        EXPECT_TRUE(LeftPrivateNames::under(home("Held")).isEmpty());
        EXPECT_TRUE(heldRemovalEntriesOf(PrivateNames::folder()).isEmpty());
        TearDown();
    }
    QuitSignal::forgetForTests();
}

// Another program exchanging the expected name with another file's while
// the removal works: the other file never goes, whatever the instant.
TEST_F(HeldRemovalTest, ANameExchangedWithAnotherFileNeverTakesTheOtherOne)
{
    TestFiles::write(home("Held/secret.txt"), "secret");
    TestFiles::write(home("Held/letter.txt"), "dear friend");
    const ScannedIdentity secret = ScannedIdentity::of(home("Held/secret.txt"));
    heldRemovalExchange(home("Held/secret.txt"), home("Held/letter.txt"));

    QString why;
    EXPECT_EQ(remove("secret.txt", secret, &why), Outcome::Changed);
    EXPECT_EQ(why, "it was replaced by another file");
    EXPECT_EQ(TestFiles::read(home("Held/secret.txt")), "dear friend");
    EXPECT_EQ(TestFiles::read(home("Held/letter.txt")), "secret");
    EXPECT_TRUE(LeftPrivateNames::under(home("Held")).isEmpty());
}

// A name taken while the entry was hidden: it comes back as "name 2".
TEST_F(HeldRemovalTest, AFolderThatStaysComesBackUnderTheNextFreeNameWhenItsOwnIsTaken)
{
    TestFiles::write(home("Held/Photos/kept.jpg"), "jpeg");
    const ScannedIdentity photos = ScannedIdentity::of(home("Held/Photos"));
    const StepTrigger trigger(RemovalStep::Step::Hidden, 1, [] { TestFiles::write(home("Held/Photos"), "someone else's"); });
    EXPECT_EQ(remove("Photos", photos), Outcome::NotEmpty);
    EXPECT_EQ(TestFiles::read(home("Held/Photos")), "someone else's");
    EXPECT_EQ(TestFiles::read(home("Held/Photos 2/kept.jpg")), "jpeg");
    EXPECT_TRUE(heldRemovalEntriesOf(PrivateNames::folder()).isEmpty());
}

// Killed while the entry has its private name: the record was on disk
// first, and the next start gives the name back.
TEST_F(HeldRemovalTest, KilledWhileHiddenTheNextStartGivesTheNameBack)
{
    TestFiles::write(home("Held/notes.txt"), "notes");
    const ScannedIdentity notes = ScannedIdentity::of(home("Held/notes.txt"));
    const int status = ForkedChild::run([&] {
        const StepTrigger trigger(RemovalStep::Step::Hidden, 1, ForkedChild::killSelf);
        return int(remove("notes.txt", notes));
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_FALSE(QFileInfo::exists(home("Held/notes.txt")));
    EXPECT_EQ(LeftPrivateNames::under(home("Held")).size(), 1);

    EXPECT_EQ(PrivateNames::recover().size(), 1);
    EXPECT_EQ(TestFiles::read(home("Held/notes.txt")), "notes");
    EXPECT_TRUE(LeftPrivateNames::under(home("Held")).isEmpty());
    EXPECT_TRUE(heldRemovalEntriesOf(PrivateNames::folder()).isEmpty());
}

// A mount's root, of another disk or of the same one, is never removed,
// not even when empty.
TEST_F(HeldRemovalTest, AMountsRootStays)
{
    for (const ScopedMount::Kind kind : {ScopedMount::Kind::Tmpfs, ScopedMount::Kind::Bind}) {
        SCOPED_TRACE(ScopedMount::name(kind));
        QDir().mkpath(home("Held/empty-source"));
        const ScopedMount mount(kind, home("Held/mounted"), home("Held/empty-source"));
        if (!mount.mounted())
            GTEST_SKIP() << "mounts are not allowed here";
        QString why;
        EXPECT_EQ(remove("mounted", ScannedIdentity::of(home("Held/mounted")), &why), Outcome::OtherDisk);
        EXPECT_TRUE(QFileInfo(home("Held/mounted")).isDir());
        EXPECT_TRUE(LeftPrivateNames::under(home("Held")).isEmpty());
    }
}
