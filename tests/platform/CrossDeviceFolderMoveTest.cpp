#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/CrossDeviceMove.h"
#include "platform/DiskBoundary.h"
#include "platform/FileRemover.h"
#include "platform/PrivateNames.h"
#include "platform/QuitSignal.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "platform/TreeCopy.h"
#include "support/ForkedChild.h"
#include "support/LeftPrivateNames.h"
#include "support/ScopedMount.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Step = RemovalStep::Step;

QStringList crossDeviceFolderMoveEntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The one item under a private name in a folder (the item being moved or
// its copy being made); empty when there is none or more than one.
QString privateIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : crossDeviceFolderMoveEntriesOf(folder)) {
        if (name.startsWith(".moravel-"))
            found << folder + "/" + name;
    }
    return found.size() == 1 ? found.first() : QString();
}

void crossDeviceFolderMoveAppend(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(bytes);
}

qint64 sizeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

// Runs an action once, at the first StopCheck where `when` holds: an instant
// named by what the copy has done, not by how many entries came before.
class StopCheckWhen
{
public:
    StopCheckWhen(std::function<bool()> when, std::function<void()> action)
    {
        s_when = std::move(when);
        s_action = std::move(action);
        s_fired = false;
        RemovalStep::setHook(&StopCheckWhen::reached);
    }
    ~StopCheckWhen()
    {
        RemovalStep::setHook(nullptr);
        s_when = nullptr;
        s_action = nullptr;
    }
    static bool fired() { return s_fired; }

private:
    static void reached(Step step)
    {
        if (step != Step::StopCheck || s_fired || !s_when())
            return;
        s_fired = true;
        s_action();
    }
    static inline std::function<bool()> s_when;
    static inline std::function<void()> s_action;
    static inline bool s_fired = false;
};

// A project folder with a notes file of a few megabytes in "sub", moved
// between the home's disk and a tmpfs: the copy of the notes is looked at a
// few times on its way, so an edit can land halfway through it.
class CrossDeviceFolderMoveTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(m_trash); }
    void TearDown() override { m_disk.reset(); }

    // A tmpfs at `folder` (Downloads, or the Trash); false where mounting is not allowed.
    bool onADiskOfItsOwn(const QString &folder)
    {
        m_disk = std::make_unique<ScopedMount>(ScopedMount::Kind::Tmpfs, folder);
        return m_disk->mounted();
    }

    void makeProject(const QString &at)
    {
        QDir(at).removeRecursively();
        TestFiles::write(at + "/readme.txt", "read me");
        TestFiles::write(at + "/sub/notes.txt", m_notes);
        TestFiles::write(at + "/sub/other.txt", "other");
        TestFiles::write(at + "/sub2/a.txt", "a");
    }

    // The copy being made under its private name in `folder` holds part of
    // the notes, not all.
    bool notesHalfCopiedIn(const QString &folder) const
    {
        const QString copy = privateIn(folder);
        const qint64 size = copy.isEmpty() ? -1 : sizeOf(copy + "/sub/notes.txt");
        return size > 0 && size < m_notes.size();
    }

    void expectNothingLeftOver()
    {
        EXPECT_TRUE(LeftPrivateNames::under(TestEnvironment::home()).isEmpty());
        EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(PrivateNames::folder()).isEmpty());
    }

    QString m_downloads = TestEnvironment::home() + "/Downloads";
    QString m_trash = FileRemover::trashPath();
    QByteArray m_notes = QByteArray(3 * 1024 * 1024 + 11, 'n');
    QByteArray m_added = "a line written while it was moved";
    std::unique_ptr<ScopedMount> m_disk;
};

struct Edit
{
    const char *name;
    std::function<void(const QString &project)> apply;
    // What the project holds afterwards, beside what did not change.
    QByteArray notes;
    bool added;
    bool otherGone;
};

std::vector<Edit> edits(const QByteArray &notes, const QByteArray &added)
{
    return {
        {"a line appended to sub/notes.txt", [added](const QString &p) { crossDeviceFolderMoveAppend(p + "/sub/notes.txt", added); },
            notes + added, false, false},
        {"a new file saved into sub", [added](const QString &p) { TestFiles::write(p + "/sub/new.txt", added); }, notes, true, false},
        {"a file of sub removed", [](const QString &p) { QFile::remove(p + "/sub/other.txt"); }, notes, false, true},
    };
}

} // namespace

// Downloads on a disk of its own, the Trash on the home's: an edit anywhere
// inside the folder while it is copied, once the copy is complete, or once
// the copy has its name keeps the folder under its name with the edit, takes
// the copy away and fails the move saying why.
TEST_F(CrossDeviceFolderMoveTest, AnEditInsideDuringTheMoveKeepsTheFolderAndTakesTheCopyAway)
{
    if (!onADiskOfItsOwn(m_downloads))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString project = m_downloads + "/Project";
    const QString &trash = m_trash;
    enum class When { HalfCopied, Copied, Named };
    for (const When when : {When::HalfCopied, When::Copied, When::Named}) {
        for (const Edit &edit : edits(m_notes, m_added)) {
            SCOPED_TRACE(std::string(edit.name) + " at instant " + std::to_string(int(when)));
            makeProject(project);
            const ScannedIdentity scanned = ScannedIdentity::of(project);
            const auto act = [&] { edit.apply(privateIn(m_downloads)); };
            QString why;
            bool fired = false;
            if (when == When::HalfCopied) {
                const StopCheckWhen trigger([&] { return notesHalfCopiedIn(trash); }, act);
                EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(project, scanned, nullptr, &why));
                fired = StopCheckWhen::fired();
            } else {
                const StepTrigger trigger(when == When::Copied ? Step::Copied : Step::Named, 1, act);
                EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(project, scanned, nullptr, &why));
                fired = StepTrigger::reached() >= 1;
            }
            EXPECT_TRUE(fired);
            EXPECT_EQ(why, CrossDeviceMove::changedWhileMoved());
            EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), edit.notes);
            EXPECT_EQ(QFile::exists(project + "/sub/new.txt"), edit.added);
            EXPECT_EQ(QFile::exists(project + "/sub/other.txt"), !edit.otherGone);
            EXPECT_EQ(TestFiles::read(project + "/readme.txt"), "read me");
            EXPECT_EQ(TestFiles::read(project + "/sub2/a.txt"), "a");
            EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(trash).isEmpty()) << crossDeviceFolderMoveEntriesOf(trash).join(", ").toStdString();
            expectNothingLeftOver();
        }
    }

    // Untouched, it moves whole.
    makeProject(project);
    QString trashed;
    ASSERT_TRUE(FileRemover::instance().moveScannedToTrash(project, ScannedIdentity::of(project), &trashed));
    EXPECT_EQ(trashed, trash + "/Project");
    EXPECT_EQ(TestFiles::read(trashed + "/sub/notes.txt"), m_notes);
    EXPECT_EQ(TestFiles::read(trashed + "/sub2/a.txt"), "a");
    EXPECT_FALSE(QFileInfo::exists(project));
    expectNothingLeftOver();
}

// The same across disks for a move under a new name and an unscanned move
// to the Trash: a file appended halfway through its copy fails both.
TEST_F(CrossDeviceFolderMoveTest, EveryWayAcrossDisksChecksTheWholeFolder)
{
    if (!onADiskOfItsOwn(m_downloads))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString project = m_downloads + "/Project";
    const QString archive = TestEnvironment::home() + "/Archive";
    QDir().mkpath(archive);
    makeProject(project);
    {
        const StopCheckWhen trigger([&] { return notesHalfCopiedIn(archive); },
            [&] { crossDeviceFolderMoveAppend(privateIn(m_downloads) + "/sub/notes.txt", m_added); });
        QString why;
        int error = -1;
        EXPECT_FALSE(FileRemover::instance().moveScannedTo(project, ScannedIdentity::of(project), archive, "Project 2025", &why, &error));
        EXPECT_TRUE(StopCheckWhen::fired());
        EXPECT_EQ(why, CrossDeviceMove::changedWhileMoved());
        EXPECT_EQ(error, 0);
    }
    EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), m_notes + m_added);
    EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(archive).isEmpty());
    expectNothingLeftOver();

    makeProject(project);
    const QString &trash = m_trash;
    {
        const StopCheckWhen trigger([&] { return notesHalfCopiedIn(trash); },
            [&] { crossDeviceFolderMoveAppend(privateIn(m_downloads) + "/sub/notes.txt", m_added); });
        EXPECT_FALSE(FileRemover::instance().moveToTrash(project));
        EXPECT_TRUE(StopCheckWhen::fired());
    }
    EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), m_notes + m_added);
    EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(trash).isEmpty());
    expectNothingLeftOver();
}

// An edit after the last compare, between it and the removal of the
// original: what changed stays under the folder's name (a changed folder
// with all it holds), the rest goes, the copy stays whole in the Trash since
// part of the original is gone, and the move fails saying why.
TEST_F(CrossDeviceFolderMoveTest, AnEditRightBeforeTheOriginalGoesStaysWhereItWas)
{
    if (!onADiskOfItsOwn(m_downloads))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString project = m_downloads + "/Project";
    const QString &trash = m_trash;
    for (const Edit &edit : edits(m_notes, m_added)) {
        SCOPED_TRACE(edit.name);
        QDir(trash).removeRecursively();
        QDir().mkpath(trash);
        makeProject(project);
        QString why;
        {
            const StepTrigger trigger(Step::Compared, 1, [&] { edit.apply(privateIn(m_downloads)); });
            EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(project, ScannedIdentity::of(project), nullptr, &why));
            EXPECT_EQ(StepTrigger::reached(), 1);
        }
        EXPECT_EQ(why, CrossDeviceMove::changedWhileMoved());
        // The copy, whole as it was copied.
        EXPECT_EQ(TestFiles::read(trash + "/Project/sub/notes.txt"), m_notes);
        EXPECT_EQ(TestFiles::read(trash + "/Project/sub/other.txt"), "other");
        EXPECT_EQ(TestFiles::read(trash + "/Project/readme.txt"), "read me");
        // The original keeps what changed; what did not went.
        EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), edit.notes);
        EXPECT_EQ(QFile::exists(project + "/sub/new.txt"), edit.added);
        EXPECT_FALSE(QFile::exists(project + "/readme.txt"));
        EXPECT_FALSE(QFile::exists(project + "/sub2"));
        // A file changed in place leaves its folder's other files to go.
        EXPECT_EQ(QFile::exists(project + "/sub/other.txt"), edit.added);
        expectNothingLeftOver();
    }
}

// Two lines that said only "it could not be copied" or "moved to the
// Trash" say why: the disk filled up halfway through a folder's copy, the
// Trash's disk has too little room, or something inside is mounted.
TEST_F(CrossDeviceFolderMoveTest, AMoveThatCannotBeMadeSaysWhy)
{
    if (!onADiskOfItsOwn(m_trash))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString &trash = m_trash;
    const QString project = TestEnvironment::home() + "/Project";
    const auto fill = [&](qint64 leave) {
        struct statvfs vfs;
        ASSERT_EQ(::statvfs(QFile::encodeName(trash).constData(), &vfs), 0);
        const qint64 free = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
        const int fd = ::open(QFile::encodeName(trash + "/filler").constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::posix_fallocate(fd, 0, free - leave), 0);
        ::close(fd);
    };

    makeProject(project);
    QString why;
    {
        const StopCheckWhen trigger([&] { return notesHalfCopiedIn(trash); }, [&] { fill(0); });
        EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(project, ScannedIdentity::of(project), nullptr, &why));
        EXPECT_TRUE(StopCheckWhen::fired());
    }
    EXPECT_EQ(why, "the disk is full");
    EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), m_notes);
    EXPECT_EQ(crossDeviceFolderMoveEntriesOf(trash), QStringList{"filler"});
    expectNothingLeftOver();

    ASSERT_TRUE(QFile::remove(trash + "/filler"));
    fill(1024 * 1024);
    why.clear();
    EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(project, ScannedIdentity::of(project), nullptr, &why));
    EXPECT_EQ(why, TreeCopy::noRoomReason());
    EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), m_notes);
    ASSERT_TRUE(QFile::remove(trash + "/filler"));

    TestFiles::write(TestEnvironment::home() + "/Documents/Keep/keep.txt", "kept");
    const ScopedMount inside(ScopedMount::Kind::Bind, project + "/sub2/shared", TestEnvironment::home() + "/Documents/Keep");
    ASSERT_TRUE(inside.mounted());
    why.clear();
    EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(project, ScannedIdentity::of(project), nullptr, &why));
    EXPECT_EQ(why, DiskBoundary::insideReason());
    EXPECT_EQ(TestFiles::read(project + "/sub2/shared/keep.txt"), "kept");
    EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), m_notes);
    EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(trash).isEmpty());
    expectNothingLeftOver();
}

// Killed once the original was found as copied, or while it goes: the next
// start gives the original (what is left of it) its name back, the copy is
// whole in the Trash, and nothing stays under a private name.
TEST_F(CrossDeviceFolderMoveTest, AMoveKilledWhileTheOriginalGoesLosesNothing)
{
    if (!onADiskOfItsOwn(m_downloads))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString project = m_downloads + "/Project";
    const QStringList files{"readme.txt", "sub/notes.txt", "sub/other.txt", "sub2/a.txt"};
    for (const bool compared : {true, false}) {
        SCOPED_TRACE(compared ? "compared" : "part of the original gone");
        QDir(m_trash).removeRecursively();
        QDir().mkpath(m_trash);
        makeProject(project);
        const ScannedIdentity scanned = ScannedIdentity::of(project);
        const int status = ForkedChild::run([&] {
            const auto partGone = [&] {
                const QString original = privateIn(m_downloads);
                return QFileInfo::exists(m_trash + "/Project") && !original.isEmpty()
                    && std::any_of(files.begin(), files.end(), [&](const QString &f) { return !QFileInfo::exists(original + "/" + f); });
            };
            if (compared) {
                const StepTrigger atCompare(Step::Compared, 1, ForkedChild::killSelf);
                return int(FileRemover::instance().moveScannedToTrash(project, scanned));
            }
            const StopCheckWhen inRemoval(partGone, ForkedChild::killSelf);
            return int(FileRemover::instance().moveScannedToTrash(project, scanned));
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        PrivateNames::recover();
        EXPECT_TRUE(QFileInfo(project).isDir());
        EXPECT_EQ(TestFiles::read(m_trash + "/Project/sub/notes.txt"), m_notes);
        int gone = 0;
        for (const QString &file : files) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_TRUE(QFileInfo::exists(m_trash + "/Project/" + file));
            if (QFileInfo::exists(project + "/" + file))
                EXPECT_EQ(TestFiles::read(project + "/" + file), TestFiles::read(m_trash + "/Project/" + file));
            else
                ++gone;
        }
        EXPECT_EQ(gone > 0, !compared);
        expectNothingLeftOver();
    }
}

// A Stop, or a quit signal as a logout sends it, halfway through a folder's
// copy to a Trash on another disk: the half copy goes whole then and there,
// so a start finds nothing to put right: no private name in the Trash, no
// record, the folder whole under its name.
TEST_F(CrossDeviceFolderMoveTest, AStopOrAQuitSignalDuringTheCopyLeavesNoHalfCopy)
{
    if (!onADiskOfItsOwn(m_trash))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString project = TestEnvironment::home() + "/Project";
    for (const bool signal : {false, true}) {
        SCOPED_TRACE(signal ? "a quit signal" : "a Stop");
        makeProject(project);
        const ScannedIdentity scanned = ScannedIdentity::of(project);
        const auto move = [&](const std::function<void()> &stop) {
            const StopCheckWhen trigger([&] { return notesHalfCopiedIn(m_trash); }, stop);
            QString why;
            const bool moved = FileRemover::instance().moveScannedToTrash(project, scanned, nullptr, &why);
            return StopCheckWhen::fired() && !moved && why == QStringLiteral("it was stopped");
        };
        if (signal) {
            const int status = ForkedChild::run([&] {
                QuitSignal::install([] {});
                return int(move([] { ::raise(SIGTERM); }));
            });
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1);
        } else {
            std::atomic<bool> stop{false};
            const FileRemover::StopScope scope(&stop);
            EXPECT_TRUE(move([&] { stop = true; }));
        }
        EXPECT_TRUE(LeftPrivateNames::under(m_trash).isEmpty()) << LeftPrivateNames::under(m_trash).join(", ").toStdString();
        EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(PrivateNames::folder()).isEmpty());
        EXPECT_TRUE(PrivateNames::recover().isEmpty());
        EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(m_trash).isEmpty()) << crossDeviceFolderMoveEntriesOf(m_trash).join(", ").toStdString();
        EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), m_notes);
        EXPECT_EQ(TestFiles::read(project + "/sub/other.txt"), "other");
        EXPECT_EQ(TestFiles::read(project + "/readme.txt"), "read me");
        EXPECT_EQ(TestFiles::read(project + "/sub2/a.txt"), "a");
        expectNothingLeftOver();
    }
}

// A half copy that cannot be taken away at once (something got mounted
// inside it) keeps its record, and the next start takes it away and says so.
TEST_F(CrossDeviceFolderMoveTest, AHalfCopyThatCannotGoAtOnceGoesAtTheNextStart)
{
    if (!onADiskOfItsOwn(m_trash))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString project = TestEnvironment::home() + "/Project";
    const QString keep = TestEnvironment::home() + "/Documents/Keep";
    TestFiles::write(keep + "/keep.txt", "kept");
    makeProject(project);
    std::unique_ptr<ScopedMount> inside;
    std::atomic<bool> stop{false};
    {
        const FileRemover::StopScope scope(&stop);
        const StopCheckWhen trigger([&] { return notesHalfCopiedIn(m_trash); },
            [&] {
                inside = std::make_unique<ScopedMount>(ScopedMount::Kind::Bind, privateIn(m_trash) + "/held", keep);
                stop = true;
            });
        QString why;
        EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(project, ScannedIdentity::of(project), nullptr, &why));
        EXPECT_EQ(why, QStringLiteral("it was stopped"));
    }
    ASSERT_TRUE(inside && inside->mounted());
    EXPECT_EQ(LeftPrivateNames::under(m_trash).size(), 1);
    EXPECT_EQ(crossDeviceFolderMoveEntriesOf(PrivateNames::folder()).size(), 1);
    EXPECT_EQ(TestFiles::read(keep + "/keep.txt"), "kept");
    EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), m_notes);

    inside.reset();
    const QStringList lines = PrivateNames::recover();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith("Took away a half-made copy of ")) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith("/Project")) << lines.first().toStdString();
    EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(m_trash).isEmpty()) << crossDeviceFolderMoveEntriesOf(m_trash).join(", ").toStdString();
    EXPECT_EQ(TestFiles::read(keep + "/keep.txt"), "kept");
    EXPECT_EQ(TestFiles::read(project + "/sub/notes.txt"), m_notes);
    expectNothingLeftOver();
}

// A folder holding two names of one file, whose third name is outside it,
// and two names of another, moves across disks whole: its own removal of one name is no change of the
// others, the two names inside stay names of one file in the copy, and the
// name outside keeps the file.
TEST_F(CrossDeviceFolderMoveTest, AFolderWithHardLinksInsideMovesWhole)
{
    if (!onADiskOfItsOwn(m_trash))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString archive = m_trash + "/Archive";
    const QString project = TestEnvironment::home() + "/Project";
    const QString outside = TestEnvironment::home() + "/Documents/a-too.txt";
    for (const bool toTrash : {true, false}) {
        SCOPED_TRACE(toTrash ? "to the Trash" : "under a new name");
        QDir(m_trash).removeRecursively();
        QDir().mkpath(archive);
        makeProject(project);
        TestFiles::write(project + "/a.txt", "one file, three names");
        ASSERT_TRUE(::link(QFile::encodeName(project + "/a.txt").constData(), QFile::encodeName(project + "/sub/b.txt").constData()) == 0);
        QFile::remove(outside);
        QDir().mkpath(TestEnvironment::home() + "/Documents");
        ASSERT_TRUE(::link(QFile::encodeName(project + "/a.txt").constData(), QFile::encodeName(outside).constData()) == 0);
        // Two names with none outside: the last one left has a link count of one.
        ASSERT_TRUE(
            ::link(QFile::encodeName(project + "/sub2/a.txt").constData(), QFile::encodeName(project + "/sub/a-again.txt").constData())
            == 0);
        const ScannedIdentity scanned = ScannedIdentity::of(project);
        QString why;
        QString moved = archive + "/Project 2025";
        const bool done = toTrash ? FileRemover::instance().moveScannedToTrash(project, scanned, &moved, &why)
                                  : FileRemover::instance().moveScannedTo(project, scanned, archive, "Project 2025", &why);
        EXPECT_TRUE(done) << why.toStdString();
        EXPECT_FALSE(QFileInfo::exists(project));
        EXPECT_EQ(TestFiles::read(moved + "/a.txt"), "one file, three names");
        EXPECT_EQ(TestFiles::read(moved + "/sub/notes.txt"), m_notes);
        struct stat a;
        struct stat b;
        ASSERT_EQ(::lstat(QFile::encodeName(moved + "/a.txt").constData(), &a), 0);
        ASSERT_EQ(::lstat(QFile::encodeName(moved + "/sub/b.txt").constData(), &b), 0);
        EXPECT_EQ(a.st_ino, b.st_ino);
        EXPECT_EQ(a.st_nlink, 2u);
        ASSERT_EQ(::lstat(QFile::encodeName(moved + "/sub2/a.txt").constData(), &a), 0);
        ASSERT_EQ(::lstat(QFile::encodeName(moved + "/sub/a-again.txt").constData(), &b), 0);
        EXPECT_EQ(a.st_ino, b.st_ino);
        EXPECT_EQ(TestFiles::read(moved + "/sub/a-again.txt"), "a");
        struct stat kept;
        ASSERT_EQ(::lstat(QFile::encodeName(outside).constData(), &kept), 0);
        EXPECT_EQ(kept.st_nlink, 1u);
        EXPECT_EQ(TestFiles::read(outside), "one file, three names");
        expectNothingLeftOver();
    }
}

// A Stop once the whole copy has its name: before the original begins to
// go, the copy goes and the original stays whole under its name; once it
// has begun, it goes to the end and the item is whole in the Trash. Never
// part of it beside its whole copy.
TEST_F(CrossDeviceFolderMoveTest, AStopOnceTheCopyHasItsNameLeavesTheItemWholeInOnePlace)
{
    const QString home = TestEnvironment::home();
    const QString project = home + "/Project";
    for (const bool originalGoing : {false, true}) {
        SCOPED_TRACE(originalGoing ? "once the original began to go" : "before the original goes");
        if (!onADiskOfItsOwn(m_trash))
            GTEST_SKIP() << "no file system can be mounted here";
        makeProject(project);
        std::atomic<bool> stop{false};
        const FileRemover::StopScope scope(&stop);
        QString why;
        QString trashed;
        bool moved = false;
        const auto press = [&] { stop = true; };
        if (originalGoing) {
            // The original's first entry went (it has three).
            const StopCheckWhen trigger(
                [&] {
                    const QString original = privateIn(home);
                    return !original.isEmpty() && QFileInfo::exists(m_trash + "/Project")
                        && crossDeviceFolderMoveEntriesOf(original).size() < 3;
                },
                press);
            moved = FileRemover::instance().moveScannedToTrash(project, ScannedIdentity::of(project), &trashed, &why);
            EXPECT_TRUE(StopCheckWhen::fired());
        } else {
            const StepTrigger trigger(Step::Compared, 1, press);
            moved = FileRemover::instance().moveScannedToTrash(project, ScannedIdentity::of(project), &trashed, &why);
        }
        EXPECT_EQ(moved, originalGoing) << why.toStdString();
        EXPECT_EQ(why, originalGoing ? QString() : QStringLiteral("it was stopped"));
        EXPECT_EQ(QFileInfo::exists(project), !originalGoing);
        EXPECT_EQ(QFileInfo::exists(m_trash + "/Project"), originalGoing);
        const QString place = originalGoing ? m_trash + "/Project" : project;
        EXPECT_EQ(TestFiles::read(place + "/sub/notes.txt"), m_notes);
        EXPECT_EQ(TestFiles::read(place + "/readme.txt"), "read me");
        EXPECT_EQ(TestFiles::read(place + "/sub2/a.txt"), "a");
        expectNothingLeftOver();
        m_disk.reset();
        QDir(project).removeRecursively();
    }
}
