#include <QDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "DuplicateTestTree.h"
#include "duplicates/DuplicateFile.h"
#include "platform/FileRemover.h"

namespace {

// Answers every removal as done and leaves the disk alone, so one tree
// serves every round.
class AgreeingRemover : public FileRemover
{
public:
    bool removeItem(const QString &) override { return true; }
    bool moveToTrash(const QString &, QString *) override { return true; }
};

} // namespace

// The page reads the totals whenever it lays itself out, also while a
// removal runs on a worker; the removal changed the groups under the page's
// reads before (a crash in most runs).
TEST_F(DuplicateTestTree, TotalsReadDuringARemovalStayConsistent)
{
    constexpr int kGroups = 1000;
    for (int g = 0; g < kGroups; ++g) {
        for (int c = 0; c < 3; ++c)
            write(QStringLiteral("g%1/c%2.bin").arg(g).arg(c), QByteArray(8, char('a' + c)));
    }
    AgreeingRemover remover;
    FileRemover::setInstance(&remover);
    DuplicateFile engine;
    for (int round = 0; round < 4; ++round) {
        FileArrayList groups;
        for (int g = 0; g < kGroups; ++g) {
            const FileArrayPtr made
                = group({QStringLiteral("g%1/c0.bin").arg(g), QStringLiteral("g%1/c1.bin").arg(g), QStringLiteral("g%1/c2.bin").arg(g)}, 8);
            made->objectAtIndex(1)->setIsCheck(true);
            made->objectAtIndex(2)->setIsCheck(true);
            groups << made;
        }
        engine.setData(groups);
        engine.createCleanData();

        std::atomic<bool> done{false};
        CleanResultPtr result;
        std::thread removal([&] {
            result = engine.clear();
            done.store(true);
        });
        qint64 reads = 0;
        while (!done.load() || reads == 0) {
            // Every group as the page checked it, or the removal's end: never a half.
            const qint64 checked = engine.allFileCountWithCheck();
            EXPECT_TRUE(checked == 2 * kGroups || checked == 0) << checked;
            const qint64 bytes = engine.allFileSizeWithCheck();
            EXPECT_TRUE(bytes == 2 * kGroups * 8 || bytes == 0) << bytes;
            const auto [groupChecked, copies] = engine.checkedAndCount(groups.at(reads % kGroups));
            EXPECT_TRUE((groupChecked == 2 && copies == 3) || (groupChecked == 0 && copies == 1)) << groupChecked << " " << copies;
            ++reads;
        }
        removal.join();
        ASSERT_EQ(result->fileCount(), 2 * kGroups);
        EXPECT_TRUE(engine.data().isEmpty());
        if (HasFailure())
            break;
    }
}
