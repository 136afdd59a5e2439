#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/ThreadHandOff.h"

namespace {

// Delayed blocks hang on this object rather than on the application, so they
// can be dropped all at once by deleting it. Main thread only.
QPointer<QObject> &delayedBlockOwner()
{
    static QPointer<QObject> owner;
    return owner;
}

QObject *currentDelayedBlockOwner()
{
    QPointer<QObject> &owner = delayedBlockOwner();
    if (!owner)
        owner = new QObject(QCoreApplication::instance());
    return owner;
}

// One Dispatch::apply: the caller and the helpers take the indices in turn.
// A helper that starts once every index is taken leaves without touching the
// block, which lives as long as the caller waits.
class ParallelLoop
{
public:
    ParallelLoop(int count, const std::function<void(int)> &block)
        : m_count(count)
        , m_block(block)
    { }

    void work()
    {
        for (int i = m_next.fetch_add(1); i < m_count; i = m_next.fetch_add(1)) {
            m_block(i);
            std::lock_guard<std::mutex> locker(m_lock);
            if (++m_done == m_count)
                m_ended.notify_all();
        }
    }

    void waitUntilDone()
    {
        std::unique_lock<std::mutex> locker(m_lock);
        m_ended.wait(locker, [this] { return m_done == m_count; });
    }

private:
    const int m_count;
    const std::function<void(int)> &m_block;
    std::atomic<int> m_next{0};
    std::mutex m_lock;
    std::condition_variable m_ended;
    int m_done = 0;
};

} // namespace

QThreadPool *Dispatch::globalQueue()
{
    // Blocks on this queue may wait for each other (a scan waits for its
    // operations), so it is far wider than the core count.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool();
        p->setMaxThreadCount(64);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return pool;
}

QThreadPool *Dispatch::parallelPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool();
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        p->setExpiryTimeout(30000);
        return p;
    }();
    return pool;
}

void Dispatch::async(std::function<void()> block)
{
    ThreadHandOff::start(globalQueue(), std::move(block));
}

void Dispatch::mainAsync(std::function<void()> block)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, ThreadHandOff::wrap(std::move(block)), Qt::QueuedConnection);
}

void Dispatch::mainSync(const std::function<void()> &block)
{
    if (isMainThread()) {
        block();
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    int done = 0;
    QMetaObject::invokeMethod(app, ThreadHandOff::wrap(block, &done), Qt::BlockingQueuedConnection);
    ThreadHandOff::acquire(&done);
}

void Dispatch::after(int milliseconds, std::function<void()> block)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (isMainThread()) {
        QTimer::singleShot(milliseconds, currentDelayedBlockOwner(), std::move(block));
        return;
    }
    mainAsync([milliseconds, block = std::move(block)]() mutable {
        QTimer::singleShot(milliseconds, currentDelayedBlockOwner(), std::move(block));
    });
}

void Dispatch::dropDelayedBlocks()
{
    delete delayedBlockOwner().data();
}

void Dispatch::apply(int count, const std::function<void(int)> &block)
{
    if (count <= 0)
        return;
    auto loop = std::make_shared<ParallelLoop>(count, block);
    // Only threads free now help: nothing is queued that this caller would
    // wait for, so a loop inside another (or beside one that took every
    // thread) runs on its own caller rather than waiting for the pool.
    QThreadPool *pool = parallelPool();
    for (int helper = 1; helper < count; ++helper) {
        if (!pool->tryStart(ThreadHandOff::wrap([loop] { loop->work(); })))
            break;
    }
    loop->work();
    loop->waitUntilDone();
}

bool Dispatch::isMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
