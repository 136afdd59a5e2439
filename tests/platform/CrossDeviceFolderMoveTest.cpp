#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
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
#include <thread>
#include <unistd.h>

#include "platform/CrossDeviceMove.h"
#include "platform/DiskBoundary.h"
#include "platform/FileRemover.h"
#include "platform/MoveLeftovers.h"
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

// Runs an action the first time a move flushes `what`, on the thread that
// flushes, then holds that flush until opened: a disk that takes its time.
class FlushGate
{
public:
    FlushGate(CrossDeviceMove::Flushed what, std::function<void()> action)
    {
        s_what = what;
        s_action = std::move(action);
        s_fired = false;
        s_open = false;
        s_left = false;
        CrossDeviceMove::setFlushHook(&FlushGate::flushing);
    }
    ~FlushGate()
    {
        open();
        while (s_fired && !s_left)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        CrossDeviceMove::setFlushHook(nullptr);
        s_action = nullptr;
    }
    static void open() { s_open = true; }
    static bool fired() { return s_fired; }

private:
    static void flushing(int, CrossDeviceMove::Flushed what)
    {
        if (what != s_what || s_fired.exchange(true))
            return;
        s_action();
        while (!s_open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s_left = true;
    }
    static inline CrossDeviceMove::Flushed s_what = CrossDeviceMove::Flushed::Disk;
    static inline std::function<void()> s_action;
    static inline std::atomic<bool> s_fired{false};
    static inline std::atomic<bool> s_open{false};
    static inline std::atomic<bool> s_left{false};
};

// Holds what a move leaves to do after its answer until opened.
class LeftoverGate
{
public:
    LeftoverGate()
    {
        s_open = false;
        MoveLeftovers::setHook(&LeftoverGate::starting);
    }
    ~LeftoverGate()
    {
        open();
        MoveLeftovers::waitUntilDone(60000);
        MoveLeftovers::setHook(nullptr);
    }
    static void open() { s_open = true; }

private:
    static void starting()
    {
        while (!s_open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    static inline std::atomic<bool> s_open{false};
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
// inside the folder while it is copied, once the copy is complete, or while
// the copy is flushed (before it is named) keeps the folder under its name
// with the edit, takes the copy away and fails the move saying why.
TEST_F(CrossDeviceFolderMoveTest, AnEditInsideDuringTheMoveKeepsTheFolderAndTakesTheCopyAway)
{
    if (!onADiskOfItsOwn(m_downloads))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString project = m_downloads + "/Project";
    const QString &trash = m_trash;
    enum class When { HalfCopied, Copied, Flushed };
    for (const When when : {When::HalfCopied, When::Copied, When::Flushed}) {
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
            } else if (when == When::Flushed) {
                const FlushGate gate(CrossDeviceMove::Flushed::Disk, [&] {
                    act();
                    FlushGate::open();
                });
                EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(project, scanned, nullptr, &why));
                fired = FlushGate::fired();
            } else {
                const StepTrigger trigger(Step::Copied, 1, act);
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

// Killed at any step of its move to a Trash on another disk, then started
// again: the folder is whole under its name (nothing in the Trash) until its
// whole copy has its name, and from then on whole in the Trash, none of it
// left under its name, and the start says the move was finished.
TEST_F(CrossDeviceFolderMoveTest, AMoveKilledAtAnyStepLeavesTheItemWholeInOnePlace)
{
    if (!onADiskOfItsOwn(m_downloads))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString project = m_downloads + "/Project";
    const QString copy = m_trash + "/Project";
    const QStringList files{"readme.txt", "sub/notes.txt", "sub/other.txt", "sub2/a.txt"};
    enum class At { Hidden, HalfCopied, Copied, Flushing, Compared, Named, Flushed, PartGone };
    struct Case
    {
        const char *name;
        At at;
        bool inTrash;
    };
    const std::vector<Case> cases{
        {"hidden", At::Hidden, false},
        {"half copied", At::HalfCopied, false},
        {"copied", At::Copied, false},
        {"while the copy is flushed", At::Flushing, false},
        {"compared", At::Compared, false},
        {"named", At::Named, true},
        {"named and flushed", At::Flushed, true},
        {"part of the original gone", At::PartGone, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_trash).removeRecursively();
        QDir().mkpath(m_trash);
        makeProject(project);
        const ScannedIdentity scanned = ScannedIdentity::of(project);
        const int status = ForkedChild::run([&] {
            const auto move = [&] { return int(FileRemover::instance().moveScannedToTrash(project, scanned)); };
            switch (c.at) {
            case At::HalfCopied: {
                const StopCheckWhen trigger([&] { return notesHalfCopiedIn(m_trash); }, ForkedChild::killSelf);
                return move();
            }
            case At::Flushing:
                CrossDeviceMove::setFlushHook([](int, CrossDeviceMove::Flushed) { ForkedChild::killSelf(); });
                return move();
            case At::PartGone: {
                const StopCheckWhen trigger(
                    [&] {
                        const QString original = privateIn(m_downloads);
                        return QFileInfo::exists(copy) && !original.isEmpty()
                            && std::any_of(
                                files.begin(), files.end(), [&](const QString &f) { return !QFileInfo::exists(original + "/" + f); });
                    },
                    ForkedChild::killSelf);
                return move();
            }
            default:
                break;
            }
            const Step step = c.at == At::Hidden ? Step::Hidden
                : c.at == At::Copied             ? Step::Copied
                : c.at == At::Compared           ? Step::Compared
                : c.at == At::Named              ? Step::Named
                                                 : Step::Flushed;
            const StepTrigger trigger(step, 1, ForkedChild::killSelf);
            return move();
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
        EXPECT_EQ(QFileInfo::exists(project), !c.inTrash);
        EXPECT_EQ(QFileInfo::exists(copy), c.inTrash);
        const QString place = c.inTrash ? copy : project;
        EXPECT_EQ(TestFiles::read(place + "/sub/notes.txt"), m_notes);
        EXPECT_EQ(TestFiles::read(place + "/sub/other.txt"), "other");
        EXPECT_EQ(TestFiles::read(place + "/readme.txt"), "read me");
        EXPECT_EQ(TestFiles::read(place + "/sub2/a.txt"), "a");
        EXPECT_TRUE(recovery.inBothPlaces.isEmpty());
        EXPECT_TRUE(recovery.waiting.isEmpty());
        EXPECT_TRUE(recovery.changesKept.isEmpty());
        if (c.inTrash) {
            ASSERT_EQ(recovery.movesFinished.size(), 1);
            EXPECT_EQ(recovery.movesFinished.first(), std::make_pair(project, copy));
        } else {
            EXPECT_TRUE(recovery.movesFinished.isEmpty());
            EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(m_trash).isEmpty()) << crossDeviceFolderMoveEntriesOf(m_trash).join(", ").toStdString();
        }
        expectNothingLeftOver();
    }
}

// A move killed while its original goes, and a file of what is left edited
// before the next start: the start finishes the move but keeps that file,
// under its own name in the folder's, and says so; the rest is only in the
// Trash.
TEST_F(CrossDeviceFolderMoveTest, AStartFinishingAMoveKeepsWhatChangedSinceTheCopy)
{
    if (!onADiskOfItsOwn(m_downloads))
        GTEST_SKIP() << "no file system can be mounted here";
    const QString project = m_downloads + "/Project";
    const QString copy = m_trash + "/Project";
    const QStringList files{"readme.txt", "sub/notes.txt", "sub/other.txt", "sub2/a.txt"};
    makeProject(project);
    const ScannedIdentity scanned = ScannedIdentity::of(project);
    const int status = ForkedChild::run([&] {
        const StopCheckWhen trigger(
            [&] {
                const QString original = privateIn(m_downloads);
                return QFileInfo::exists(copy) && !original.isEmpty()
                    && std::any_of(files.begin(), files.end(), [&](const QString &f) { return !QFileInfo::exists(original + "/" + f); });
            },
            ForkedChild::killSelf);
        return int(FileRemover::instance().moveScannedToTrash(project, scanned));
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const QString original = privateIn(m_downloads);
    ASSERT_FALSE(original.isEmpty());
    QString edited;
    for (const QString &file : files) {
        if (QFileInfo::exists(original + "/" + file))
            edited = file;
    }
    ASSERT_FALSE(edited.isEmpty());
    const QByteArray before = TestFiles::read(original + "/" + edited);
    crossDeviceFolderMoveAppend(original + "/" + edited, m_added);

    const PrivateNames::Recovery recovery = PrivateNames::recoverAll();
    EXPECT_EQ(TestFiles::read(project + "/" + edited), before + m_added);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(QFileInfo::exists(project + "/" + file), file == edited);
        EXPECT_TRUE(QFileInfo::exists(copy + "/" + file));
    }
    EXPECT_EQ(TestFiles::read(copy + "/sub/notes.txt"), m_notes);
    ASSERT_EQ(recovery.movesFinished.size(), 1);
    EXPECT_EQ(recovery.movesFinished.first(), std::make_pair(project, copy));
    EXPECT_EQ(recovery.changesKept, QStringList{project});
    EXPECT_EQ(recovery.lines.filter("changed since it was copied").size(), 1) << recovery.lines.join('\n').toStdString();
    expectNothingLeftOver();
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
                const int moved = int(move([] { ::raise(SIGTERM); }));
                // As the quit does: what is under way ends first.
                while (QuitSignal::actsUnderWay() > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return moved;
            });
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1);
        } else {
            std::atomic<bool> stop{false};
            const FileRemover::StopScope scope(&stop);
            EXPECT_TRUE(move([&] { stop = true; }));
            // The half copy goes once the Stop was answered.
            EXPECT_TRUE(MoveLeftovers::waitUntilDone(60000));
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
        EXPECT_TRUE(MoveLeftovers::waitUntilDone(60000));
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

namespace {

void makeFiles(const QString &folder, int files)
{
    for (int i = 0; i < files; ++i)
        TestFiles::write(folder + QStringLiteral("/part %1/file %2.txt").arg(i % 50).arg(i), QByteArray::number(i));
}

qsizetype filesIn(const QString &folder)
{
    qsizetype found = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++found;
    }
    return found;
}

} // namespace

// A Stop at any step of a 5,000-file folder's move to a Trash on another
// disk is answered within a second, before what is left to do is done (held
// here until the answer came): until the copy has its name the folder stays
// whole where it was and the copy goes afterwards; from then on the folder is
// in the Trash and the rest of the original goes afterwards. Its line says
// which, and no part of it is ever under its name beside its whole copy.
TEST_F(CrossDeviceFolderMoveTest, AStopAtAnyStepOfABigFolderIsAnsweredBeforeTheRestIsDone)
{
    const QString home = TestEnvironment::home();
    const QString project = home + "/Project";
    const QString copy = m_trash + "/Project";
    constexpr int kFiles = 5000;
    enum class At { Copying, FlushingCopy, Compared, Named, FlushingName, OriginalGoing };
    struct Case
    {
        const char *name;
        At at;
        bool inTrash;
    };
    const std::vector<Case> cases{
        {"during the copy", At::Copying, false},
        {"inside the flush of the copy", At::FlushingCopy, false},
        {"once compared", At::Compared, false},
        {"once named", At::Named, true},
        {"inside the flush of its name", At::FlushingName, true},
        {"as the original goes", At::OriginalGoing, true},
    };
    if (!onADiskOfItsOwn(m_trash))
        GTEST_SKIP() << "no file system can be mounted here";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(project).removeRecursively();
        makeFiles(project, kFiles);
        std::atomic<bool> stop{false};
        const FileRemover::StopScope scope(&stop);
        QElapsedTimer sinceStop;
        const auto press = [&] {
            sinceStop.start();
            stop = true;
        };
        QString why;
        QString trashed;
        bool moved = false;
        qint64 answeredIn = -1;
        {
            const LeftoverGate leftovers;
            const auto move = [&] {
                moved = FileRemover::instance().moveScannedToTrash(project, ScannedIdentity::of(project), &trashed, &why);
                answeredIn = sinceStop.isValid() ? sinceStop.elapsed() : -1;
            };
            switch (c.at) {
            case At::Copying: {
                // Well into the copy: the Trash holds part of it.
                const StopCheckWhen trigger(
                    [&] {
                        static int checks = 0;
                        return ++checks % 500 == 0 && !privateIn(m_trash).isEmpty() && filesIn(privateIn(m_trash)) > kFiles / 4;
                    },
                    press);
                move();
                EXPECT_TRUE(StopCheckWhen::fired());
                break;
            }
            case At::FlushingCopy:
            case At::FlushingName: {
                const FlushGate gate(c.at == At::FlushingCopy ? CrossDeviceMove::Flushed::Disk : CrossDeviceMove::Flushed::Folder, press);
                move();
                EXPECT_TRUE(FlushGate::fired());
                break;
            }
            case At::OriginalGoing: {
                const StopCheckWhen trigger(
                    [&] {
                        const QString original = privateIn(home);
                        return QFileInfo::exists(copy) && !original.isEmpty() && crossDeviceFolderMoveEntriesOf(original).size() < 50;
                    },
                    press);
                move();
                EXPECT_TRUE(StopCheckWhen::fired());
                break;
            }
            default: {
                const StepTrigger trigger(c.at == At::Compared ? Step::Compared : Step::Named, 1, press);
                move();
                EXPECT_EQ(StepTrigger::reached(), 1);
            }
            }
            ASSERT_TRUE(stop);
            // Answered while what is left is still there.
            EXPECT_GE(answeredIn, 0);
            EXPECT_LT(answeredIn, 1000);
            EXPECT_EQ(moved, c.inTrash);
            EXPECT_EQ(why, c.inTrash ? QString() : QStringLiteral("it was stopped"));
            EXPECT_EQ(QFileInfo::exists(project), !c.inTrash);
            EXPECT_EQ(QFileInfo::exists(copy), c.inTrash);
            if (c.inTrash) {
                EXPECT_EQ(trashed, copy);
                EXPECT_EQ(filesIn(copy), kFiles);
                EXPECT_FALSE(privateIn(home).isEmpty()) << "the original went before the answer";
            } else {
                EXPECT_EQ(filesIn(project), kFiles);
                EXPECT_FALSE(privateIn(m_trash).isEmpty()) << "the copy went before the answer";
            }
        }
        EXPECT_TRUE(MoveLeftovers::waitUntilDone(60000));
        const QString place = c.inTrash ? copy : project;
        EXPECT_EQ(filesIn(place), kFiles);
        EXPECT_EQ(TestFiles::read(place + "/part 7/file 4957.txt"), "4957");
        EXPECT_FALSE(QFileInfo::exists(c.inTrash ? project : copy));
        EXPECT_TRUE(LeftPrivateNames::under(home).isEmpty()) << LeftPrivateNames::under(home).join(", ").toStdString();
        EXPECT_TRUE(crossDeviceFolderMoveEntriesOf(PrivateNames::folder()).isEmpty()) << crossDeviceFolderMoveEntriesOf(PrivateNames::folder()).join(", ").toStdString();
        EXPECT_TRUE(PrivateNames::recover().isEmpty());
        QDir(copy).removeRecursively();
    }
}
