/*
 * Scans one folder holding a pair of files for each size and compares the sizes of the groups
 * found with those the row expects. Each row stores its two settings before the engine is created
 * and scans, and the fixture removes them afterwards, because the defaults are shared by all rows.
 */
#include <QVariant>
#include <algorithm>
#include <gtest/gtest.h>

#include "DuplicateTestTree.h"
#include "duplicates/DuplicateFile.h"
#include "platform/UserDefaults.h"

namespace {

struct Row
{
    const char *name;
    QVariant manual; // "DuplicateSizeManual"; invalid: never set
    QVariant kb; // "DuplicateSize"; invalid: never set
    QList<qint64> shown; // sizes of the groups the scan keeps
};

// A pair of identical files of each size.
const QList<qint64> kSizes{1, 999, 1000, 50'000, 69'999, 70'000, 100'000, 100'001, 2'000'000};

class DuplicateMinimumSizeTest : public DuplicateTestTree, public ::testing::WithParamInterface<Row>
{
protected:
    // Without this a row that leaves a setting unset would run with the value of the row before
    // it.
    void TearDown() override
    {
        UserDefaults::standard().removeObjectForKey(QStringLiteral("DuplicateSizeManual"));
        UserDefaults::standard().removeObjectForKey(QStringLiteral("DuplicateSize"));
        DuplicateTestTree::TearDown();
    }
};

} // namespace

// The setting of the general settings page decides the smallest group the
// scan keeps: by hand its size in KB ("All" is 0: every non-empty file),
// otherwise 70,000 bytes.
TEST_P(DuplicateMinimumSizeTest, TheSettingDecidesTheGroupsShown)
{
    const Row &row = GetParam();
    // The size and the seed are the same within a pair and differ between pairs, so each group
    // must have exactly two copies.
    for (int i = 0; i < kSizes.size(); ++i) {
        write(QStringLiteral("R/%1-a.bin").arg(kSizes.at(i)), kSizes.at(i), i + 1);
        write(QStringLiteral("R/%1-b.bin").arg(kSizes.at(i)), kSizes.at(i), i + 1);
    }
    // Two empty files are identical too, yet no row lists size 0, not even the one with a limit of
    // 0.
    write("R/empty-a.bin", QByteArray());
    write("R/empty-b.bin", QByteArray());
    if (row.manual.isValid())
        UserDefaults::standard().setValue(QStringLiteral("DuplicateSizeManual"), row.manual);
    if (row.kb.isValid())
        UserDefaults::standard().setValue(QStringLiteral("DuplicateSize"), row.kb);

    DuplicateFile engine;
    engine.listDupFile_new({path("R")});
    QList<qint64> shown;
    for (const FileArrayPtr &group : engine.data()) {
        EXPECT_EQ(group->count(), 2);
        shown << group->objectAtIndex(0)->fileSize();
    }
    // The order of the groups is not under test here, so it is evened out before comparing.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, row.shown);
}

// A KB is 1000 bytes and the limit itself is kept: with 1.0 the 999-byte pair goes and the
// 1000-byte pair stays. By hand without a stored size the limit is 100,000 bytes, not the 70,000
// used when the choice is off or was never made.
INSTANTIATE_TEST_SUITE_P(Rows, DuplicateMinimumSizeTest,
    ::testing::Values(Row{"NeverSet", {}, {}, {70'000, 100'000, 100'001, 2'000'000}},
        Row{"ByHandOffIgnoresTheSize", false, 0.0, {70'000, 100'000, 100'001, 2'000'000}},
        Row{"ByHandAll", true, 0.0, {1, 999, 1000, 50'000, 69'999, 70'000, 100'000, 100'001, 2'000'000}},
        Row{"ByHandOneKB", true, 1.0, {1000, 50'000, 69'999, 70'000, 100'000, 100'001, 2'000'000}},
        Row{"ByHandFiftyKB", true, 50.0, {50'000, 69'999, 70'000, 100'000, 100'001, 2'000'000}},
        Row{"ByHandHundredKB", true, 100.0, {100'000, 100'001, 2'000'000}},
        Row{"ByHandWithoutASizeTakesTheDefault", true, {}, {100'000, 100'001, 2'000'000}}, Row{"ByHandTwoMB", true, 2000.0, {2'000'000}}),
    [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });
