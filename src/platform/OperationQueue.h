#pragma once

#include <QThreadPool>
#include <functional>

// A queue of operations run at most `width` at a time.
class OperationQueue
{
public:
    explicit OperationQueue(int width);
    ~OperationQueue();
    void addOperation(std::function<void()> operation);
    void waitUntilAllOperationsAreFinished();
    int maxConcurrentOperationCount() const;

private:
    QThreadPool m_pool;
};
