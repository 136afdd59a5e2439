#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/FileRewrite.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "support/ForkedChild.h"
#include "support/LeftPrivateNames.h"
#include "support/NameSwapper.h"
#include "support/ProgramSave.h"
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

// The extended attributes of a file (the ACL among them) and their values.
QMap<QByteArray, QByteArray> attributesOf(const QString &path)
{
    QMap<QByteArray, QByteArray> found;
    const QByteArray encoded = FileName::encode(path);
    QByteArray names(4096, '\0');
    const ssize_t size = ::llistxattr(encoded.constData(), names.data(), size_t(names.size()));
    EXPECT_GE(size, 0) << path.toStdString();
    for (const QByteArray &name : names.left(qMax<ssize_t>(size, 0)).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t length = ::lgetxattr(encoded.constData(), name.constData(), value.data(), size_t(value.size()));
        EXPECT_GE(length, 0) << name.toStdString();
        found.insert(name, value.left(qMax<ssize_t>(length, 0)));
    }
    return found;
}

// A POSIX ACL as the system keeps it in system.posix_acl_access (or
// _default): a version, then (tag, permissions, id) in the order of tags.
QByteArray aclOf(std::initializer_list<std::array<quint32, 3>> entries)
{
    QByteArray acl;
    const auto put = [&acl](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl.append(char((value >> (8 * i)) & 0xff));
    };
    put(2, 4);
    for (const auto &[tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return acl;
}

constexpr quint32 kUserObject = 0x01, kUser = 0x02, kGroupObject = 0x04, kMask = 0x10, kOther = 0x20, kNoId = 0xffffffff;

void setAttribute(const QString &path, const char *name, const QByteArray &value)
{
    ASSERT_EQ(::setxattr(FileName::encode(path).constData(), name, value.constData(), size_t(value.size()), 0), 0)
        << name << ": " << std::strerror(errno);
}

// A save in place (the same file) of bytes as long as the old ones, its
// modification time set back to `stamp`, as a save within one tick of a
// coarse clock leaves it.
void saveInPlace(int fd, const QByteArray &bytes, const struct timespec &stamp)
{
    ASSERT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
    const struct timespec times[2] = {stamp, stamp};
    ASSERT_EQ(::futimens(fd, times), 0);
}

// A save as editors make it: a new file renamed over the name.
void saveAsEditorsDo(const QString &path, const QByteArray &bytes)
{
    const QString temporary = QFileInfo(path).path() + "/save.tmp";
    TestFiles::write(temporary, bytes);
    ASSERT_EQ(::rename(FileName::encode(temporary).constData(), FileName::encode(path).constData()), 0);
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

// The new bytes take the name with what the old file carries: its owner,
// mode, extended attributes and ACL, and no ACL the folder would give a new
// file; nothing else is left beside it.
TEST_F(FileRewriteTest, TheNewBytesTakeTheNameWithWhatTheOldFileCarries)
{
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
    };
    const QList<Case> cases = {
        {"a tag, where it came from and an ACL",
            [&] {
                setAttribute(m_file, "user.xdg.tags", "work,urgent");
                setAttribute(m_file, "user.xdg.origin.url", "https://example.com/list.plist");
                setAttribute(m_file, "system.posix_acl_access",
                    aclOf({{kUserObject, 6, kNoId}, {kUser, 6, 1234}, {kGroupObject, 4, kNoId}, {kMask, 6, kNoId}, {kOther, 0, kNoId}}));
            }},
        {"none, in a folder that gives new files an ACL",
            [&] {
                setAttribute(m_folder, "system.posix_acl_default",
                    aclOf({{kUserObject, 7, kNoId}, {kUser, 7, 4321}, {kGroupObject, 5, kNoId}, {kMask, 7, kNoId}, {kOther, 5, kNoId}}));
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(::chmod(FileName::encode(m_file).constData(), 04640), 0);
        ASSERT_EQ(::chown(FileName::encode(m_file).constData(), 4321, 8765), 0);
        c.prepare();
        const struct stat before = statOf(m_file);
        const QMap<QByteArray, QByteArray> carried = attributesOf(m_file);
        const ScannedIdentity read = readNow();
        ASSERT_TRUE(read.isValid());

        QString why;
        ScannedIdentity written;
        ASSERT_TRUE(FileRewrite::replace(m_file, read, m_new, &why, &written)) << why.toStdString();
        EXPECT_TRUE(why.isEmpty());
        EXPECT_EQ(TestFiles::read(m_file), m_new);
        const struct stat after = statOf(m_file);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 8765u);
        EXPECT_NE(after.st_ino, before.st_ino);
        EXPECT_EQ(attributesOf(m_file), carried);
        EXPECT_TRUE(written.changeAt(m_file).isEmpty());
        EXPECT_EQ(entriesOf(m_folder), QStringList{"com.example.list.plist"});
        expectNothingLeft();
    }
}

// A file with another name (a hard link) is never rewritten: the other name
// would keep the old bytes. Both names keep the one file as it was.
TEST_F(FileRewriteTest, AFileWithOtherNamesIsNeverSplit)
{
    const QString other = m_home + "/Documents/list backup.plist";
    QDir().mkpath(m_home + "/Documents");
    ASSERT_EQ(::link(FileName::encode(m_file).constData(), FileName::encode(other).constData()), 0);
    const ScannedIdentity read = readNow();

    QString why;
    EXPECT_FALSE(FileRewrite::replace(m_file, read, m_new, &why));
    EXPECT_EQ(why, "it has other names");
    EXPECT_EQ(TestFiles::read(m_file), m_old);
    EXPECT_EQ(TestFiles::read(other), m_old);
    EXPECT_EQ(statOf(m_file).st_ino, statOf(other).st_ino);
    EXPECT_EQ(statOf(m_file).st_nlink, 2u);
    EXPECT_EQ(entriesOf(m_folder), QStringList{"com.example.list.plist"});
    expectNothingLeft();
}

// A program saves the file in place, as long as it was and within the same
// clock tick as Moravel's read (its time set back to the read's stamp, as a
// coarse clock leaves it): before the rewrite begins, between its first look
// and the exchange of names, or through a descriptor it holds once the file
// is aside; and after a rewrite of Moravel's own, read from what it wrote.
// The save stays under the name and the rewrite fails, saying why.
TEST_F(FileRewriteTest, ASaveWithinTheSameTickIsNeverWrittenOver)
{
    const QByteArray save = QByteArray(m_old).replace("as it was", "as I made");
    ASSERT_EQ(save.size(), m_old.size());
    struct Case
    {
        const char *name;
        std::optional<Step> step; // none: before the rewrite
        bool afterOwnRewrite;
    };
    for (const Case &c : {Case{"before the rewrite", std::nullopt, false}, Case{"before the names are exchanged", Step::Copied, false},
             Case{"once the file is aside", Step::Swapped, false}, Case{"after Moravel's own rewrite", std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        ScannedIdentity read = readNow();
        QByteArray expected = save;
        if (c.afterOwnRewrite) {
            ASSERT_TRUE(FileRewrite::replace(m_file, read, m_old, nullptr, &read));
        }
        const struct timespec stamp = statOf(m_file).st_mtim;
        const int program = ::open(FileName::encode(m_file).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(program, 0);
        QString why;
        if (!c.step) {
            saveInPlace(program, save, stamp);
            EXPECT_FALSE(FileRewrite::replace(m_file, read, m_new, &why));
        } else {
            const StepTrigger trigger(*c.step, 1, [&] { saveInPlace(program, save, stamp); });
            EXPECT_FALSE(FileRewrite::replace(m_file, read, m_new, &why));
            EXPECT_EQ(StepTrigger::reached(), 1);
        }
        ::close(program);
        EXPECT_EQ(why, "it was changed after it was read");
        EXPECT_EQ(TestFiles::read(m_file), expected);
        EXPECT_EQ(entriesOf(m_folder), QStringList{"com.example.list.plist"});
        expectNothingLeft();
    }
}

// A program that reads the file over and over while Moravel rewrites it
// always finds a file under the name: the new one takes it in one step.
TEST_F(FileRewriteTest, TheNameIsNeverEmptyDuringARewrite)
{
    const QByteArray path = FileName::encode(m_file);
    std::atomic<bool> done{false};
    std::atomic<int> opens{0};
    std::atomic<int> missing{0};
    std::thread reader([&] {
        while (!done.load()) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            else if (errno == ENOENT)
                ++missing;
            ++opens;
        }
    });
    int replaced = 0;
    for (int round = 0; round < 500; ++round) {
        ScannedIdentity read;
        FileRewrite::read(m_file, &read);
        replaced += FileRewrite::replace(m_file, read, m_new + QByteArray::number(round)) ? 1 : 0;
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(replaced, 500);
    EXPECT_GT(opens.load(), 0);
    EXPECT_EQ(missing.load(), 0) << "in " << opens.load() << " opens";
    EXPECT_EQ(TestFiles::read(m_file), m_new + "499");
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
// file of its own under the list's name just before Moravel's new file
// takes it. Its files stay whole under the names it gave them, the new
// bytes go, and the rewrite fails, saying why.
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
        {"a file saved under the name just before the exchange", Step::Copied,
            [&] {
                TestFiles::write(m_file + ".tmp", notesBytes);
                ASSERT_TRUE(QFile::rename(m_file + ".tmp", m_file) || (QFile::remove(m_file) && QFile::rename(m_file + ".tmp", m_file)));
            },
            "it was replaced by another file", notesBytes, QString()},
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
        if (!c.oldFileAt.isEmpty()) {
            EXPECT_EQ(TestFiles::read(c.oldFileAt), m_old);
        }
        EXPECT_EQ(entriesOf(m_folder), QStringList{"com.example.list.plist"});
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
    // Both names are held; anything else is a version of the list an undo
    // kept beside its name, when the swap moved Moravel's new file at that
    // instant as a program's save would.
    const QStringList entries = entriesOf(m_folder);
    EXPECT_TRUE(entries.contains("com.example.list.plist") && entries.contains("MyNotes.txt")) << entries.join(" | ").toStdString();
    for (const QString &name : entries) {
        const QByteArray bytes = TestFiles::read(m_folder + "/" + name);
        EXPECT_TRUE(name == notesNow || bytes == m_old || bytes.startsWith(m_new)) << name.toStdString() << ": " << bytes.toStdString();
    }
    EXPECT_GT(replaced, 0);
    expectNothingLeft();
}

// Killed (SIGKILL) at each step the rewrite writes down, then, before the
// next start, the program that owns the file acts: it does nothing, it
// makes the file anew only where its name is free, or it saves its own
// file under the name. The next start never removes the user's file: it is
// under its name, or under "name 2" when the program's save took the name
// from Moravel's new file. (Killed before the exchange, the name still held
// the user's file, so that save replaced it, as the program chose.)
// Moravel's new bytes are dropped everywhere, and the start says so.
TEST_F(FileRewriteTest, ARewriteKilledAtAnyStepKeepsTheUsersFileAndDropsTheNewOne)
{
    const QByteArray programs = "what the program saved after the kill";
    const QString second = m_folder + "/com.example.list.plist 2";
    enum class Program { Idle, MakesWhereFree, SavesOver };
    struct Case
    {
        const char *name;
        Step step;
        Program program;
        QByteArray underTheName;
        QString oldFileAt; // empty: the program's save replaced it
    };
    const QList<Case> cases = {
        {"new file made, nothing else", Step::Copied, Program::Idle, m_old, m_file},
        {"names exchanged, nothing else", Step::Swapped, Program::Idle, m_old, m_file},
        {"old file checked, nothing else", Step::Compared, Program::Idle, m_old, m_file},
        {"new file made, the program makes it where free", Step::Copied, Program::MakesWhereFree, m_old, m_file},
        {"names exchanged, the program makes it where free", Step::Swapped, Program::MakesWhereFree, m_old, m_file},
        {"old file checked, the program makes it where free", Step::Compared, Program::MakesWhereFree, m_old, m_file},
        {"new file made, the program saves over it", Step::Copied, Program::SavesOver, programs, QString()},
        {"names exchanged, the program saves over it", Step::Swapped, Program::SavesOver, programs, second},
        {"old file checked, the program saves over it", Step::Compared, Program::SavesOver, programs, second},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(::chmod(FileName::encode(m_file).constData(), 0604), 0);
        const ScannedIdentity read = readNow();
        const int status = ForkedChild::run([&] {
            const StepTrigger trigger(c.step, 1, ForkedChild::killSelf);
            return int(FileRewrite::replace(m_file, read, m_new));
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // The name never stood empty.
        EXPECT_TRUE(QFileInfo::exists(m_file));
        if (c.program == Program::MakesWhereFree) {
            const int made = ::open(FileName::encode(m_file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            EXPECT_LT(made, 0);
            if (made >= 0)
                ::close(made);
        } else if (c.program == Program::SavesOver) {
            TestFiles::write(m_folder + "/save.tmp", programs);
            ASSERT_EQ(::rename(FileName::encode(m_folder + "/save.tmp").constData(), FileName::encode(m_file).constData()), 0);
        }

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        EXPECT_EQ(TestFiles::read(m_file), c.underTheName);
        QStringList expected{"com.example.list.plist"};
        if (!c.oldFileAt.isEmpty() && c.oldFileAt != m_file)
            expected << QFileInfo(c.oldFileAt).fileName();
        expected.sort();
        EXPECT_EQ(entriesOf(m_folder), expected);
        if (!c.oldFileAt.isEmpty()) {
            EXPECT_EQ(TestFiles::read(c.oldFileAt), m_old);
            EXPECT_EQ(statOf(c.oldFileAt).st_mode & 07777, 0604u);
        }
        ASSERT_EQ(recovery.rewritesDropped.size(), 1) << recovery.lines.join('\n').toStdString();
        EXPECT_EQ(recovery.rewritesDropped.first().first, m_file);
        EXPECT_EQ(recovery.rewritesDropped.first().second, c.oldFileAt.isEmpty() ? m_file : c.oldFileAt);
        EXPECT_TRUE(recovery.lines.first().startsWith("Dropped the unfinished rewrite of " + m_file))
            << recovery.lines.first().toStdString();
        expectNothingLeft();
        EXPECT_TRUE(PrivateNames::recover().isEmpty());
    }
}

// An undo killed (SIGKILL) right after its exchange, when the program wrote
// the same bytes into Moravel's new file just before that exchange: the
// exchange set the change time anew, which must not hide the save from the
// next start. The save keeps the name, and the file read stays beside it.
TEST_F(FileRewriteTest, AnUndoKilledRightAfterItsExchangeKeepsASaveOfTheSameBytesMadeJustBefore)
{
    const ScannedIdentity read = readNow();
    const int status = ForkedChild::run([&] {
        std::unique_ptr<StepTrigger> killer;
        const StepTrigger save(Step::Undoing, 1, [&] {
            ProgramSave::save(ProgramSave::Style::SameBytes, m_file, QByteArray());
            killer = std::make_unique<StepTrigger>(Step::Unswapped, 1, ForkedChild::killSelf);
        });
        const int folder = ::open(FileName::encode(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const auto refuse = [](int, const QByteArray &) { return QStringLiteral("the caller said no"); };
        QString why;
        return int(FileRewrite::replaceEntry(folder, "com.example.list.plist", read, FileRewrite::fileOf(m_new), refuse, &why));
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
    EXPECT_EQ(entriesOf(m_folder), (QStringList{"com.example.list.plist", "com.example.list.plist 2"}))
        << recovery.lines.join('\n').toStdString();
    EXPECT_EQ(TestFiles::read(m_file), m_new);
    EXPECT_EQ(TestFiles::read(m_file + " 2"), m_old);
    expectNothingLeft();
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
    const int status = ForkedChild::terminatedAt(Step::Swapped, [&] {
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

// A rewrite refused once the old file is aside is undone: the two names are
// exchanged back. A program that saves just before that exchange keeps its
// save under the name however it saves: a new file renamed over the name;
// the name first renamed or linked to a backup "name~" (which then holds
// what the name held, Moravel's new bytes) and a new file written; or its
// bytes written into the file under the name, also as long as Moravel's and
// within one tick of a coarse clock. The file Moravel read is kept beside
// the save as "name 2" after the whole name (so a folder that loads files by
// their ending never loads it), with a line saying so. With no save, the
// file read is back under its name exactly as it was.
TEST_F(FileRewriteTest, AnUndoneRewriteLeavesTheNewestSaveUnderTheName)
{
    const QByteArray save = "what the program saved while Moravel undid its rewrite";
    // As long as Moravel's new bytes, so only the bytes tell the two apart.
    const QByteArray sameSize = QByteArray(m_new).replace("the user chose", "I kept, again!");
    ASSERT_EQ(sameSize.size(), m_new.size());
    const QString backup = m_file + "~";
    const QString list = "com.example.list.plist";
    const QString list2 = "com.example.list.plist 2";
    const QString listBackup = "com.example.list.plist~";
    const QString givenBack = "so " + list + " is kept beside it as " + list2;
    const QString newStays = "Moravel's new version of " + list + " stays as " + listBackup + ", the name a program gave it";
    struct Case
    {
        const char *name;
        std::function<void()> program; // at the instant before the exchange back
        QMap<QString, QByteArray> entries; // what the folder holds then: names and bytes
        QStringList lines; // what the console log says
    };
    const QList<Case> cases = {
        {"nobody saves", [] {}, {{list, m_old}}, {}},
        {"a program saves just before the exchange back", [&] { saveAsEditorsDo(m_file, save); }, {{list, save}, {list2, m_old}},
            {givenBack}},
        {"a program renames the name to a backup and writes a new file",
            [&] {
                ASSERT_EQ(::rename(FileName::encode(m_file).constData(), FileName::encode(backup).constData()), 0);
                TestFiles::write(m_file, save);
            },
            {{list, save}, {list2, m_old}, {listBackup, m_new}}, {givenBack, newStays}},
        {"a program links a backup and saves a new file over the name",
            [&] {
                ASSERT_EQ(::link(FileName::encode(m_file).constData(), FileName::encode(backup).constData()), 0);
                saveAsEditorsDo(m_file, save);
            },
            {{list, save}, {list2, m_old}, {listBackup, m_new}}, {givenBack, newStays}},
        {"a program writes its save into the file under the name",
            [&] {
                const int program = ::open(FileName::encode(m_file).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                ASSERT_GE(program, 0);
                EXPECT_EQ(::write(program, save.constData(), size_t(save.size())), save.size());
                ::close(program);
            },
            {{list, save}, {list2, m_old}}, {givenBack}},
        {"a program writes as many bytes into it within the same tick",
            [&] {
                const int program = ::open(FileName::encode(m_file).constData(), O_WRONLY | O_CLOEXEC);
                ASSERT_GE(program, 0);
                saveInPlace(program, sameSize, statOf(m_file).st_mtim);
                ::close(program);
            },
            {{list, sameSize}, {list2, m_old}}, {givenBack}},
        {"a program writes the same bytes into it again, the time set back",
            [&] { ProgramSave::save(ProgramSave::Style::SameBytes, m_file, QByteArray()); }, {{list, m_new}, {list2, m_old}}, {givenBack}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const struct stat before = statOf(m_file);
        const ScannedIdentity read = readNow();
        const int folder = ::open(FileName::encode(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        const auto refuse = [](int, const QByteArray &) { return QStringLiteral("the caller said no"); };
        QString why;
        testing::internal::CaptureStderr();
        {
            const StepTrigger trigger(Step::Undoing, 1, c.program);
            EXPECT_EQ(FileRewrite::replaceEntry(folder, list.toUtf8(), read, FileRewrite::fileOf(m_new), refuse, &why),
                FileRewrite::Outcome::Refused);
            EXPECT_EQ(StepTrigger::reached(), 1);
        }
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        ::close(folder);
        EXPECT_EQ(why, "the caller said no");
        EXPECT_EQ(entriesOf(m_folder), QStringList(c.entries.keys()));
        for (auto entry = c.entries.cbegin(); entry != c.entries.cend(); ++entry)
            EXPECT_EQ(TestFiles::read(m_folder + "/" + entry.key()), entry.value()) << entry.key().toStdString();
        for (const QString &line : c.lines)
            EXPECT_EQ(log.count(line), 1) << line.toStdString() << " in:\n" << log.toStdString();
        if (c.lines.isEmpty()) {
            // The very file read, untouched.
            const struct stat after = statOf(m_file);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            EXPECT_EQ(after.st_nlink, 1u);
            EXPECT_TRUE(log.isEmpty()) << log.toStdString();
        }
        expectNothingLeft();
    }
}

// A rewrite refused once the old file is aside is undone. A program that
// meanwhile changes Moravel's new file under the name without touching its
// size, time or bytes has made it its own: its mode changed, an attribute
// set, or the same bytes written again with the time set back (only the
// change time tells that one). It keeps the name, and the file read is kept
// beside it. A second name alone (a backup or snapshot tool's link) is no
// change: the file read gets its name back, and Moravel's new bytes stay
// only under the link's name, which the console log names. Another name
// appearing in the folder first (an office program's lock file) changes
// none of that.
TEST_F(FileRewriteTest, AnUndoKeepsWhatAProgramChangedInTheNewFile)
{
    const QString list = "com.example.list.plist";
    const QString list2 = "com.example.list.plist 2";
    const QString listBackup = "com.example.list.plist~";
    const QString lock = ".~lock.com.example.list.plist#";
    const QByteArray lockBytes = "the program's lock";
    const QString keptBeside = "so " + list + " is kept beside it as " + list2;
    const QString newStays = "Moravel's new version of " + list + " stays as " + listBackup + ", the name a program gave it";
    struct Case
    {
        ProgramSave::Style style;
        bool lockFirst; // the program makes its lock file beside the list first
        QMap<QString, QByteArray> entries; // what the folder holds then: names and bytes
        QString line; // what the console log says
    };
    using Style = ProgramSave::Style;
    const QList<Case> cases = {
        {Style::Mode, false, {{list, m_new}, {list2, m_old}}, keptBeside},
        {Style::Attribute, false, {{list, m_new}, {list2, m_old}}, keptBeside},
        {Style::SameBytes, false, {{list, m_new}, {list2, m_old}}, keptBeside},
        {Style::Link, false, {{list, m_old}, {listBackup, m_new}}, newStays},
        {Style::SameBytes, true, {{list, m_new}, {list2, m_old}, {lock, lockBytes}}, keptBeside},
        {Style::Link, true, {{list, m_old}, {listBackup, m_new}, {lock, lockBytes}}, newStays},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ProgramSave::name(c.style));
        SCOPED_TRACE(c.lockFirst ? "a lock file made first" : "no lock file");
        SetUp();
        const ScannedIdentity read = readNow();
        const int folder = ::open(FileName::encode(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        // The program acts while Moravel looks at the file it took out of the name, which the caller then refuses.
        const auto refuse = [&](int, const QByteArray &) {
            if (c.lockFirst)
                TestFiles::write(m_folder + "/" + lock, lockBytes);
            ProgramSave::save(c.style, m_file, QByteArray());
            return QStringLiteral("the caller said no");
        };
        QString why;
        testing::internal::CaptureStderr();
        EXPECT_EQ(FileRewrite::replaceEntry(folder, list.toUtf8(), read, FileRewrite::fileOf(m_new), refuse, &why),
            FileRewrite::Outcome::Refused);
        const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
        ::close(folder);
        EXPECT_EQ(entriesOf(m_folder), QStringList(c.entries.keys()));
        for (auto entry = c.entries.cbegin(); entry != c.entries.cend(); ++entry)
            EXPECT_EQ(TestFiles::read(m_folder + "/" + entry.key()), entry.value()) << entry.key().toStdString();
        EXPECT_EQ(log.count(c.line), 1) << c.line.toStdString() << " in:\n" << log.toStdString();
        if (c.style == Style::Mode) {
            EXPECT_EQ(statOf(m_file).st_mode & 07777, 0640u);
        } else if (c.style == Style::Attribute) {
            EXPECT_EQ(attributesOf(m_file).value("user.xdg.comment"), "mine");
        } else if (c.style == Style::Link) {
            EXPECT_EQ(statOf(m_folder + "/" + listBackup).st_nlink, 1u);
        }
        expectNothingLeft();
    }
}

namespace {
// Every folder acts as one that cannot exchange two names while it lives.
struct NoExchange
{
    NoExchange() { FileRewrite::setExchangeUnsupported(true); }
    ~NoExchange() { FileRewrite::setExchangeUnsupported(false); }
};
} // namespace

// Where two names cannot be exchanged, the old file is put aside before the
// new one takes the name. Killed (SIGKILL) at each step of that road: once
// the new file holds the name, the next start finishes the rewrite (the old
// file goes, so a launch agent being switched off never stays on as
// "name 2"); before, it keeps the old file under its name. A program that
// saves over the name after the kill keeps its save, and the old file
// stays beside it as "name 2" after the whole name; an old file written to
// after its check stays too.
TEST_F(FileRewriteTest, ARewriteWithoutAnExchangeKilledOnceTheNewFileHasTheNameIsFinishedAtTheNextStart)
{
    const QByteArray programs = "what the program saved after the kill";
    const QString second = m_folder + "/com.example.list.plist 2";
    enum class After { Nothing, ProgramSaves, OldFileWritten };
    struct Case
    {
        const char *name;
        Step step;
        After after;
        QByteArray underTheName;
        QByteArray asSecond; // empty: no "name 2"
        bool finished;
    };
    const QList<Case> cases = {
        {"new file made", Step::Copied, After::Nothing, m_old, {}, false},
        {"old file aside", Step::Hidden, After::Nothing, m_old, {}, false},
        {"new file named", Step::Named, After::Nothing, m_new, {}, true},
        {"new file named, then a program saves over it", Step::Named, After::ProgramSaves, programs, m_old, false},
        {"new file named, then the old file is written to", Step::Named, After::OldFileWritten, m_new, m_old + " and more", false},
    };
    const NoExchange noExchange;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const ScannedIdentity read = readNow();
        const int status = ForkedChild::run([&] {
            const StepTrigger trigger(c.step, 1, ForkedChild::killSelf);
            return int(FileRewrite::replace(m_file, read, m_new));
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (c.after == After::ProgramSaves) {
            saveAsEditorsDo(m_file, programs);
        } else if (c.after == After::OldFileWritten) {
            const QStringList hidden = LeftPrivateNames::under(m_folder);
            ASSERT_EQ(hidden.size(), 1);
            QFile old(hidden.first());
            ASSERT_TRUE(old.open(QIODevice::Append));
            old.write(" and more");
        }

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        EXPECT_EQ(TestFiles::read(m_file), c.underTheName);
        QStringList expected{"com.example.list.plist"};
        if (!c.asSecond.isEmpty()) {
            expected.append("com.example.list.plist 2");
            EXPECT_EQ(TestFiles::read(second), c.asSecond);
        }
        EXPECT_EQ(entriesOf(m_folder), expected);
        EXPECT_EQ(recovery.rewritesFinished, c.finished ? QStringList{m_file} : QStringList{}) << recovery.lines.join('\n').toStdString();
        expectNothingLeft();
        EXPECT_TRUE(PrivateNames::recover().isEmpty());
    }
}

// Where two names cannot be exchanged, a rewrite that is not killed puts the
// new bytes under the name and leaves nothing beside them.
TEST_F(FileRewriteTest, ARewriteWithoutAnExchangeLeavesOnlyTheNewFile)
{
    const NoExchange noExchange;
    ASSERT_TRUE(FileRewrite::replace(m_file, readNow(), m_new));
    EXPECT_EQ(TestFiles::read(m_file), m_new);
    EXPECT_EQ(entriesOf(m_folder), QStringList{"com.example.list.plist"});
    expectNothingLeft();
}
