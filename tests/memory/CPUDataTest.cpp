/*
 * Drives CPUData with /proc/stat files that CountersFixture writes, and checks the load as text in
 * info() and as a fraction in data(). The counters are running totals, so a load needs two
 * samples: the first updateData() stores a starting point, and a later one divides the busy ticks
 * since then by busy plus idle. The tests therefore alternate writeStat() and updateData().
 */
#include <QFile>
#include <gtest/gtest.h>

#include "CountersFixture.h"
#include "memory/CPUData.h"

using Ticks = CountersFixture::Ticks;

TEST(CPUData, CountsTheProcessorLinesNotTheAggregate)
{
    CountersFixture fixture;
    EXPECT_EQ(CPUData::getNumCPUs(), 0); // no /proc/stat
    // Four lines start with "cpu" here, the aggregate and three processors, and the count must be
    // 3.
    fixture.writeStat({{}, {}, {}});
    EXPECT_EQ(CPUData::getNumCPUs(), 3);
}

TEST(CPUData, FirstSampleOnlyPrimesSecondGivesBusyOverTotal)
{
    CountersFixture fixture;
    fixture.writeStat({{100, 10, 50, 1000}, {200, 0, 20, 500}});
    CPUData cpu;
    cpu.updateData();
    EXPECT_TRUE(cpu.info().isEmpty());
    EXPECT_TRUE(cpu.data().isEmpty());

    // Busy: (30 + 5 + 15) + (10 + 0 + 0) = 60; idle: 100 + 40 = 140.
    fixture.writeStat({{130, 15, 65, 1100}, {210, 0, 20, 540}});
    cpu.updateData();
    EXPECT_EQ(cpu.info(), "30.0%");
    ASSERT_EQ(cpu.data().size(), 1);
    EXPECT_FLOAT_EQ(cpu.data().first(), 0.3f);
}

TEST(CPUData, KeepsTheLatest65Loads)
{
    CountersFixture fixture;
    Ticks t{0, 0, 0, 0};
    fixture.writeStat({t});
    CPUData cpu;
    cpu.updateData();
    // One load more than the history holds: the 66th pushes out the first, 0.01.
    for (int i = 1; i <= 66; ++i) {
        // Sample i is busy for i ticks out of 100.
        t.user += quint64(i);
        t.idle += quint64(100 - i);
        fixture.writeStat({t});
        cpu.updateData();
        EXPECT_EQ(cpu.data().size(), std::min(i, 65));
    }
    EXPECT_FLOAT_EQ(cpu.data().first(), 0.02f); // the first load is gone
    EXPECT_FLOAT_EQ(cpu.data().last(), 0.66f);
    EXPECT_EQ(cpu.info(), "66.0%");
}

TEST(CPUData, AWrappedCounterGivesTheTrueDifference)
{
    CountersFixture fixture;
    const quint64 wrap = 1ULL << 32;
    fixture.writeStat({{wrap - 6, 0, 0, wrap - 30}});
    CPUData cpu;
    cpu.updateData();
    // Cut to 32 bits these counters read 4 and 10, below the earlier sample; modulo 2^32 the step
    // from wrap - 6 to 4 is still 10.
    fixture.writeStat({{wrap + 4, 0, 0, wrap + 10}});
    cpu.updateData();
    // 10 busy and 40 idle ticks.
    EXPECT_EQ(cpu.info(), "20.0%");
}

TEST(CPUData, ATotalOfZeroLeavesTextAndHistoryAlone)
{
    CountersFixture fixture;
    fixture.writeStat({{10, 0, 0, 10}});
    CPUData cpu;
    cpu.updateData();
    fixture.writeStat({{20, 0, 0, 20}});
    cpu.updateData();
    ASSERT_EQ(cpu.info(), "50.0%");
    // The same file again: busy and idle both differ by 0, so there is no total to divide by.
    cpu.updateData(); // nothing moved
    EXPECT_EQ(cpu.info(), "50.0%");
    EXPECT_EQ(cpu.data().size(), 1);
}

TEST(CPUData, AnUnreadableSampleKeepsTheFirstFlag)
{
    CountersFixture fixture;
    fixture.writeStat({{10, 0, 0, 10}});
    CPUData cpu;
    QFile::remove(fixture.procRoot() + "/stat");
    cpu.updateData(); // refused: still priming
    fixture.writeStat({{20, 0, 0, 20}});
    cpu.updateData(); // primes
    EXPECT_TRUE(cpu.data().isEmpty());
    // Measured from 20/20, the sample that primed: 10 busy ticks of 30.
    fixture.writeStat({{30, 0, 0, 40}});
    cpu.updateData();
    EXPECT_EQ(cpu.info(), "33.3%");
}
