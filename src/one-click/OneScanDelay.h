#pragma once

#include <atomic>
#include <memory>

// The fixed pauses of the one-click scan: the worker's sleeps and the main
// thread's delayed steps and slides. Tests take the instant one.
class OneScanDelay
{
public:
    virtual ~OneScanDelay() = default;
    // Milliseconds a delayed main-thread step or an animation takes.
    virtual int pause(int milliseconds) const { return milliseconds; }
    // Sleeps the worker; a set stop flag ends the sleep within a poll.
    virtual void sleep(int milliseconds, const std::atomic<bool> *stop = nullptr);

    static std::shared_ptr<OneScanDelay> real();
    // No pause at all; a sleep only gives the processor away for a moment,
    // so that a wait that polls still does not spin.
    static std::shared_ptr<OneScanDelay> instant();
};
