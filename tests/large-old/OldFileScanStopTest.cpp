#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "platform/JunkFolderWalk.h"
#include "platform/MetadataQuery.h"

using namespace LargeOldFixture;

namespace {

// Counts the walk's listings and presses Stop at the n-th one; the main
// thread is then held (as while it paints) until the walk has ended or has
// listed more than `bound` folders after the Stop. The hold may run only
// after the scan and this object are over, so it keeps the state it waits
// on alive itself and finds it ended.
class StopAfterFolders
{
public:
    StopAfterFolders(int n, int bound)
        : m_state(std::make_shared<State>(n, bound))
    {
        m_hook = [state = m_state](const QString &folder) { listed(state, folder); };
        JunkFolderWalk::setListedHook(&m_hook);
    }
    ~StopAfterFolders()
    {
        JunkFolderWalk::setListedHook(nullptr);
        std::lock_guard<std::mutex> locker(m_state->lock);
        m_state->over = true;
        m_state->changed.notify_all();
    }
    StopAfterFolders(const StopAfterFolders &) = delete;
    StopAfterFolders &operator=(const StopAfterFolders &) = delete;

    int listedAfterStop() const { return m_state->afterStop.load(); }

private:
    struct State
    {
        State(int n, int bound)
            : n(n)
            , bound(bound)
        { }
        const int n;
        const int bound;
        std::mutex lock;
        std::condition_variable changed;
        int listed = 0;
        bool stopped = false;
        // The walk said it ended, or the test is past this scan.
        bool over = false;
        std::atomic<int> afterStop{0};
    };

    static void listed(const std::shared_ptr<State> &state, const QString &folder)
    {
        std::unique_lock<std::mutex> locker(state->lock);
        if (folder.isEmpty()) {
            state->over = true;
        } else if (state->stopped) {
            ++state->afterStop;
        } else if (++state->listed == state->n) {
            state->stopped = true;
            OldFileScan::shareOldFileScan()->stop();
            Dispatch::mainAsync([state] {
                std::unique_lock<std::mutex> held(state->lock);
                // Bounded: a hold the walk's end waits on would hang the test.
                state->changed.wait_for(
                    held, std::chrono::seconds(10), [&state] { return state->over || state->afterStop.load() > state->bound; });
            });
        }
        state->changed.notify_all();
    }

    const std::shared_ptr<State> m_state;
    JunkFolderWalk::ListedHook m_hook;
};

} // namespace

// The walk ends at a Stop by itself: each listing thread finishes at most the
// folder it is in, and the folders waiting are dropped, whatever the main
// thread is doing.
TEST(OldFileScanStop, AStopEndsTheWalkWithinTheFoldersBeingListed)
{
    MetadataQuery::setFactory(nullptr);
    for (int i = 0; i < 300; ++i) {
        file(QStringLiteral("home/d%1/e%2/a").arg(i % 30).arg(i), 0);
        file(QStringLiteral("home/d%1/e%2/b").arg(i % 30).arg(i), 0);
    }
    const QString big = file("home/d0/big.bin", 6000000);
    const int threads = std::max(1, QThread::idealThreadCount());
    OldFileScan *engine = OldFileScan::shareOldFileScan();
    {
        const StopAfterFolders stopper(5, threads);
        engine->askScan();
        runOnWorker([&] { engine->scanOldFile_New({path("home")}); });
        EXPECT_LE(stopper.listedAfterStop(), threads - 1);
    }
    EXPECT_TRUE(engine->done());
    EXPECT_FALSE(engine->isScanning());
    EXPECT_TRUE(engine->bFinish());
    // The next scan asked for lists in full.
    engine->askScan();
    runOnWorker([&] { engine->scanOldFile_New({path("home")}); });
    EXPECT_FALSE(engine->bFinish());
    EXPECT_EQ(engine->allCount(), 1);
}
