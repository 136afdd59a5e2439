#include <gtest/gtest.h>

#include "RecordingEngines.h"
#include "one-click/OneScanModules.h"
#include "one-click/OneScanWorker.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace {

OneScanModules::Switches only(std::initializer_list<int> modules)
{
    OneScanModules::Switches on{};
    for (int module : modules)
        on[size_t(module)] = true;
    return on;
}

const OneScanModules::Switches oneScanWorkerAllOn = {true, true, true, true, true};

class OneScanWorkerTest : public ::testing::Test
{
protected:
    std::shared_ptr<RecordingDelay> delay = std::make_shared<RecordingDelay>();
    RecordingEngines engines;
    RecordingListener listener;
    OneScanWorker worker{engines, delay};

    QString home(const QString &name) const { return TestEnvironment::home() + "/" + name; }
};

} // namespace

TEST_F(OneScanWorkerTest, AllSwitchesMissingRunEveryModuleInItsOrder)
{
    ASSERT_TRUE(OneScanModules::switches() == oneScanWorkerAllOn);
    worker.runScan(OneScanModules::switches(), listener);

    EXPECT_EQ(engines.calls(), QStringList({"scan 0", "scan 1", "scan 3", "scan 4", "scan 2"}));
    EXPECT_EQ(engines.folders(3), QStringList({home("Downloads")}));
    EXPECT_EQ(engines.folders(2), QStringList({home("Pictures"), home("Movies"), home("Music"), home("Downloads"), home("Documents")}));
    // Icons: adware a second after the junk, large and old at once, startup
    // two seconds on, duplicates four seconds after the startup icon.
    EXPECT_EQ(listener.shown, (QList<std::pair<int, int>>{{1, 0}, {3, 0}, {4, 0}, {2, 0}}));
    EXPECT_EQ(delay->pausesSeen(), QList<int>({1000, 2000, 4000}));
    // The duplicates' icon never came in (nobody set finish): the worker gives it its four seconds.
    EXPECT_EQ(delay->sleepsSeen(), QList<int>({4000}));
    const QList<float> targets = {0.25f, 0.6f, 0.65f, 0.7f, 0.99f, 1.0f};
    ASSERT_EQ(listener.bars.size(), targets.size());
    for (qsizetype i = 0; i < targets.size(); ++i)
        EXPECT_FLOAT_EQ(listener.bars[i].second, targets[i]);
    EXPECT_FLOAT_EQ(listener.bars.first().first, 0.0015f);
    EXPECT_FLOAT_EQ(listener.bars.last().first, 0.3f);
    EXPECT_EQ(listener.adwareReturns, 1);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(worker.finish());
}

TEST_F(OneScanWorkerTest, OnlyStartupTakesNoPauseAndSleepsOneSecond)
{
    worker.runScan(only({OneScanModules::Startup}), listener);

    EXPECT_EQ(engines.calls(), QStringList({"scan 4"}));
    EXPECT_EQ(listener.shown, (QList<std::pair<int, int>>{{4, 0}}));
    EXPECT_EQ(delay->pausesSeen(), QList<int>({0}));
    EXPECT_EQ(delay->sleepsSeen(), QList<int>({1000}));
    EXPECT_FLOAT_EQ(listener.bars[listener.bars.size() - 2].second, 0.99f);
    EXPECT_FLOAT_EQ(listener.bars.last().second, 1.0f);
}

TEST_F(OneScanWorkerTest, StopDuringTheJunkModuleEmptiesTheRestButStillListsStartupItems)
{
    engines.onScan = [this](int module) {
        if (module == OneScanModules::SystemJunk)
            worker.requestStop();
    };
    worker.runScan(only({0, 1, 2, 3, 4}), listener);
    // Each module the Stop came before is stopped again after its ask: its screen tells a stopped scan.
    EXPECT_EQ(engines.calls(),
        QStringList(
            {"scan 0", "stop 0", "stop 1", "stop 2", "stop 3", "stop 1", "empty 1", "stop 3", "empty 3", "scan 4", "stop 2", "empty 2"}));
    // No icon slides in once stopped.
    EXPECT_TRUE(listener.shown.isEmpty());
    EXPECT_EQ(listener.ends, 1);

    // A stopped scan waits for no icon: its page says stopped at once.
    RecordingEngines others;
    auto otherDelay = std::make_shared<RecordingDelay>();
    OneScanWorker second(others, otherDelay);
    second.requestStop();
    RecordingListener quiet;
    second.runScan(only({0, 4}), quiet);
    EXPECT_TRUE(otherDelay->sleepsSeen().isEmpty());
    EXPECT_TRUE(otherDelay->pausesSeen().isEmpty());
    // A Stop before the junk module: that module holds no results of an earlier scan either.
    EXPECT_EQ(others.calls(), QStringList({"stop 0", "stop 1", "stop 2", "stop 3", "stop 0", "empty 0", "scan 4"}));
}

TEST_F(OneScanWorkerTest, ASwitchedOffModuleIsNeitherScannedNorEmptied)
{
    worker.runScan(only({OneScanModules::Duplicates}), listener);
    EXPECT_EQ(engines.calls(), QStringList({"scan 2"}));
    EXPECT_EQ(listener.shown, (QList<std::pair<int, int>>{{2, 0}}));
}

TEST_F(OneScanWorkerTest, ABusyToolEngineIsStoppedAndAwaitedFirst)
{
    engines.busyPolls = 3;
    worker.runScan(only({OneScanModules::SystemJunk}), listener);
    EXPECT_EQ(engines.calls(), QStringList({"stopScanWithOne", "scan 0"}));
    // Polled with short sleeps, not spun.
    EXPECT_EQ(delay->sleepsSeen(), QList<int>({OneScanWorker::pollMilliseconds, OneScanWorker::pollMilliseconds}));
}

TEST_F(OneScanWorkerTest, NestedSavedFoldersReachTheEnginesReduced)
{
    UserDefaults::standard().setValue("LargeSavePaths", QStringList({home("a"), home("a/b"), home("c"), home("c/")}));
    UserDefaults::standard().setValue("DuplicateSavePaths", QStringList({home("Documents/x"), home("Documents"), home("Music")}));
    worker.runScan(oneScanWorkerAllOn, listener);
    EXPECT_EQ(engines.folders(3), QStringList({home("a"), home("c")}));
    EXPECT_EQ(engines.folders(2), QStringList({home("Documents"), home("Music")}));
}

TEST_F(OneScanWorkerTest, CleanRunsTheModulesThatAreOnInOrderAndSumsTheBytes)
{
    engines.checked = {100, 20, 3000, 400, 2};
    EXPECT_EQ(worker.runClean(oneScanWorkerAllOn), 3520);
    EXPECT_EQ(engines.calls(), QStringList({"clean 0", "clean 1", "clean 2", "clean 3", "clean 4"}));

    // Off modules keep what their own tool screens checked; startup items
    // are switched off only with the startup module on.
    RecordingEngines others;
    others.checked = {100, 20, 3000, 400, 2};
    OneScanWorker second(others, delay);
    EXPECT_EQ(second.runClean(only({0, 3})), 500);
    EXPECT_EQ(others.calls(), QStringList({"clean 0", "clean 3"}));
    EXPECT_EQ(others.checked[2], 3000);
}
