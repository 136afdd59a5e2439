#pragma once

#include <QThreadPool>
#include <functional>

// Work queues: the global queue for scan and clean blocks, hops onto the main
// thread, delayed main-thread calls and blocking parallel loops.
class Dispatch
{
public:
    // Runs the block on the global queue (a pool that grows like a concurrent queue).
    static void async(std::function<void()> block);
    // Queues the block onto the main thread's event loop.
    static void mainAsync(std::function<void()> block);
    // Runs the block on the main thread now when already there, else waits for it there.
    static void mainSync(const std::function<void()> &block);
    // Calls the block on the main thread after the delay.
    static void after(int milliseconds, std::function<void()> block);
    // Forgets every block still waiting for its delay (main thread). Between
    // two tests, so a late notice of one cannot reach the next.
    static void dropDelayedBlocks();
    // Calls block(i) for every i in [0, count) in parallel, on the calling
    // thread and the free threads of parallelPool(), and returns when all are
    // done. Never on Qt's global pool: Qt's painting splits large fills over
    // that one and the main thread waits for them, so a walk there would
    // freeze the window until it ends.
    static void apply(int count, const std::function<void(int)> &block);
    static bool isMainThread();
    static QThreadPool *globalQueue();
    // The threads that help apply's caller: one per core. Only those free at
    // the call help, so an apply inside another never waits for the pool.
    static QThreadPool *parallelPool();
};
