#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

#include "DuplicateTestTree.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/DuplicateGrouping.h"
#include "one-click/OneScanEngineSet.h"
#include "one-click/OneScanModules.h"
#include "platform/UserDefaults.h"

namespace {

constexpr int kPairs = 1500;

// Many small pairs of copies, each pair its own content, every non-empty
// file counting.
class DuplicateStageStopTest : public DuplicateTestTree
{
protected:
    void SetUp() override
    {
        DuplicateTestTree::SetUp();
        UserDefaults::standard().setValue(QStringLiteral("DuplicateSizeManual"), true);
        UserDefaults::standard().setValue(QStringLiteral("DuplicateSize"), 0.0);
        for (int i = 0; i < kPairs; ++i) {
            const QByteArray content = pattern(200, i + 1);
            write(QStringLiteral("A/%1/a%2.txt").arg(i / 100).arg(i), content);
            write(QStringLiteral("B/%1/b%2.txt").arg(i / 100).arg(i), content);
        }
    }
};

struct StopCase
{
    const char *name;
    // How the Stop comes: the tool's Stop button, the one-click scan ending
    // a scan it found running, or the one-click page's Stop button (which
    // reaches the process's engine).
    std::function<void(DuplicateFile &)> stop;
    bool shared;
    // What the stopped scan shows: what it confirmed, the earlier result,
    // or nothing.
    enum Shows { Confirmed, Earlier, Nothing } shows;
};

} // namespace

// A Stop once every pair is confirmed, as their keys begin to be read: the
// scan reads at most one key per worker after it, says it stopped, and
// shows the confirmed groups (each a pair, a kind by its name), or the
// earlier result, or nothing at all when the one-click page stopped it.
TEST_F(DuplicateStageStopTest, AStopAsKeysAreReadEndsTheReadsAndKeepsWhatWasConfirmed)
{
    const StopCase cases[] = {
        {"stopList", [](DuplicateFile &engine) { engine.stopList(); }, false, StopCase::Confirmed},
        {"oneScanStop", [](DuplicateFile &engine) { engine.oneScanStop(); }, false, StopCase::Earlier},
        {"one-click page", [](DuplicateFile &) { OneScanEngineSet().stop(OneScanModules::Duplicates); }, true, StopCase::Nothing},
    };
    for (const StopCase &stopCase : cases) {
        SCOPED_TRACE(stopCase.name);
        DuplicateFile own;
        DuplicateFile &engine = stopCase.shared ? *DuplicateFile::shareDuplicateFile() : own;
        engine.setData({group({"A/0/a0.txt", "B/0/b0.txt"}, 200)});
        std::atomic<int> asked{0};
        DuplicateGrouping::setKeyObserver([&](int) {
            if (asked.fetch_add(1) == 0)
                stopCase.stop(engine);
        });
        engine.askScan();
        engine.listDupFile_new({path("A"), path("B")});
        DuplicateGrouping::setKeyObserver({});

        EXPECT_FALSE(engine.isScanning());
        EXPECT_TRUE(engine.bFinish());
        const FileArrayList groups = engine.data();
        if (stopCase.shows != StopCase::Confirmed) {
            EXPECT_EQ(groups.size(), stopCase.shows == StopCase::Earlier ? 1 : 0);
            continue;
        }
        ASSERT_EQ(groups.size(), kPairs);
        int keyed = 0;
        for (const FileArrayPtr &found : groups) {
            EXPECT_EQ(found->count(), 2);
            EXPECT_EQ(found->kind(), FileArray::Document);
            keyed += found->objectAtIndex(0)->MD5Key().isNull() ? 0 : 1;
        }
        // One key per worker at most: those past the look at the stop.
        EXPECT_LE(keyed, QThread::idealThreadCount() + 1);
    }
}

// A group a stopped scan left without a key still takes a copy of its
// content, and only such a copy.
TEST_F(DuplicateStageStopTest, AGroupLeftWithoutAKeyStillTakesItsCopies)
{
    write("C/again.txt", pattern(200, 1));
    write("C/other.txt", pattern(200, 2000));
    FileArrayList groups{group({"A/0/a0.txt", "B/0/b0.txt"}, 200)};
    ASSERT_TRUE(groups.first()->objectAtIndex(0)->MD5Key().isNull());
    EXPECT_TRUE(DuplicateFile::compareWithDuplicate(DupFileInfo::create(path("C/again.txt"), 200), groups));
    EXPECT_FALSE(DuplicateFile::compareWithDuplicate(DupFileInfo::create(path("C/other.txt"), 200), groups));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.first()->count(), 3);
}
