#pragma once

#include <memory>

class QSemaphore;

// Takes every thread of the global queue until it goes, so a scan or clean
// that a screen queues there waits while its running state shows.
class HeldQueue
{
public:
    HeldQueue();
    ~HeldQueue();
    HeldQueue(const HeldQueue &) = delete;
    HeldQueue &operator=(const HeldQueue &) = delete;

    // Whether every thread was taken.
    bool held() const { return m_held; }

private:
    struct Gate;
    // Shared with the holding blocks: they still leave the gate's semaphore
    // after this object is gone.
    std::shared_ptr<Gate> m_gate;
    const int m_threads;
    bool m_held = false;
};
