#pragma once

#include <QString>
#include <memory>

// Holds the system junk scan's walk right after it has listed one folder,
// once, until let go (at the latest when this goes). Only the scan of the
// application's engine is held: the start page measures the same folders on
// an engine of its own.
//
// Threads: the walk's workers reach the hold through a hook that never goes
// and state they share, so one woken as this goes touches nothing gone.
class HeldJunkWalk
{
public:
    explicit HeldJunkWalk(const QString &folder);
    ~HeldJunkWalk();
    HeldJunkWalk(const HeldJunkWalk &) = delete;
    HeldJunkWalk &operator=(const HeldJunkWalk &) = delete;

    // Waits, turning the event loop, until the walk is held there (a hang
    // guard with room for a loaded machine bounds the waits).
    bool reached();
    // Waits until the scan's category has reported (the others go on while one is held).
    static bool categoryDone(int module);
    void release();

    struct State;

private:
    std::shared_ptr<State> m_state;
    bool m_released = false;
};
