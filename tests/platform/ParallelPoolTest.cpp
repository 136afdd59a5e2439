#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>

#include "ScanCode/JunkTestHome.h"
#include "platform/Dispatch.h"
#include "platform/JunkFolderWalk.h"

using namespace JunkTestHome;

// Qt's painting splits large fills over Qt's global pool and the main thread
// waits for the parts: a walk holding every listing thread leaves that pool
// free, so a part queued there starts at once.
TEST(ParallelPool, AWalkHoldingEveryThreadLeavesQtsPoolFree)
{
    reset();
    for (int i = 0; i < 64; ++i)
        file(QStringLiteral("Library/Caches/t/%1/f").arg(i), 10);
    const QString root = path("Library/Caches/t");
    QSemaphore gate;
    std::atomic<int> listing{0};
    std::atomic<int> onQtsPool{0};
    const JunkFolderWalk::ListedHook hook = [&](const QString &folder) {
        // The root goes on, so that its folders wait for every thread.
        if (folder.isEmpty() || folder == root)
            return;
        if (QThreadPool::globalInstance()->contains(QThread::currentThread()))
            ++onQtsPool;
        ++listing;
        gate.acquire();
        gate.release();
    };
    JunkFolderWalk::setListedHook(&hook);
    std::atomic<bool> walked{false};
    Dispatch::async([&walked, &root] {
        JunkFolderWalk::walkTree({root}, {}, [](const QString &, const JunkFolderWalk::Entry &) { return JunkFolderWalk::Visit::Enter; });
        walked = true;
    });
    // One listing thread per core, each holding a folder.
    const int threads = QThread::idealThreadCount();
    for (int i = 0; i < 500 && listing.load() < threads; ++i)
        QThread::msleep(10);
    EXPECT_GE(listing.load(), threads) << "the walk never held every thread";
    EXPECT_EQ(onQtsPool.load(), 0) << "listing threads of Qt's pool";

    QSemaphore painted;
    QThreadPool::globalInstance()->start([&painted] { painted.release(); });
    EXPECT_TRUE(painted.tryAcquire(1, 2000)) << "a part of a fill waited for the walk";

    gate.release();
    for (int i = 0; i < 1000 && !walked.load(); ++i)
        QThread::msleep(10);
    JunkFolderWalk::setListedHook(nullptr);
    EXPECT_TRUE(walked.load());
    EXPECT_TRUE(Dispatch::globalQueue()->waitForDone(10000));
}

// A parallel loop inside another, every thread of the pool taken by the
// outer one, runs on its caller's thread and ends; no block of either runs
// on Qt's pool.
TEST(ParallelPool, ALoopInsideALoopEndsWhenEveryThreadIsTaken)
{
    const int width = Dispatch::parallelPool()->maxThreadCount() + 1;
    std::atomic<int> inner{0};
    std::atomic<int> onQtsPool{0};
    Dispatch::apply(width, [&](int) {
        if (QThreadPool::globalInstance()->contains(QThread::currentThread()))
            ++onQtsPool;
        QThread::msleep(20);
        Dispatch::apply(4, [&](int) {
            if (QThreadPool::globalInstance()->contains(QThread::currentThread()))
                ++onQtsPool;
            ++inner;
        });
    });
    EXPECT_EQ(inner.load(), 4 * width);
    EXPECT_EQ(onQtsPool.load(), 0);
}
