/*
 * Drives the shredder through whole jobs on real files and checks the writes, the disk, the
 * result, the rows and the finish notices against each other. The fixture puts a RecordingAccess
 * between the shredder and the disk; it logs writes and syncs, makes chosen steps fail, and can
 * run a callback after a given number of writes, which is how a Stop, a quit signal or a swapped
 * folder lands in the middle of a job. Most jobs go through shred(), which creates the rows, runs
 * the job and then handles pending events. The engine, its stop flag and the quit signal are
 * shared between jobs, so tests that set them have to reset them before a job that should run
 * freely.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "alias-shredder/ShredderFileAccess.h"
#include "alias-shredder/ShredderFiles.h"
#include "alias-shredder/ShredderQuitRecord.h"
#include "platform/AliasFile.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "platform/QuitSignal.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

// Looks at the entry itself through lstat, so a link whose target is gone still counts as there. A
// check that followed links would report such a link as removed.
bool existsNoFollow(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Records every write and what the file held when it was synced; fails the
// open or the writes of chosen paths; can run a step after a number of writes.
class RecordingAccess : public ShredderFileAccess
{
public:
    struct Sync
    {
        QString path;
        qint64 length = 0;
        bool allPattern = false;
    };

    int openForWriting(int folder, const QByteArray &name, const QString &path) override
    {
        // Returns before the real open, so a path listed here is never touched on disk and gets no
        // descriptor entry.
        if (failOpen.contains(path))
            return -1;
        const int fd = ShredderFileAccess::openForWriting(folder, name, path);
        QMutexLocker locker(&lock);
        // Plain assignment lets a reused descriptor number point to the newest file.
        if (fd >= 0)
            paths[fd] = path;
        return fd;
    }
    bool writeAt(int fd, const char *data, qint64 length, qint64 offset) override
    {
        // Copied under the lock but called after it is released: QMutex is not recursive, so a
        // callback that led back into this recorder would otherwise block itself.
        std::function<void()> step;
        {
            QMutexLocker locker(&lock);
            const QString path = paths.value(fd);
            // Logged before the failure check, so a write that is made to fail still appears in
            // the list.
            writes.append({path, length});
            if (failWrite.contains(path))
                return false;
            // The list grows by one per call, so the equality holds once until a test clears the
            // list. With stepAfter at 0 it never holds, since the size is at least 1 here.
            if (writes.size() == stepAfter)
                step = afterWrites;
        }
        // The real write comes before the callback, so a step set for write 3 runs when three
        // pieces are already in the file.
        const bool ok = ShredderFileAccess::writeAt(fd, data, length, offset);
        if (step)
            step();
        return ok;
    }
    bool sync(int fd) override
    {
        QString path;
        {
            QMutexLocker locker(&lock);
            path = paths.value(fd);
        }
        // Reads the file back by its path before the real sync, to catch what it holds at that
        // moment. The lock is not held while reading.
        const QByteArray bytes = TestFiles::read(path);
        // True when every byte is 0x01. An empty file would pass as well, so the length is stored
        // beside it.
        const bool pattern = bytes.count('\x01') == bytes.size();
        QMutexLocker locker(&lock);
        syncs.append({path, bytes.size(), pattern});
        return ShredderFileAccess::sync(fd);
    }
    HeldRemoval::Outcome remove(
        int folder, const QByteArray &name, const ScannedIdentity &expected, const QString &path, QString *why) override
    {
        // Refuses without removing anything and without filling in why, so the file stays under
        // its name.
        if (refuseRemoval)
            return HeldRemoval::Outcome::Failed;
        return ShredderFileAccess::remove(folder, name, expected, path, why);
    }

    QMutex lock;
    QHash<int, QString> paths;
    QList<QPair<QString, qint64>> writes;
    QList<Sync> syncs;
    QStringList failOpen;
    QStringList failWrite;
    bool refuseRemoval = false;
    int stepAfter = 0;
    std::function<void()> afterWrites;

    // One entry per writeAt call, in order, so the number of entries is passes times pieces. It
    // takes no lock and is meant for use after the job has returned.
    QList<qint64> writesOf(const QString &path)
    {
        QList<qint64> out;
        for (const auto &w : writes) {
            if (w.first == path)
                out.append(w.second);
        }
        return out;
    }
};

class ShredderFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShredderFileAccess::setInstance(&m_access);
        // Collects the path carried by each finish notice, so tests can compare the notices with
        // the chosen paths.
        NotificationCenter::defaultCenter().addObserver(
            &m_owner, "shredderFileFinish", [this](const Notification &n) { m_finished.append(n.object.toString()); });
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and the engine outlives it, so the pointer must
        // be cleared before the fixture is destroyed.
        ShredderFileAccess::setInstance(nullptr);
        FileRemover::setInstance(nullptr);
    }

    static ShredderFiles &engine() { return *ShredderFiles::shareShredder(); }

    // Rows come first, then the job on the same paths. Pending events of this thread are handled
    // before returning, so that notices and row changes delivered that way are visible to the
    // checks.
    CleanResultPtr shred(const QStringList &paths)
    {
        engine().creatCleanData(paths);
        const CleanResultPtr result = engine().shredderFiles(paths);
        QCoreApplication::processEvents();
        return result;
    }

    RecordingAccess m_access;
    QObject m_owner;
    QStringList m_finished;
};

TEST_F(ShredderFilesTest, WritesWholePatternInMillionBytePiecesSyncedBeforeRemoval)
{
    // Expected piece sizes for one pass: 2500000 bytes make two full pieces and one of 500000,
    // exactly 1000000 makes a single piece with no empty one after it, and 10 bytes fit in one.
    struct Case
    {
        qint64 size;
        QList<qint64> writes;
    };
    const QList<Case> cases = {
        {2500000, {1000000, 1000000, 500000}},
        {1000000, {1000000}},
        {10, {10}},
    };
    QStringList chosen;
    for (const Case &c : cases) {
        // The size is part of the name, as in "f2500000", so the sync check further down can work
        // out the expected length from the path alone.
        const QString path = home(QString("Desktop/f%1").arg(c.size));
        TestFiles::write(path, QByteArray(c.size, 'a'));
        chosen.append(path);
    }
    const CleanResultPtr result = shred(chosen);

    EXPECT_EQ(result->fileCount(), 3);
    EXPECT_EQ(result->totleSize(), 2500000 + 1000000 + 10);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    for (const Case &c : cases) {
        const QString path = home(QString("Desktop/f%1").arg(c.size));
        EXPECT_EQ(m_access.writesOf(path), c.writes) << c.size;
        EXPECT_FALSE(existsNoFollow(path));
    }
    // One sync for each of the three files: a file chosen directly gets a single pass.
    ASSERT_EQ(m_access.syncs.size(), 3);
    for (const RecordingAccess::Sync &s : m_access.syncs) {
        EXPECT_TRUE(s.allPattern) << s.path.toStdString();
        // mid(1) drops the "f", leaving the original size. Equality shows that the overwriting
        // neither shortened nor extended the file.
        EXPECT_EQ(s.length, QFileInfo(s.path).fileName().mid(1).toLongLong());
    }
    // Both lists are sorted because the files may finish in another order than they were chosen.
    m_finished.sort();
    chosen.sort();
    EXPECT_EQ(m_finished, chosen);
    for (const CleanDataPtr &row : engine().cleanDatas()) {
        EXPECT_TRUE(row->finish());
        EXPECT_FALSE(row->failed());
    }
}

TEST_F(ShredderFilesTest, CleanDataRows)
{
    TestFiles::write(home("a.txt"), "12345");
    // A path that does not exist still gets a row, recognizable by its empty module name, so rows
    // and chosen paths keep the same positions.
    engine().creatCleanData({home("a.txt"), home("missing")});
    const QList<CleanDataPtr> rows = engine().cleanDatas();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->path(), home("a.txt"));
    EXPECT_EQ(rows[0]->size(), 5);
    EXPECT_EQ(rows[0]->obj().toString(), home("a.txt"));
    EXPECT_EQ(rows[0]->moduleIcon(), "leftbutton-eraser-normal");
    EXPECT_FALSE(rows[0]->moduleName().isEmpty());
    EXPECT_TRUE(rows[1]->moduleName().isEmpty());
    EXPECT_FALSE(rows[0]->finish());
}

TEST_F(ShredderFilesTest, EmptyFilesInsideAndOutsideFolders)
{
    TestFiles::write(home("empty"), "");
    TestFiles::write(home("Folder/empty"), "");
    const CleanResultPtr result = shred({home("empty"), home("Folder")});
    EXPECT_EQ(result->fileCount(), 3); // the two files and the folder
    // The chosen empty file adds 0, the one inside the folder adds 1000 and the folder itself adds
    // nothing.
    EXPECT_EQ(result->totleSize(), 1000); // an empty file inside a folder counts 1000
    EXPECT_FALSE(existsNoFollow(home("empty")));
    EXPECT_FALSE(existsNoFollow(home("Folder")));
    // Zero bytes need no writeAt call at all, yet both files have to be removed.
    EXPECT_TRUE(m_access.writes.isEmpty());
}

TEST_F(ShredderFilesTest, FolderOverwritesHiddenAliasAndVisibleFiles)
{
    TestFiles::write(home("target.txt"), "target");
    TestFiles::write(home("Folder/visible"), QByteArray(30, 'v'));
    TestFiles::write(home("Folder/.hidden"), QByteArray(20, 'h'));
    TestFiles::write(home("Folder/.dot-folder/deep"), QByteArray(10, 'd'));
    ASSERT_TRUE(AliasFile::write(home("Folder/alias"), home("target.txt")));
    // Measured now, because the alias is gone once the job has run.
    const qint64 aliasSize = QFileInfo(home("Folder/alias")).size();

    const CleanResultPtr result = shred({home("Folder")});

    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    // Four files and the chosen folder. The inner .dot-folder is removed too but is not counted.
    EXPECT_EQ(result->fileCount(), 5);
    // Each file counts its size once, although two passes write it twice.
    EXPECT_EQ(result->totleSize(), 30 + 20 + 10 + aliasSize);
    for (const char *name : {"visible", ".hidden", ".dot-folder/deep", "alias"})
        EXPECT_EQ(m_access.writesOf(home("Folder/") + QString(name)).size(), 2) << name; // two passes inside folders
    EXPECT_FALSE(existsNoFollow(home("Folder")));
    // The alias is overwritten as a file of its own; following it would have destroyed the target.
    EXPECT_EQ(TestFiles::read(home("target.txt")), "target");
}

TEST_F(ShredderFilesTest, LinksAreRemovedAsLinksTargetsKept)
{
    TestFiles::write(home("Outside/file.txt"), "outside file");
    TestFiles::write(home("Outside/Dir/inner.txt"), "inner");
    auto link = [](const QString &target, const QString &at) {
        // symlink() does not create missing parent folders, and "Folder" does not exist yet when
        // the first link inside it is made.
        QDir().mkpath(QFileInfo(at).absolutePath());
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
    };
    link(home("Outside/file.txt"), home("file-link"));
    link(home("Outside/Dir"), home("dir-link"));
    link(home("Outside/file.txt"), home("Folder/inner-link"));
    link(home("Outside/Dir"), home("Folder/inner-dir-link"));
    TestFiles::write(home("Folder/own.txt"), "own");

    const CleanResultPtr result = shred({home("file-link"), home("dir-link"), home("Folder")});

    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    for (const char *gone : {"file-link", "dir-link", "Folder"})
        EXPECT_FALSE(existsNoFollow(home(gone))) << gone;
    EXPECT_EQ(TestFiles::read(home("Outside/file.txt")), "outside file");
    EXPECT_EQ(TestFiles::read(home("Outside/Dir/inner.txt")), "inner");
    EXPECT_EQ(m_access.writesOf(home("Folder/own.txt")).size(), 2);
    // Both writes are the two passes over own.txt, so nothing was written through any of the four
    // links.
    EXPECT_EQ(m_access.writes.size(), 2);
}

TEST_F(ShredderFilesTest, FifosEndTheJobWithoutBeingOpened)
{
    QDir().mkpath(home("Folder"));
    // Opening a FIFO for writing normally blocks until a reader appears, and there is none here. A
    // job that opened one would hang, so returning from shred() is part of the check.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home("fifo")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(home("Folder/fifo")).constData(), 0600), 0);
    const CleanResultPtr result = shred({home("fifo"), home("Folder")});
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    EXPECT_FALSE(existsNoFollow(home("fifo")));
    EXPECT_FALSE(existsNoFollow(home("Folder")));
    EXPECT_TRUE(m_access.writes.isEmpty());
}

TEST_F(ShredderFilesTest, FailuresKeepTheFileAndFolderAndFailTheRow)
{
    struct Case
    {
        const char *name;
        bool failOpen;
    };
    // The two rounds use separate names, because the failing paths of the first round stay in the
    // recorder's lists during the second.
    for (const Case &c : {Case{"open", true}, Case{"write", false}}) {
        const QString folder = home(QString("Folder-") + c.name);
        const QString bad = folder + "/bad.txt";
        const QString chosenBad = home(QString("chosen-") + c.name);
        TestFiles::write(bad, "bad bytes");
        TestFiles::write(folder + "/good.txt", "good bytes");
        TestFiles::write(chosenBad, "chosen bytes");
        (c.failOpen ? m_access.failOpen : m_access.failWrite) << bad << chosenBad;

        const CleanResultPtr result = shred({folder, chosenBad});

        // Compared as sets, so the order of the reported paths does not matter here.
        const QStringList failed = result->cannotRemovePaths();
        // The folder stays too, because of what stayed in it.
        EXPECT_EQ(QSet<QString>(failed.begin(), failed.end()), (QSet<QString>{bad, folder, chosenBad})) << c.name;
        EXPECT_TRUE(existsNoFollow(bad)) << c.name;
        EXPECT_TRUE(existsNoFollow(chosenBad)) << c.name;
        EXPECT_FALSE(existsNoFollow(folder + "/good.txt")) << c.name;
        EXPECT_EQ(result->fileCount(), 1) << c.name; // only good.txt
        for (const CleanDataPtr &row : engine().cleanDatas()) {
            // A failed row is also a finished one: finish() says the work on it has ended, not
            // that it succeeded.
            EXPECT_TRUE(row->failed()) << c.name;
            EXPECT_TRUE(row->finish()) << c.name;
        }
    }
}

TEST_F(ShredderFilesTest, RemovalFailureIsReported)
{
    // Opening and writing still work, so the job gets as far as the removal and fails there.
    m_access.refuseRemoval = true;
    TestFiles::write(home("a.txt"), "aaa");
    const CleanResultPtr result = shred({home("a.txt")});
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{home("a.txt")});
    EXPECT_EQ(result->cannotRemoveReason(home("a.txt")), ShredderFiles::reasonText(ShredderFiles::Reason::NotRemoved));
    // The count follows removals, so a file that keeps its name does not count.
    EXPECT_EQ(result->fileCount(), 0);
}

TEST_F(ShredderFilesTest, AStopBeforeTheJobRunsKeepsEverything)
{
    TestFiles::write(home("a.txt"), "aaa");
    // Set before the rows are created, so creating them must not clear the stop.
    engine().setStop(true);
    const CleanResultPtr result = shred({home("a.txt")});
    EXPECT_TRUE(m_access.writesOf(home("a.txt")).isEmpty());
    EXPECT_EQ(TestFiles::read(home("a.txt")), "aaa");
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{home("a.txt")});
    EXPECT_EQ(result->fileCount(), 0);
}

// A Stop or a quit signal while a file is written ends the writing at the
// next piece, and the file, forced to disk as far as it was written, goes
// all the same: no overwritten file stays under its name. A file not begun
// stays as it was, and only a quit writes down what was destroyed.
TEST_F(ShredderFilesTest, AStopOrAQuitWhileAFileIsWrittenStillRemovesItAndBeginsNoOther)
{
    // With pieces of 1000000 bytes a pass takes three full writes and one of 500000. In a folder
    // file, writes 1 to 4 are the first pass and 5 to 8 the second.
    constexpr qint64 kSize = 3500000; // four pieces a pass
    struct Case
    {
        const char *name;
        bool quit;
        bool inFolder;
        int afterWrites;
    };
    // The last number is the write after which the signal comes. For a folder file, 4 falls
    // exactly between the passes, while 5 and 6 fall inside the second.
    const Case cases[] = {
        {"Stop in a chosen file's pass", false, false, 1},
        {"quit in a chosen file's pass", true, false, 2},
        {"Stop in a folder file's first pass", false, true, 1},
        {"quit between a folder file's passes", true, true, 4},
        {"Stop in a folder file's second pass", false, true, 6},
        {"quit in a folder file's second pass", true, true, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The quit signal and the stop flag outlive a turn of the loop; left set, either would
        // keep the next case from starting its work.
        QuitSignal::forgetForTests();
        engine().setStop(false);
        // The callback fires by the length of this list, so the list has to start empty in each
        // case.
        m_access.writes.clear();
        m_access.syncs.clear();
        const QString chosen = home(c.inFolder ? "Folder" : "big");
        const QStringList files = c.inFolder ? QStringList{chosen + "/one", chosen + "/two"} : QStringList{chosen};
        for (const QString &file : files)
            TestFiles::write(file, QByteArray(kSize, 'b'));
        m_access.stepAfter = c.afterWrites;
        m_access.afterWrites = [&c] {
            if (c.quit)
                QuitSignal::receiveForTests();
            else
                ShredderFiles::shareShredder()->setStop(true);
        };

        const CleanResultPtr result = shred({chosen});

        // The file written first went; its pass was synced as far as it went.
        ASSERT_FALSE(m_access.writes.isEmpty());
        // Either file in the folder may be taken first, so the log tells which one it was.
        const QString begun = m_access.writes.first().first;
        // Equality means that no piece followed the signal: a case with 5 ends after one piece of
        // the second pass, not after all 8 writes.
        EXPECT_EQ(m_access.writesOf(begun).size(), c.afterWrites);
        EXPECT_FALSE(existsNoFollow(begun));
        EXPECT_FALSE(result->cannotRemovePaths().contains(begun));
        // A case cut in the second pass may show two syncs, one for the complete first pass and
        // one for the partial second.
        EXPECT_GE(m_access.syncs.size(), 1);
        for (const RecordingAccess::Sync &sync : m_access.syncs)
            EXPECT_EQ(sync.path, begun);
        // The other was never begun: it stays whole, and so does its folder.
        for (const QString &file : files) {
            if (file == begun)
                continue;
            EXPECT_TRUE(m_access.writesOf(file).isEmpty());
            EXPECT_EQ(TestFiles::read(file), QByteArray(kSize, 'b'));
        }
        EXPECT_EQ(result->fileCount(), 1);
        // The whole size counts even when only the first of the four pieces was written, because
        // the file was removed.
        EXPECT_EQ(result->totleSize(), kSize);
        if (c.inFolder) {
            EXPECT_EQ(result->cannotRemoveReason(chosen), ShredderFiles::reasonText(ShredderFiles::Reason::Stopped));
            EXPECT_TRUE(engine().cleanDatas().first()->failed());
        } else {
            EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
        }
        const std::optional<QList<ShredderQuitRecord::Item>> record = ShredderQuitRecord::take();
        // An assertion that ends the test, since the record is dereferenced below.
        ASSERT_EQ(record.has_value(), c.quit);
        if (c.quit) {
            // One item: the chosen path, true for the file that went or false for the folder that
            // stayed, and one file destroyed.
            EXPECT_EQ(*record, (QList<ShredderQuitRecord::Item>{{chosen, !c.inFolder, 1}}));
        }
        // A folder case leaves the untouched second file behind, and later cases use the same
        // paths.
        QDir(chosen).removeRecursively();
    }
    QuitSignal::forgetForTests();
}

// A quit signal between the last pass and the removal: the removal is part
// of the shred under way, so the overwritten file never keeps its name, and
// the record names it.
TEST_F(ShredderFilesTest, AQuitOnceAFileIsOverwrittenStillRemovesIt)
{
    for (const QString &chosen : {home("chosen.txt"), home("Folder")}) {
        SCOPED_TRACE(chosen.toStdString());
        const bool folder = chosen == home("Folder");
        const QString file = folder ? chosen + "/inner.txt" : chosen;
        TestFiles::write(file, QByteArray(2000, 'c'));
        QuitSignal::forgetForTests();
        // Sends the quit the first time the job reports a file as overwritten. The trigger is
        // created anew in each turn, so both the single file and the folder meet it.
        const StepTrigger quit(RemovalStep::Step::Overwritten, 1, [] { QuitSignal::receiveForTests(); });
        const CleanResultPtr result = shred({chosen});
        EXPECT_EQ(StepTrigger::reached(), 1);
        EXPECT_FALSE(existsNoFollow(file));
        // The file counts; an emptied folder is not begun after the quit.
        EXPECT_EQ(result->fileCount(), 1);
        // The single file leaves nothing to report. The folder is reported although it is empty by
        // then, because removing it would be new work after the quit.
        EXPECT_EQ(result->cannotRemovePaths(), folder ? QStringList{chosen} : QStringList{});
        const std::optional<QList<ShredderQuitRecord::Item>> record = ShredderQuitRecord::take();
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(*record, (QList<ShredderQuitRecord::Item>{{chosen, !folder, 1}}));
    }
    QuitSignal::forgetForTests();
}

// A job asked for once a quit signal came touches nothing and says so;
// without a quit no record is written.
TEST_F(ShredderFilesTest, AJobAfterAQuitSignalTouchesNothing)
{
    TestFiles::write(home("a.txt"), "aaa");
    TestFiles::write(home("Folder/b.txt"), "bbb");
    const CleanResultPtr done = shred({home("a.txt")});
    EXPECT_FALSE(existsNoFollow(home("a.txt")));
    // A job that ran to its end without a quit leaves no record.
    EXPECT_FALSE(ShredderQuitRecord::take().has_value());

    TestFiles::write(home("a.txt"), "aaa");
    // Drops the first job's writes, so the check for no writes covers only the job after the
    // signal.
    m_access.writes.clear();
    QuitSignal::receiveForTests();
    const CleanResultPtr result = shred({home("a.txt"), home("Folder")});
    EXPECT_TRUE(m_access.writes.isEmpty());
    EXPECT_EQ(TestFiles::read(home("a.txt")), "aaa");
    EXPECT_EQ(TestFiles::read(home("Folder/b.txt")), "bbb");
    EXPECT_EQ(result->fileCount(), 0);
    for (const QString &path : {home("a.txt"), home("Folder")})
        EXPECT_EQ(result->cannotRemoveReason(path), ShredderFiles::reasonText(ShredderFiles::Reason::Stopped));
    const std::optional<QList<ShredderQuitRecord::Item>> record = ShredderQuitRecord::take();
    ASSERT_TRUE(record.has_value());
    // An empty record differs from none: it says that a quit cut the job short before anything was
    // destroyed.
    EXPECT_TRUE(record->isEmpty());
    EXPECT_TRUE(QuitSignal::workCutShort());
    QuitSignal::forgetForTests();
}

TEST_F(ShredderFilesTest, HardLinkedFileIsLeftAndReported)
{
    TestFiles::write(home("Folder/linked"), "shared bytes");
    ASSERT_EQ(::link(QFile::encodeName(home("Folder/linked")).constData(), QFile::encodeName(home("other-name")).constData()), 0);
    const CleanResultPtr result = shred({home("Folder")});
    // The exact order matters here: the item that stayed comes before the folder kept because of
    // it.
    EXPECT_EQ(result->cannotRemovePaths(), (QStringList{home("Folder/linked"), home("Folder")}));
    EXPECT_EQ(result->cannotRemoveReason(home("Folder/linked")), ShredderFiles::reasonText(ShredderFiles::Reason::OtherName));
    EXPECT_EQ(result->cannotRemoveReason(home("Folder")), ShredderFiles::reasonText(ShredderFiles::Reason::ContentsStayed));
    EXPECT_EQ(TestFiles::read(home("other-name")), "shared bytes");
    // The second name has to be noticed before the first write, since both names share the same
    // bytes.
    EXPECT_TRUE(m_access.writes.isEmpty());
}

// Every folder between the chosen one and what stayed stays too, and each says why.
TEST_F(ShredderFilesTest, FoldersKeptAroundAnItemThatStayedAreReported)
{
    TestFiles::write(home("Folder/Sub/Deeper/linked"), "shared bytes");
    TestFiles::write(home("Folder/Sub/gone.txt"), "gone");
    TestFiles::write(home("Folder/Other/gone.txt"), "gone");
    ASSERT_EQ(
        ::link(QFile::encodeName(home("Folder/Sub/Deeper/linked")).constData(), QFile::encodeName(home("other-name")).constData()), 0);
    const CleanResultPtr result = shred({home("Folder")});

    // Sorted on both sides, so only the set of reported paths is checked and not the order.
    QStringList stayed = result->cannotRemovePaths();
    stayed.sort();
    EXPECT_EQ(stayed, (QStringList{home("Folder"), home("Folder/Sub"), home("Folder/Sub/Deeper"), home("Folder/Sub/Deeper/linked")}));
    const QString contents = ShredderFiles::reasonText(ShredderFiles::Reason::ContentsStayed);
    for (const QString &folder : {home("Folder"), home("Folder/Sub"), home("Folder/Sub/Deeper")})
        EXPECT_EQ(result->cannotRemoveReason(folder), contents) << folder.toStdString();
    EXPECT_EQ(result->cannotRemoveReason(home("Folder/Sub/Deeper/linked")), ShredderFiles::reasonText(ShredderFiles::Reason::OtherName));
    EXPECT_FALSE(existsNoFollow(home("Folder/Sub/gone.txt")));
    // The folder the job emptied does not stay behind.
    EXPECT_FALSE(existsNoFollow(home("Folder/Other")));
    EXPECT_EQ(TestFiles::read(home("other-name")), "shared bytes");
}

// A folder that keeps one item loses the folders the job emptied, however
// deep, hidden ones too; only what stayed and the chosen folder are named.
TEST_F(ShredderFilesTest, FoldersTheJobEmptiedGoWhenSomethingElseStays)
{
    TestFiles::write(home("ShredMe/big/a.bin"), QByteArray(3000, 'a'));
    TestFiles::write(home("ShredMe/sub/.git/HEAD"), "ref");
    // This folder held nothing from the start, so it must go just like the ones the job empties.
    QDir().mkpath(home("ShredMe/sub/.git/objects/empty"));
    TestFiles::write(home("ShredMe/keep"), "shared bytes");
    ASSERT_EQ(::link(QFile::encodeName(home("ShredMe/keep")).constData(), QFile::encodeName(home("other-name")).constData()), 0);
    const CleanResultPtr result = shred({home("ShredMe")});

    EXPECT_EQ(result->cannotRemovePaths(), (QStringList{home("ShredMe/keep"), home("ShredMe")}));
    for (const char *gone : {"ShredMe/big", "ShredMe/sub/.git/objects", "ShredMe/sub/.git", "ShredMe/sub"})
        EXPECT_FALSE(existsNoFollow(home(gone))) << gone;
    // Only a.bin and HEAD count. Removed inner folders add nothing, and the chosen folder stays
    // because of "keep".
    EXPECT_EQ(result->fileCount(), 2);
}

// A Stop leaves part of a tree: no folder stays empty, and every folder that
// stays is named with why (or lies in one the job never reached, named).
TEST_F(ShredderFilesTest, AStoppedFolderLeavesNoEmptiedFolderUnnamed)
{
    for (const char *file : {"Tree/a/one", "Tree/b/.git/HEAD", "Tree/c/d/two", "Tree/f/three"})
        TestFiles::write(home(file), "bytes");
    QDir().mkpath(home("Tree/e"));
    // The second file's second pass finds the Stop: that file goes all the same.
    m_access.stepAfter = 3;
    m_access.afterWrites = [] { ShredderFiles::shareShredder()->setStop(true); };
    const CleanResultPtr result = shred({home("Tree")});
    // Reset before the checks, because the flag lives in the shared engine.
    engine().setStop(false);

    // Each small file takes one write per pass: writes 1 and 2 finish the first file, and write 3
    // is the second file's first pass, where the Stop comes. That file is still removed, which
    // makes two.
    EXPECT_EQ(result->fileCount(), 2);
    EXPECT_EQ(result->cannotRemoveReason(home("Tree")), ShredderFiles::reasonText(ShredderFiles::Reason::Stopped));
    QStringList stayed;
    for (const char *folder : {"Tree/a", "Tree/b", "Tree/b/.git", "Tree/c", "Tree/c/d", "Tree/e", "Tree/f"}) {
        const QString path = home(folder);
        if (!existsNoFollow(path))
            continue;
        stayed << path;
        // Tree/e was empty from the start, so it may not be among the folders that stay.
        EXPECT_FALSE(QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) << folder;
        // Named itself, or inside a folder the job never reached, named instead.
        const QString parent = path.section('/', 0, -2);
        // The parent's reason counts only below the top level. The tree itself has a reason, so
        // accepting it would let every direct subfolder pass without being named.
        EXPECT_TRUE(
            !result->cannotRemoveReason(path).isEmpty() || (parent != home("Tree") && !result->cannotRemoveReason(parent).isEmpty()))
            << folder;
    }
    // The two files' folders went with them; the other two of the tree's
    // four (with a folder inside, or not) wait for the next job.
    EXPECT_GE(stayed.size(), 2);
    // If the files in a and f remain, two folders stay; if those in b and c remain, their inner
    // folders stay as well, which makes four.
    EXPECT_LE(stayed.size(), 4);
}

// A chosen folder's row shows what it holds, never the size of its own entry.
TEST_F(ShredderFilesTest, ChosenFoldersAreMeasuredByTheirContents)
{
    TestFiles::write(home("Folder/a"), QByteArray(3000, 'a'));
    TestFiles::write(home("Folder/Sub/b"), QByteArray(12000, 'b'));
    TestFiles::write(home("Folder/Sub/empty"), "");
    // The target does not exist, and the link adds nothing to the folder's size.
    ASSERT_EQ(::symlink("/nowhere", QFile::encodeName(home("Folder/link")).constData()), 0);
    QDir().mkpath(home("Empty"));
    TestFiles::write(home("file.txt"), "12345");
    engine().creatCleanData({home("Folder"), home("Empty"), home("file.txt")});

    const QList<CleanDataPtr> rows = engine().cleanDatas();
    ASSERT_EQ(rows.size(), 3);
    // Not known before the worker measures it.
    EXPECT_EQ(rows[0]->size(), 0);
    EXPECT_EQ(rows[2]->size(), 5);
    const QHash<QString, qint64> sizes = engine().chosenFolderSizes();
    // 3000 and 12000 bytes plus 1000 for the empty file give 16000, the same rule as in a shred.
    // The chosen plain file is not in the map, since its size is already in its row.
    EXPECT_EQ(sizes, (QHash<QString, qint64>{{home("Folder"), 3000 + 12000 + 1000}, {home("Empty"), 0}}));
}

TEST_F(ShredderFilesTest, VanishedPathIsSkipped)
{
    const CleanResultPtr result = shred({home("missing")});
    // A missing path is neither a success nor a failure: it is not counted and not reported, but
    // its notice still comes and its row still finishes.
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    EXPECT_EQ(m_finished, QStringList{home("missing")});
    EXPECT_TRUE(engine().cleanDatas().first()->finish());
}

} // namespace

// A folder of the chosen tree becomes a link while the shredder works on it,
// inside the home and outside it: the files behind the link keep their bytes.
TEST_F(ShredderFilesTest, AFolderSwappedForALinkMidJobLeadsNowhere)
{
    QTemporaryDir inside(home("shred-XXXXXX"));
    QTemporaryDir outside(TestEnvironment::root() + "/outside-XXXXXX"); // not below the home
    ASSERT_TRUE(inside.isValid() && outside.isValid());
    for (const QString &root : {inside.path(), outside.path()}) {
        // The victim folder repeats the names found under tree/sub, so a lookup by path after the
        // swap would find a real file to destroy.
        TestFiles::write(root + "/tree/sub/first.txt", "mine");
        TestFiles::write(root + "/tree/sub/deep/second.txt", "mine too");
        TestFiles::write(root + "/victim/first.txt", "precious");
        TestFiles::write(root + "/victim/deep/second.txt", "precious");
        // The swap is tied to the first write, so the log of the previous root has to be cleared
        // or it would not fire again.
        m_access.writes.clear();
        m_access.stepAfter = 1;
        m_access.afterWrites = [root] {
            // Both files of the tree lie under sub, so the first write is to one of them. At that
            // moment sub moves to "parked" and a link to the victim folder takes its name.
            ASSERT_EQ(::rename(QFile::encodeName(root + "/tree/sub").constData(), QFile::encodeName(root + "/parked").constData()), 0);
            ASSERT_TRUE(QFile::link(root + "/victim", root + "/tree/sub"));
        };
        const CleanResultPtr result = shred({root + "/tree"});
        EXPECT_EQ(TestFiles::read(root + "/victim/first.txt"), "precious") << root.toStdString();
        EXPECT_EQ(TestFiles::read(root + "/victim/deep/second.txt"), "precious") << root.toStdString();
        // The job must also admit that it could not finish the tree as it was chosen.
        EXPECT_FALSE(result->cannotRemovePaths().isEmpty());
    }
}
