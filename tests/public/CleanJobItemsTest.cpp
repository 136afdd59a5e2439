/*
 * Checks the records that a scan and a clean fill in: their empty state, the token a line carries,
 * marks set on one thread and read on another, and each row's share of the total size. Lines and
 * rows are held through shared pointers, so the lists, the worker and the test see the same
 * objects. The shares are worked out over a whole list by recomputeDegrees after sizes change.
 */
#include <QVariant>
#include <gtest/gtest.h>
#include <thread>

#include "public/CleanData.h"
#include "public/CleanResult.h"
#include "public/ScanModuleData.h"
#include "public/ScaneOuputObject.h"

namespace {

TEST(CleanJobItems, NewRecordsAreEmpty)
{
    CleanData line;
    EXPECT_TRUE(line.path().isEmpty());
    EXPECT_EQ(line.size(), 0);
    EXPECT_FALSE(line.noShowPath());
    EXPECT_FALSE(line.finish());
    EXPECT_FALSE(line.failed());
    EXPECT_FALSE(line.obj().isValid());
    EXPECT_TRUE(line.cleanPaths().isEmpty());

    CleanResult result;
    EXPECT_TRUE(result.cannotRemovePaths().isEmpty());
    EXPECT_EQ(result.totleSize(), 0);
    EXPECT_EQ(result.fileCount(), 0);
    EXPECT_TRUE(result.removeObjs().isEmpty());

    ScanModuleData row;
    EXPECT_EQ(row.module(), 0);
    EXPECT_FALSE(row.isScaning());
    EXPECT_FALSE(row.selectScan());
    EXPECT_EQ(row.size(), 0);
    EXPECT_EQ(row.degree(), 0.0f);
}

TEST(CleanJobItems, ALineCarriesTheToolsToken)
{
    auto line = CleanData::create();
    auto item = ScaneOuputObject::create();
    line->setObj(QVariant::fromValue(item));
    // The variant gives back the very same object, not an equal copy; the next setObj replaces it
    // with a value of another type.
    EXPECT_EQ(line->obj().value<ScaneOuputObjectPtr>(), item);
    line->setObj(3);
    EXPECT_EQ(line->obj().toInt(), 3);
}

// The engine sets failed, then finish, on its worker; a poller that sees
// finish also sees failed.
TEST(CleanJobItems, AWorkersMarksReachThePoller)
{
    CleanDataList lines;
    for (int i = 0; i < 8; ++i)
        lines.append(CleanData::create());
    std::thread worker([&lines] {
        // The worker goes from the last line down while the poller reads from the first, so passes
        // can meet finished and unfinished lines mixed.
        for (int i = lines.size() - 1; i >= 0; --i) {
            lines[i]->setFailed(i % 3 == 0);
            lines[i]->setFinish(true);
        }
    });
    int finished = 0;
    while (finished < lines.size()) {
        // Each pass counts afresh, since a line finished earlier is met again; the loop ends when
        // a single pass finds all eight.
        finished = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i]->finish()) {
                ++finished;
                EXPECT_EQ(lines[i]->failed(), i % 3 == 0);
            }
        }
        std::this_thread::yield();
    }
    // A std::thread still joinable when destroyed ends the program, so the join comes before it
    // leaves scope.
    worker.join();
}

TEST(CleanJobItems, DegreeIsEachRowsShareOfTheTotal)
{
    // Sizes and degrees run in parallel, one entry per row.
    struct Case
    {
        const char *what;
        QList<qint64> sizes;
        QList<float> degrees;
    };
    // A total of zero must give 0 for each row instead of a division by zero. The large pair adds
    // up to 16000000000000, far beyond 32 bits, and still gives 4/16 and 12/16.
    const Case cases[] = {
        {"nothing found yet", {0, 0, 0}, {0.0f, 0.0f, 0.0f}},
        {"one row holds everything", {0, 500}, {0.0f, 1.0f}},
        {"shares", {100, 300, 600}, {0.1f, 0.3f, 0.6f}},
        {"one row", {42}, {1.0f}},
        {"large sizes", {4000000000000LL, 12000000000000LL}, {0.25f, 0.75f}},
        {"no rows", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScanModuleDataList rows;
        for (qint64 size : c.sizes) {
            auto row = ScanModuleData::create();
            row->setSize(size);
            row->setDegree(0.5f); // stale share from an earlier report
            rows.append(row);
        }
        ScanModuleData::recomputeDegrees(rows);
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_FLOAT_EQ(rows[i]->degree(), c.degrees[i]) << "row " << i;
    }
}

TEST(CleanJobItems, DegreesFollowEachSizeReport)
{
    ScanModuleDataList rows{ScanModuleData::create(), ScanModuleData::create()};
    rows[0]->setSize(100);
    ScanModuleData::recomputeDegrees(rows);
    EXPECT_FLOAT_EQ(rows[0]->degree(), 1.0f);
    rows[1]->setSize(rows[1]->size() + 300);
    ScanModuleData::recomputeDegrees(rows);
    // Row 0 kept its size of 100, but the total grew from 100 to 400, so its share fell from 1.0
    // to 0.25. That is why one size report needs the whole list recomputed.
    EXPECT_FLOAT_EQ(rows[0]->degree(), 0.25f);
    EXPECT_FLOAT_EQ(rows[1]->degree(), 0.75f);
}

} // namespace
