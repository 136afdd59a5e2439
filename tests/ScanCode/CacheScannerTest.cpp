/*
 * Drives a CacheScanner with gate operations that stay running until the test sets their released
 * flag, so that the state in the middle of a run can be checked. Because start() returns only when
 * its run is over, held gates are run from a worker thread while the test thread watches, releases
 * or stops them. After a stop, prepare() has to come before the next start().
 */
#include <QThread>
#include <gtest/gtest.h>

#include "JunkTestHome.h"
#include "ScanCode/CacheScanner.h"
#include "uninstaller/SearchApplications.h"

using namespace JunkTestHome;

namespace {
std::shared_ptr<GateOperation> addGate(
    CacheScanner &scanner, int module, std::atomic<int> *running = nullptr, std::atomic<int> *peak = nullptr)
{
    // The caller keeps a share of the gate, so it can release it after the scanner has taken it.
    auto gate = std::make_shared<GateOperation>(module, running, peak);
    gate->setDelegate(&scanner);
    scanner.addOperation(gate);
    return gate;
}
} // namespace

TEST(CacheScannerTest, RunsAtMostThreeTasksAtOnce)
{
    CacheScanner scanner;
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    QList<std::shared_ptr<GateOperation>> gates;
    for (int module = 0; module < 7; ++module)
        gates.append(addGate(scanner, module, &running, &peak));
    bool result = false;
    QThread *worker = QThread::create([&] { result = scanner.start(); });
    worker->start();
    ASSERT_TRUE(waitFor([&] { return running.load() == 3; }));
    // A second start meanwhile runs nothing and answers true.
    EXPECT_TRUE(scanner.scanning());
    EXPECT_TRUE(scanner.start());
    // The pause gives a fourth gate time to start if the limit did not hold; peak then covers the
    // whole run.
    QThread::msleep(20);
    EXPECT_EQ(running.load(), 3);
    for (const auto &gate : gates)
        gate->released = true;
    // result is written by the worker and may be read only after this wait.
    worker->wait();
    delete worker;
    EXPECT_TRUE(result);
    EXPECT_EQ(peak.load(), 3);
    EXPECT_EQ(scanner.data().size(), 7);
    for (int module = 0; module < 7; ++module)
        EXPECT_TRUE(scanner.bScanFinsh(module));
    EXPECT_FALSE(scanner.bScanFinsh(21));
    EXPECT_FALSE(scanner.bScanFinsh(-1));
}

TEST(CacheScannerTest, StopCancelsRunningTasksAndSkipsTheRest)
{
    CacheScanner scanner;
    const auto quick = addGate(scanner, 0);
    // Released beforehand, this gate ends at once and frees its slot, so modules 1 to 3 fill the
    // three slots and module 4 has to wait.
    quick->released = true;
    QList<std::shared_ptr<GateOperation>> held;
    for (int module : {1, 2, 3, 4})
        held.append(addGate(scanner, module));
    bool result = false;
    QThread *worker = QThread::create([&] { result = scanner.start(); });
    worker->start();
    ASSERT_TRUE(waitFor([&] { return held[0]->started && held[1]->started && held[2]->started; }));
    EXPECT_TRUE(scanner.bScanFinsh(0));
    scanner.stop();
    worker->wait();
    delete worker;
    EXPECT_TRUE(result);
    EXPECT_TRUE(SearchApplications::shareSearchApplications()->isStopped());
    EXPECT_TRUE(scanner.bScanFinsh(0));
    for (int module : {1, 2, 3}) {
        // A cancelled module keeps its entry in the data without counting as finished; module 4,
        // which never started, has no entry.
        EXPECT_TRUE(scanner.data().contains(module));
        EXPECT_FALSE(scanner.bScanFinsh(module));
    }
    EXPECT_FALSE(held[3]->started);
    EXPECT_FALSE(scanner.data().contains(4));

    // Until a new run is asked for, the stop holds: nothing runs.
    addGate(scanner, 6)->released = true;
    EXPECT_FALSE(scanner.start());
    EXPECT_FALSE(scanner.data().contains(6));

    // The next run asked for starts clean: flags and store are reset, and the stop is forgotten.
    addGate(scanner, 5)->released = true;
    scanner.prepare();
    EXPECT_TRUE(scanner.start());
    // Gate 6, added before the refused start, does not turn up in this run either.
    EXPECT_EQ(scanner.data().keys(), QList<int>{5});
    EXPECT_TRUE(scanner.bScanFinsh(5));
    EXPECT_FALSE(scanner.bScanFinsh(0));
}
