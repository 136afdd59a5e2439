#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "platform/JunkFolderWalk.h"
#include "platform/MetadataQuery.h"

using namespace LargeOldFixture;

namespace {

// Counts the walk's listings and presses Stop at the n-th one; the main
// thread is then held (as while it paints) until the walk has ended or has
// listed more than `bound` folders after the Stop.
class StopAfterFolders
{
public:
    StopAfterFolders(int n, int bound)
        : m_n(n)
        , m_bound(bound)
    {
        JunkFolderWalk::setListedHook(&m_hook);
    }
    ~StopAfterFolders() { JunkFolderWalk::setListedHook(nullptr); }

    int listedAfterStop() const { return m_afterStop.load(); }

private:
    void listed(const QString &folder)
    {
        std::unique_lock<std::mutex> locker(m_lock);
        if (folder.isEmpty()) {
            m_ended = true;
        } else if (m_stopped) {
            ++m_afterStop;
        } else if (++m_listed == m_n) {
            m_stopped = true;
            OldFileScan::shareOldFileScan()->stop();
            Dispatch::mainAsync([this] {
                std::unique_lock<std::mutex> held(m_lock);
                // Bounded: a hold the walk's end waits on would hang the test.
                m_changed.wait_for(held, std::chrono::seconds(10), [this] { return m_ended || m_afterStop.load() > m_bound; });
            });
        }
        m_changed.notify_all();
    }

    const int m_n;
    const int m_bound;
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_listed = 0;
    bool m_stopped = false;
    bool m_ended = false;
    std::atomic<int> m_afterStop{0};
    const JunkFolderWalk::ListedHook m_hook = [this](const QString &folder) { listed(folder); };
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
