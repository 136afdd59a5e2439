/*
 * Checks how Function turns /proc/meminfo into a MemoryData reading, using files that
 * CountersFixture writes. Amounts in kB become pages of 4 kB, and wired is what remains of the
 * total after free, active, inactive and compressed. Without a usable total there is no reading at
 * all, rather than one full of zeros.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "CountersFixture.h"
#include "memory/Function.h"

namespace {

// zswapLine is empty or a whole line with its own line break. "Active(anon)" is there to catch a
// parser that matches the beginning of a name and takes it for "Active".
QByteArray meminfo(const QByteArray &zswapLine)
{
    return "MemTotal:        1000000 kB\n"
           "MemFree:          200000 kB\n"
           "MemAvailable:     500000 kB\n"
           "Buffers:           10000 kB\n"
           "Active:           300000 kB\n"
           "Inactive:         100000 kB\n"
           "Active(anon):     150000 kB\n"
        + zswapLine + "HugePages_Total:       0\n";
}

} // namespace

TEST(MemoryReading, PagesAreKilobytesOverFourAndWiredIsTheRemainder)
{
    CountersFixture fixture;
    const struct
    {
        const char *name;
        QByteArray zswap;
        double compressed;
        double wired;
    } cases[] = {
        {"without Zswap", "", 0, 100000},
        {"with Zswap", "Zswap:             40000 kB\n", 10000, 90000},
    };
    for (const auto &c : cases) {
        fixture.writeMeminfo(meminfo(c.zswap));
        const auto data = Function::shareMemoryFunction().memoryData();
        ASSERT_TRUE(data.has_value()) << c.name;
        EXPECT_DOUBLE_EQ(data->free(), 50000) << c.name;
        EXPECT_DOUBLE_EQ(data->active(), 75000) << c.name;
        EXPECT_DOUBLE_EQ(data->inactive(), 25000) << c.name;
        EXPECT_DOUBLE_EQ(data->compressed(), c.compressed) << c.name;
        EXPECT_DOUBLE_EQ(data->wired(), c.wired) << c.name;
    }
}

TEST(MemoryReading, WiredNeverGoesBelowZero)
{
    CountersFixture fixture;
    // The counters are read at slightly different moments and may add up to more than the total.
    fixture.writeMeminfo("MemTotal: 1000 kB\nMemFree: 600 kB\nActive: 400 kB\nInactive: 200 kB\nZswap: 8 kB\n");
    const auto data = Function::shareMemoryFunction().memoryData();
    ASSERT_TRUE(data.has_value());
    EXPECT_DOUBLE_EQ(data->wired(), 0);
    EXPECT_DOUBLE_EQ(data->compressed(), 2);
}

TEST(MemoryReading, UnreadableOrEmptyMeminfoGivesNoReading)
{
    CountersFixture fixture;
    EXPECT_FALSE(Function::shareMemoryFunction().memoryData().has_value()); // missing
    fixture.writeMeminfo("");
    EXPECT_FALSE(Function::shareMemoryFunction().memoryData().has_value()); // no total
    fixture.writeMeminfo(meminfo(""));
    QFile::setPermissions(fixture.procRoot() + "/meminfo", QFileDevice::Permissions());
    QFile probe(fixture.procRoot() + "/meminfo");
    // Root reads a file without permissions all the same.
    if (!probe.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(Function::shareMemoryFunction().memoryData().has_value());
    }
    // Removing a file needs rights on its folder, not on the file, so this works without
    // permissions and frees the name for the folder below.
    QFile::remove(fixture.procRoot() + "/meminfo");
    QDir().mkpath(fixture.procRoot() + "/meminfo"); // unreadable for anyone
    EXPECT_FALSE(Function::shareMemoryFunction().memoryData().has_value());
}

TEST(MemoryReading, NoApplicationListExists)
{
    EXPECT_TRUE(Function::shareMemoryFunction().memoryApps().isEmpty());
}
