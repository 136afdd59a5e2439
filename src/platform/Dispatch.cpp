#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>
#include <memory>
#include <numeric>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace {

// Qt's pools and event queue are not built for the thread sanitizer, so it
// cannot see that a queued block runs after the code that queued it, nor that
// a wait returns after the block (and its captures) are gone. These marks say
// so; in other builds they vanish.
#if defined(__SANITIZE_THREAD__)
void markRelease(void *token)
{
    __tsan_release(token);
}
void markAcquire(void *token)
{
    __tsan_acquire(token);
}

class HandOff : public QRunnable
{
public:
    HandOff(std::function<void()> block, void *done)
        : m_block(std::move(block))
        , m_done(done)
    { }
    ~HandOff() override
    {
        m_block = nullptr;
        if (m_done)
            markRelease(m_done);
    }
    void run() override
    {
        markAcquire(this);
        m_block();
    }

private:
    std::function<void()> m_block;
    void *m_done;
};

void startOn(QThreadPool *pool, std::function<void()> block, void *done = nullptr)
{
    auto *hand = new HandOff(std::move(block), done);
    markRelease(hand);
    pool->start(hand);
}

std::function<void()> handedOver(std::function<void()> block, void *done = nullptr)
{
    auto hand = std::make_shared<HandOff>(std::move(block), done);
    markRelease(hand.get());
    return [hand] { hand->run(); };
}
#else
void markRelease(void *)
{ }
void markAcquire(void *)
{ }
void startOn(QThreadPool *pool, std::function<void()> block, void * = nullptr)
{
    pool->start(std::move(block));
}
std::function<void()> handedOver(std::function<void()> block, void * = nullptr)
{
    return block;
}
#endif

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

void Dispatch::async(std::function<void()> block)
{
    startOn(globalQueue(), std::move(block));
}

void Dispatch::mainAsync(std::function<void()> block)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, handedOver(std::move(block)), Qt::QueuedConnection);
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
    QMetaObject::invokeMethod(app, handedOver(block, &done), Qt::BlockingQueuedConnection);
    markAcquire(&done);
}

void Dispatch::after(int milliseconds, std::function<void()> block)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (isMainThread()) {
        QTimer::singleShot(milliseconds, app, std::move(block));
        return;
    }
    mainAsync([milliseconds, block = std::move(block)]() mutable {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(block));
    });
}

void Dispatch::apply(int count, const std::function<void(int)> &block)
{
    if (count <= 0)
        return;
    std::vector<int> indices(static_cast<size_t>(count));
    std::iota(indices.begin(), indices.end(), 0);
    int start = 0;
    int done = 0;
    markRelease(&start);
    QtConcurrent::blockingMap(QThreadPool::globalInstance(), indices, [&](int i) {
        markAcquire(&start);
        block(i);
        markRelease(&done);
    });
    markAcquire(&done);
}

bool Dispatch::isMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

OperationQueue::OperationQueue(int width)
{
    m_pool.setMaxThreadCount(width);
}

OperationQueue::~OperationQueue()
{
    waitUntilAllOperationsAreFinished();
}

void OperationQueue::addOperation(std::function<void()> operation)
{
    startOn(&m_pool, std::move(operation), this);
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    m_pool.waitForDone();
    markAcquire(this);
}

int OperationQueue::maxConcurrentOperationCount() const
{
    return m_pool.maxThreadCount();
}
