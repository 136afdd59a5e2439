/*
 * Runs functions on a thread pool of its own, at most the given width at once; the destructor
 * waits for those still queued or running.
 */
#include "platform/OperationQueue.h"

#include "platform/ThreadHandOff.h"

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
    ThreadHandOff::start(&m_pool, std::move(operation), this);
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    m_pool.waitForDone();
    // Comes after the wait, with the key addOperation() passed.
    ThreadHandOff::acquire(this);
}

int OperationQueue::maxConcurrentOperationCount() const
{
    return m_pool.maxThreadCount();
}
