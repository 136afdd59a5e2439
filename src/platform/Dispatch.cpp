#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>
#include <numeric>
#include <vector>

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
    std::vector<int> indices(static_cast<size_t>(count));
    std::iota(indices.begin(), indices.end(), 0);
    int start = 0;
    int done = 0;
    ThreadHandOff::release(&start);
    QtConcurrent::blockingMap(QThreadPool::globalInstance(), indices, [&](int i) {
        ThreadHandOff::acquire(&start);
        block(i);
        ThreadHandOff::release(&done);
    });
    ThreadHandOff::acquire(&done);
}

bool Dispatch::isMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
