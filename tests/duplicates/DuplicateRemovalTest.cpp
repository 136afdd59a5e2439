/*
 * Removes real files through a DuplicateFile engine and then compares the disk, the remaining
 * groups, the clean lines, the totals and the outcome of each copy. A test usually makes groups
 * whose check marks pick the copies, hands them over with setData and calls clean, which builds
 * the lines first and then works through them. Between the engine and the disk stands a remover
 * that notes the calls in order, can refuse a path and can run a hook in the middle of a removal.
 * A parameterised test changes a checked copy after its group was handed over and expects it to
 * stay.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "DuplicateTestTree.h"
#include "browser/BrowserTestSupport.h"
#include "duplicates/DuplicateFile.h"
#include "platform/FileRemover.h"
#include "platform/UserDefaults.h"
#include "support/ChangeSinceScan.h"
#include "support/ScopedMount.h"

namespace {

// Removes for real, records how, and refuses the paths it is told to.
class RecordingRemover : public FileRemover
{
public:
    bool removeItem(const QString &path) override
    {
        // Noted before the refusal is looked up, so a refused path is in the list of calls too,
        // and the hook runs while the file is still in place.
        note(QStringLiteral("remove ") + path);
        return !refused.contains(path) && FileRemover::removeItem(path);
    }
    bool moveToTrash(const QString &path, QString *trashedPath) override
    {
        note(QStringLiteral("trash ") + path);
        return !refused.contains(path) && FileRemover::moveToTrash(path, trashedPath);
    }
    QStringList calls;
    // Full paths, compared as whole strings. A refused path answers false without the disk being
    // touched.
    QStringList refused;
    // Runs inside the engine's clear, on the thread that removes, so a test can act at an exact
    // point of a removal.
    std::function<void()> onCall;

private:
    void note(const QString &call)
    {
        // Appended before the hook runs, so calls.size() seen from the hook already counts the
        // current call.
        calls << call;
        if (onCall)
            onCall();
    }
};

class DuplicateRemovalTest : public DuplicateTestTree
{
protected:
    void SetUp() override
    {
        DuplicateTestTree::SetUp();
        // The remover is installed for the whole process by address, so it has to stay alive as
        // long as something may remove through it. Here it lives as long as the test.
        FileRemover::setInstance(&m_remover);
    }
    // A group of real files, `checked` giving each copy's mark.
    FileArrayPtr files(const QString &prefix, const QList<bool> &checked, qint64 size = 1000)
    {
        QStringList names;
        for (qsizetype i = 0; i < checked.size(); ++i) {
            names << QStringLiteral("%1%2.bin").arg(prefix).arg(i);
            // Size and pattern are the same for each copy, so the files of one call are true
            // duplicates. Their names count from zero: the prefix "a" with three marks gives
            // a0.bin, a1.bin and a2.bin.
            write(names.last(), size, 1);
        }
        // The group is made from files that already exist. The marks come afterwards, by index, so
        // the order of `checked` is the order of the copies.
        const FileArrayPtr made = group(names, size);
        for (qsizetype i = 0; i < checked.size(); ++i)
            made->objectAtIndex(i)->setIsCheck(checked.at(i));
        return made;
    }
    bool exists(const QString &relative) const { return QFileInfo::exists(path(relative)); }
    CleanResultPtr clean()
    {
        // The lines have to exist before clear runs, because clear reports on them, setting each
        // line's finished and failed state. Marks must therefore be set before this helper is
        // called.
        m_engine.createCleanData();
        return m_engine.clear();
    }
    static bool allFinished(const CleanDataList &lines)
    {
        // Also true for an empty list, so a test that depends on there being lines has to check
        // their number itself.
        return std::all_of(lines.cbegin(), lines.cend(), [](const CleanDataPtr &line) { return line->finish(); });
    }

    // Declared before the engine and so destroyed after it: the engine never outlives the remover
    // it works through.
    RecordingRemover m_remover;
    DuplicateFile m_engine;
};

} // namespace

TEST_F(DuplicateRemovalTest, TotalsCountCopiesAndCheckedCopies)
{
    // All copies: 3 x 1000 + 3 x 500 = 4500 bytes in 6 files. Checked ones: 1 x 1000 + 2 x 500 =
    // 2000 bytes in 3 files.
    m_engine.setData({files("a", {true, false, false}, 1000), files("b", {true, true, false}, 500)});
    EXPECT_EQ(m_engine.allFileSizeWithoutCheck(), 4500);
    EXPECT_EQ(m_engine.allCountWithoutCheck(), 6);
    EXPECT_EQ(m_engine.allFileSizeWithCheck(), 2000);
    EXPECT_EQ(m_engine.allFileCountWithCheck(), 3);
    QStringList checked;
    // cleanData answers straight from the marks, without createCleanData before it, in the order
    // of groups and then of copies.
    for (const DupFileInfoPtr &copy : m_engine.cleanData())
        checked << QFileInfo(copy->path()).fileName();
    EXPECT_EQ(checked, (QStringList{"a0.bin", "b0.bin", "b1.bin"}));
    m_engine.createEmptyData();
    EXPECT_EQ(m_engine.allCountWithoutCheck(), 0);
}

TEST_F(DuplicateRemovalTest, CleanLinesFollowTheGroupsAndTheFirstNamesTheModule)
{
    // These folders need not exist on disk, since the test builds lines and never calls clear.
    const FileArrayPtr folders = group({"F1", "F2"}, 90000);
    folders->setKind(FileArray::Folder);
    folders->objectAtIndex(1)->setIsCheck(true);
    const FileArrayPtr pair = files("p", {false, true});
    m_engine.setData({folders, pair});
    m_engine.createCleanData();
    const CleanDataList lines = m_engine.duplicateCleanData();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0)->path(), path("F2"));
    EXPECT_EQ(lines.at(0)->size(), 90000);
    EXPECT_EQ(lines.at(0)->moduleName(), "Duplicates");
    EXPECT_EQ(lines.at(0)->moduleIcon(), "leftbutton-duplicate-normal");
    // The line carries the very copy object of the group, not an equal one, so a state set on the
    // copy can be read through its line.
    EXPECT_EQ(lines.at(0)->obj().value<DupFileInfoPtr>(), folders->objectAtIndex(1));
    EXPECT_EQ(lines.at(1)->path(), path("p1.bin"));
    EXPECT_TRUE(lines.at(1)->moduleName().isEmpty());
    EXPECT_TRUE(lines.at(1)->moduleIcon().isEmpty());
}

TEST_F(DuplicateRemovalTest, NothingCheckedRemovesNothing)
{
    const FileArrayList before{files("a", {false, false})};
    m_engine.setData(before);
    const CleanResultPtr result = clean();
    EXPECT_TRUE(m_engine.duplicateCleanData().isEmpty());
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->totleSize(), 0);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    // A group nobody checked stays in the result with both copies. Cleaning must drop a group for
    // what was removed from it and not merely because it was visited.
    EXPECT_EQ(m_engine.data(), before);
    EXPECT_TRUE(m_remover.calls.isEmpty());
}

TEST_F(DuplicateRemovalTest, RemovedCopiesLeaveTheirGroups)
{
    // The pair falls to one copy and is no duplicate any more, so its group goes. The triple keeps
    // two and stays, without the removed copy. The total is 1000 + 2000 = 3000.
    const FileArrayPtr pair = files("pair", {false, true}, 1000);
    const FileArrayPtr triple = files("triple", {false, true, false}, 2000);
    m_engine.setData({pair, triple});
    const CleanResultPtr result = clean();

    EXPECT_EQ(result->fileCount(), 2);
    EXPECT_EQ(result->totleSize(), 3000);
    EXPECT_FALSE(exists("pair1.bin"));
    EXPECT_FALSE(exists("triple1.bin"));
    EXPECT_TRUE(exists("pair0.bin"));
    EXPECT_EQ(describe(m_engine.data()), (QList<QStringList>{{"triple0.bin", "triple2.bin"}}));
    EXPECT_EQ(triple->checkCount(), 0);
    EXPECT_TRUE(allFinished(m_engine.duplicateCleanData()));
}

TEST_F(DuplicateRemovalTest, TrashUnlessImmediate)
{
    m_engine.setData({files("t", {true, false})});
    clean();
    EXPECT_EQ(m_remover.calls, QStringList{"trash " + path("t0.bin")});
    EXPECT_TRUE(QFileInfo::exists(FileRemover::trashPath() + "/t0.bin"));

    // Emptied so that the second comparison sees the calls of the second clean alone.
    m_remover.calls.clear();
    // Set on the same engine between two cleans: the setting is read when a clean runs and not
    // once when the engine is made.
    UserDefaults::standard().setBool("REMOVE_IMMEDIATE2", true);
    m_engine.setData({files("i", {true, false})});
    const CleanResultPtr result = clean();
    EXPECT_EQ(m_remover.calls, QStringList{"remove " + path("i0.bin")});
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(FileRemover::trashPath() + "/i0.bin"));
}

// A Trash on a disk that keeps no user attributes: the copy moves all the
// same and its outcome names what was not kept; a copy that carried
// nothing says nothing.
TEST_F(DuplicateRemovalTest, AMoveThatDropsAttributesSaysSoInItsOutcome)
{
    // Mounted over the Trash folder, which puts the Trash on another file system than the copies.
    // A plain rename cannot cross that border, so the move has to copy the data and can lose
    // attributes on the way.
    const ScopedMount trash(ScopedMount::Kind::Ramfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    // The third copy stays unchecked, so the rule that keeps the last copy plays no part here.
    const QStringList names{"x0.bin", "x1.bin", "x2.bin"};
    for (const QString &name : names)
        write(name, 900, 1);
    // The length 4 counts the bytes of "blue" without the closing null, and the flags 0 create or
    // replace the attribute. It is set before the group is made, so it is no change after the
    // scan.
    ASSERT_EQ(::setxattr(QFile::encodeName(path("x0.bin")).constData(), "user.tag", "blue", 4, 0), 0);
    const FileArrayPtr made = group(names, 900);
    made->objectAtIndex(0)->setIsCheck(true);
    made->objectAtIndex(1)->setIsCheck(true);
    m_engine.setData({made});
    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 2);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    QHash<QString, QString> notes;
    for (const DuplicateFile::Outcome &outcome : m_engine.lastOutcomes()) {
        // A lost attribute does not make the removal fail. The state stays Removed, and a reason
        // that is not empty is only a remark on it.
        EXPECT_EQ(outcome.state, DuplicateFile::Outcome::Removed);
        notes.insert(outcome.copy->path(), outcome.reason);
    }
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes.value(path("x0.bin")).startsWith("the other disk did not keep user.tag"))
        << notes.value(path("x0.bin")).toStdString();
    EXPECT_TRUE(notes.value(path("x1.bin")).isEmpty());
    EXPECT_FALSE(exists("x0.bin"));
    EXPECT_TRUE(QFileInfo::exists(FileRemover::trashPath() + "/x0.bin"));
}

TEST_F(DuplicateRemovalTest, ACopyThatStaysIsReportedAndLeavesItsGroup)
{
    const FileArrayPtr triple = files("s", {true, true, false}, 700);
    // The refusal comes from the remover, after the engine has decided to remove the copy. This is
    // a failure of the disk's side, unlike a copy the engine leaves alone by its own checks.
    m_remover.refused << path("s0.bin");
    m_engine.setData({triple});
    const CleanResultPtr result = clean();

    EXPECT_EQ(result->cannotRemovePaths(), QStringList{path("s0.bin")});
    EXPECT_EQ(result->fileCount(), 1);
    // Only s1.bin counts, with its 700 bytes. The copy that stayed adds to neither the number nor
    // the size.
    EXPECT_EQ(result->totleSize(), 700);
    EXPECT_TRUE(exists("s0.bin"));
    // On disk s0.bin and s2.bin both remain, but the failed copy leaves the group as well, which
    // takes the group below two copies.
    EXPECT_TRUE(m_engine.data().isEmpty()); // one copy left
    const CleanDataList lines = m_engine.duplicateCleanData();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0)->failed());
    EXPECT_FALSE(lines.at(1)->failed());
    EXPECT_TRUE(lines.at(0)->obj().value<DupFileInfoPtr>()->cannotRemoved());
}

TEST_F(DuplicateRemovalTest, StopTakesEffectBetweenGroups)
{
    FileArrayList groups;
    for (int g = 0; g < 5; ++g)
        groups << files(QStringLiteral("g%1-").arg(g), {false, true, true});
    m_engine.setData(groups);
    m_remover.onCall = [this] {
        // The first group takes calls 1 and 2, so call 3 falls in the middle of the work. The hook
        // stays set for the second clean below, where the list has already grown past 3 and the
        // condition cannot hold again.
        if (m_remover.calls.size() == 3) // the first copy of the second group
            m_engine.stopClear();
    };
    const CleanResultPtr result = clean();

    // The group in which the stop arrives is still completed: 2 groups x 2 checked copies = 4
    // files. The other 3 groups keep their copies and their marks, ready for another clean.
    EXPECT_EQ(result->fileCount(), 4);
    EXPECT_EQ(m_engine.data().size(), 3);
    for (int g = 2; g < 5; ++g) {
        EXPECT_EQ(groups.at(g)->count(), 3);
        EXPECT_EQ(groups.at(g)->checkCount(), 2);
        EXPECT_TRUE(exists(QStringLiteral("g%1-1.bin").arg(g)));
    }
    EXPECT_EQ(m_engine.duplicateCleanData().size(), 10);
    // All 10 lines count as finished, including the 6 whose copies were never tried, so nobody
    // waits for a line after a stop.
    EXPECT_TRUE(allFinished(m_engine.duplicateCleanData()));

    // The next clean starts without the stop.
    EXPECT_EQ(clean()->fileCount(), 6);
}

// Copies go in list order until one is left, so of three checked ones the first two are removed
// and the third is kept.
TEST_F(DuplicateRemovalTest, TheLastCopyOfAGroupStays)
{
    // Checked in full by hand: the last copy stays and counts for nothing.
    const FileArrayPtr full = files("full", {true, true, true}, 100);
    // The unchecked twin went meanwhile: the checked copy is the last one.
    const FileArrayPtr orphan = files("orphan", {false, true}, 100);
    // Deleted around the remover and without telling the engine. The group still lists two copies,
    // so only a look at the disk shows that orphan1.bin is the last one.
    ASSERT_TRUE(QFile::remove(path("orphan0.bin")));
    m_engine.setData({full, orphan});
    const CleanResultPtr result = clean();

    EXPECT_FALSE(exists("full0.bin"));
    EXPECT_FALSE(exists("full1.bin"));
    EXPECT_TRUE(exists("full2.bin"));
    EXPECT_TRUE(exists("orphan1.bin"));
    EXPECT_EQ(result->fileCount(), 2);
    EXPECT_EQ(result->totleSize(), 200);
    // A kept copy is no failed removal: it is missing from this list although its line is marked
    // failed below.
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    const CleanDataList lines = m_engine.duplicateCleanData();
    ASSERT_EQ(lines.size(), 4);
    // Three lines come from the first group and one from the second. The last line of each group
    // belongs to its kept copy.
    EXPECT_EQ((QList<bool>{lines.at(0)->failed(), lines.at(1)->failed(), lines.at(2)->failed(), lines.at(3)->failed()}),
        (QList<bool>{false, false, true, true}));
    EXPECT_TRUE(allFinished(lines));
    EXPECT_FALSE(m_remover.calls.contains("trash " + path("full2.bin")));
    EXPECT_FALSE(m_remover.calls.contains("trash " + path("orphan1.bin")));
    EXPECT_TRUE(m_engine.data().isEmpty());
}

TEST_F(DuplicateRemovalTest, IgnoringACopy)
{
    const FileArrayPtr pair = files("p", {false, false});
    const FileArrayPtr triple = files("t", {false, false, false});
    m_engine.setData({pair, triple});
    // The answer tells whether the group left the engine's result. Three copies minus one still
    // make a group, so it is false; the pair falls to one copy and gives true. The group object
    // passed in is changed itself, and the file stays on disk.
    EXPECT_FALSE(m_engine.ignoreData(triple->objectAtIndex(0), triple));
    EXPECT_EQ(describe({triple}), (QList<QStringList>{{"t1.bin", "t2.bin"}}));
    EXPECT_TRUE(m_engine.ignoreData(pair->objectAtIndex(1), pair));
    EXPECT_EQ(m_engine.data(), FileArrayList{triple});
    EXPECT_TRUE(exists("p1.bin"));
}

namespace {

// One way a file can change between scan and removal. The name ends up in the test's name, so it
// has to stay unique once spaces and commas are replaced, and the reason must match the engine's
// text exactly.
struct DuplicateRemovalChange
{
    const char *name;
    std::function<void(const QString &path)> apply;
    const char *reason;
};

// The parameter is an index into duplicateRemovalChanges().
class DuplicateChangedCopyTest : public DuplicateRemovalTest, public ::testing::WithParamInterface<int>
{
};

// Sets access and modification time alike, on a link itself and not on its target. A failed
// assertion leaves only this function and the caller goes on, as with any ASSERT in a helper.
void duplicateRemovalSetTime(const QString &path, qint64 seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

const QList<DuplicateRemovalChange> &duplicateRemovalChanges()
{
    static const QList<DuplicateRemovalChange> table{
        {"edited",
            [](const QString &path) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::Append));
                // Makes the file grow from 1000 to 1024 bytes. The text reaches the disk when the
                // QFile goes out of scope, before the clean starts.
                file.write("the user's new paragraph");
            },
            "it was changed after the scan"},
        {"rewritten in place, same size",
            [](const QString &path) {
                QFile file(path);
                // ReadWrite does not truncate, so the three bytes overwrite the start and the size
                // stays 1000. Size alone cannot reveal this change.
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                file.write("NEW");
                file.close();
                // Comes after close, because a later flush of the buffer would set the
                // modification time anew.
                duplicateRemovalSetTime(path, 1'000'000'000);
            },
            "it was changed after the scan"},
        {"rewritten in the same second, same size", [](const QString &path) { ChangeSinceScan::rewriteInTheSameSecond(path); },
            "it was changed after the scan"},
        {"replaced by another file",
            [](const QString &path) {
                // Same size, written beside it and renamed over it: a new inode.
                QFile file(path + ".new");
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // The size has to equal the one the test passes to files(). The old file exists
                // until the rename, so the new one cannot have been given the same inode number,
                // which could happen if the old one were deleted first.
                file.write(QByteArray(1000, 'z'));
                file.close();
                ASSERT_EQ(::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()), 0);
            },
            "it was replaced by another file"},
        {"replaced by a folder",
            [](const QString &path) {
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QDir().mkpath(path));
                // With a file inside, a removal that took the folder in place of the old file
                // would destroy something that was never compared.
                QFile file(path + "/keep.txt");
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("keep me");
            },
            "a file was replaced by a folder"},
        {"replaced by a link",
            [](const QString &path) {
                ASSERT_TRUE(QFile::remove(path));
                // Points to the unchecked twin in the same folder. Whoever follows the link finds
                // a plain file of the right size and content, so the change shows only when the
                // link itself is examined.
                ASSERT_TRUE(QFile::link(path.section('/', 0, -2) + "/c1.bin", path));
            },
            "a file was replaced by a link"},
    };
    return table;
}

} // namespace

// Between the scan and REMOVE the checked copy changes: it stays as it now
// is, its line fails, the log says why and nothing counts as removed.
TEST_P(DuplicateChangedCopyTest, ACopyChangedSinceTheScanStays)
{
    const DuplicateRemovalChange &change = duplicateRemovalChanges().at(GetParam());
    SCOPED_TRACE(change.name);
    BrowserTestSupport::ConsoleCapture log;
    const FileArrayPtr pair = files("c", {true, false}, 1000);
    m_engine.setData({pair});
    // Has to come after the group was made and handed over; done earlier, the changed file would
    // itself be what the group describes.
    change.apply(path("c0.bin"));
    const QFileInfo before(path("c0.bin"));

    const CleanResultPtr result = clean();
    // The copy is turned down before the remover is asked at all, neither for the Trash nor for a
    // final removal.
    EXPECT_TRUE(m_remover.calls.isEmpty()) << m_remover.calls.join(", ").toStdString();
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->totleSize(), 0);
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{path("c0.bin")});
    const QFileInfo after(path("c0.bin"));
    // exists() follows a link and would be false for one without a target, so the link itself
    // counts as still there.
    EXPECT_TRUE(after.exists() || after.isSymLink());
    EXPECT_EQ(after.isDir(), before.isDir());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    EXPECT_TRUE(exists("c1.bin"));
    const CleanDataList lines = m_engine.duplicateCleanData();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first()->failed());
    const QList<DuplicateFile::Outcome> outcomes = m_engine.lastOutcomes();
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.first().state, DuplicateFile::Outcome::Failed);
    EXPECT_EQ(outcomes.first().reason, QString::fromLatin1(change.reason));
    // Exactly one line, so the failure is neither swallowed nor logged twice.
    EXPECT_EQ(log.count(path("c0.bin") + ": " + change.reason), 1) << log.lines().join("\n").toStdString();
}

// The range has to match the six rows of the table: a new row runs only when the end is raised
// too. A test name may hold just letters, digits and underscores, so "rewritten in place, same
// size" becomes "rewritten_in_place_same_size".
INSTANTIATE_TEST_SUITE_P(Changes, DuplicateChangedCopyTest, ::testing::Range(0, 6), [](const ::testing::TestParamInfo<int> &info) {
    QString name = QString::fromLatin1(duplicateRemovalChanges().at(info.param).name);
    name.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','));
    return name.toStdString();
});

// The copy kept by the keep-one rule is reported as kept, never as removed,
// and the count asked before removing is what will go.
TEST_F(DuplicateRemovalTest, TheCopyKeptByTheKeepOneRuleIsReportedAsKept)
{
    const FileArrayPtr full = files("k", {true, true, true}, 300);
    const FileArrayPtr pair = files("q", {false, true}, 200);
    m_engine.setData({full, pair});
    EXPECT_EQ(m_engine.allFileCountWithCheck(), 4);
    // Four copies are checked, but the full group can give up only two of its three: 2 + 1 = 3.
    // The clean then removes 2 x 300 + 200 = 800 bytes.
    EXPECT_EQ(m_engine.removableCountWithCheck(), 3);

    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 3);
    EXPECT_EQ(result->totleSize(), 800);
    EXPECT_TRUE(exists("k2.bin"));
    EXPECT_TRUE(exists("q0.bin"));
    QStringList removed;
    QStringList kept;
    for (const DuplicateFile::Outcome &outcome : m_engine.lastOutcomes()) {
        if (outcome.state == DuplicateFile::Outcome::Removed)
            removed << QFileInfo(outcome.copy->path()).fileName();
        else if (outcome.state == DuplicateFile::Outcome::Kept)
            kept << QFileInfo(outcome.copy->path()).fileName() + ": " + outcome.reason;
    }
    EXPECT_EQ(removed, (QStringList{"k0.bin", "k1.bin", "q1.bin"}));
    EXPECT_EQ(kept, QStringList{"k2.bin: no other copy of it is left"});
    // Outcomes follow the order of groups and copies, so index 2 is k2.bin. Its mark is taken off,
    // so it no longer counts as chosen for removal.
    EXPECT_FALSE(m_engine.lastOutcomes().at(2).copy->isCheck());
}
