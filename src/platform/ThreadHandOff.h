#pragma once

#include <QThreadPool>
#include <functional>

// Hands blocks to Qt's pools and event queue. Qt is not built for the thread
// sanitizer, so it cannot see that a queued block runs after the code that
// queued it, nor that a wait returns after the block (and its captures) are
// gone; in sanitizer builds these calls mark both. Elsewhere they add nothing.
class ThreadHandOff
{
public:
    // Starts the block on the pool; when `done` is given, its end is released on it.
    static void start(QThreadPool *pool, std::function<void()> block, void *done = nullptr);
    // The block, wrapped to acquire what the caller released before handing it over.
    static std::function<void()> wrap(std::function<void()> block, void *done = nullptr);
    static void release(void *token);
    static void acquire(void *token);
};
