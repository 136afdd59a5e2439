/*
 * Runs the duplicate clean while a swapper keeps exchanging names in the same folder, once for
 * each way of removing. Each round writes fresh files, remembers two of them by inode, checks one
 * copy of a pair and cleans it. What the disk then holds decides what happened, and the engine's
 * result, outcomes and clean data must all agree with it.
 */
#include <QDir>
#include <gtest/gtest.h>

#include "DuplicateTestTree.h"
#include "duplicates/DuplicateFile.h"
#include "platform/FileRemover.h"
#include "platform/UserDefaults.h"
#include "support/NameSwapper.h"
#include "support/TestFiles.h"

namespace {

struct SwapCase
{
    const char *name;
    // Stored as REMOVE_IMMEDIATE2 by the test; when false, the trash is inspected as well.
    bool immediate;
};

class DuplicateSwapTest : public DuplicateTestTree, public ::testing::WithParamInterface<SwapCase>
{
};

} // namespace

// While the clean runs, another program keeps exchanging the checked copy's
// name with a file the scan never listed. Whatever the instant, only the
// checked copy may go, and the clean counts exactly what went.
TEST_P(DuplicateSwapTest, AFileSwappedInIsNeverTakenAndTheCountsAreWhatWent)
{
    UserDefaults::standard().setBool("REMOVE_IMMEDIATE2", GetParam().immediate);
    const QString folder = path("work");
    const QString trash = FileRemover::trashPath();
    const QByteArray unique = pattern(1000, 7);
    int removed = 0;
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        write("work/copy.bin", 1000, 1);
        write("work/keeper.bin", 1000, 1);
        write("work/unique.bin", unique);
        // Read before the swapper starts: from then on a name no longer tells which file it holds,
        // while an inode stays with its file.
        const ino_t copyInode = NameSwapper::inodeOf(path("work/copy.bin"));
        const ino_t uniqueInode = NameSwapper::inodeOf(path("work/unique.bin"));
        DuplicateFile engine;
        const FileArrayPtr pair = group({"work/copy.bin", "work/keeper.bin"}, 1000);
        pair->objectAtIndex(0)->setIsCheck(true);
        engine.setData({pair});
        engine.createCleanData();

        // Declared outside the block so that it outlives the swapper, which is destroyed before
        // the folder is examined.
        CleanResultPtr result;
        {
            const NameSwapper swapper(path("work/copy.bin"), path("work/unique.bin"));
            result = engine.clear();
        }

        const QString uniqueName = NameSwapper::nameOf(folder, uniqueInode);
        ASSERT_FALSE(uniqueName.isEmpty()) << "the file never listed was taken";
        ASSERT_EQ(TestFiles::read(folder + "/" + uniqueName), unique);
        const bool copyGone = NameSwapper::nameOf(folder, copyInode).isEmpty();
        // copyGone comes from the disk, not from the engine: a missing copy must count as 1 file
        // of 1000 bytes, a kept one as 0 and 0. The unlisted file is 1000 bytes too, so size alone
        // could not tell which of them went.
        ASSERT_EQ(result->fileCount(), copyGone ? 1 : 0);
        ASSERT_EQ(result->totleSize(), copyGone ? 1000 : 0);
        const QList<DuplicateFile::Outcome> outcomes = engine.lastOutcomes();
        ASSERT_EQ(outcomes.size(), 1);
        ASSERT_EQ(outcomes.first().state == DuplicateFile::Outcome::Removed, copyGone) << outcomes.first().reason.toStdString();
        ASSERT_EQ(engine.duplicateCleanData().first()->failed(), !copyGone);
        ASSERT_TRUE(engine.duplicateCleanData().first()->finish());
        // Nothing is left under a private name.
        ASSERT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), copyGone ? 2 : 3);
        if (!GetParam().immediate) {
            ASSERT_TRUE(NameSwapper::nameOf(trash, uniqueInode).isEmpty());
            ASSERT_EQ(NameSwapper::nameOf(trash, copyInode).isEmpty(), !copyGone);
        }
        removed += copyGone ? 1 : 0;
        // Clearing both folders keeps this round's files out of the next round's entry count and
        // trash look-up.
        QDir(folder).removeRecursively();
        QDir(trash).removeRecursively();
    }
    // Not a count to reach: only a sign the rounds did not all refuse.
    EXPECT_GT(removed, 0);
}

INSTANTIATE_TEST_SUITE_P(Cleans, DuplicateSwapTest, ::testing::Values(SwapCase{"Immediate", true}, SwapCase{"Trash", false}),
    [](const ::testing::TestParamInfo<SwapCase> &info) { return std::string(info.param.name); });
