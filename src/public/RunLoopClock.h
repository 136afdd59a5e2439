#pragma once

#include <QtGlobal>
#include <functional>

// Timers of the main run loop behind a seam, so that timed screen logic can be
// stepped by hand in tests instead of waiting for real time.
class RunLoopClock
{
public:
    using TimerId = quint64;

    virtual ~RunLoopClock() = default;

    // Calls the block every `milliseconds` until cancelled.
    virtual TimerId repeat(int milliseconds, std::function<void()> block) = 0;
    // Calls the block once, `milliseconds` from now.
    virtual TimerId once(int milliseconds, std::function<void()> block) = 0;
    // Stops a timer; unknown or already fired ids are ignored.
    virtual void cancel(TimerId id) = 0;

    // The clock of the main thread's event loop.
    static RunLoopClock &main();
};
