#pragma once

#include <QSemaphore>
#include <QString>
#include <atomic>

#include "platform/JunkFolderWalk.h"

// Holds the system junk scan's walk right after it has listed one folder,
// once, until let go (at the latest when this goes). Only the scan of the
// application's engine is held: the start page measures the same folders on
// an engine of its own.
class HeldJunkWalk
{
public:
    explicit HeldJunkWalk(const QString &folder);
    ~HeldJunkWalk();
    HeldJunkWalk(const HeldJunkWalk &) = delete;
    HeldJunkWalk &operator=(const HeldJunkWalk &) = delete;

    // Waits, turning the event loop, until the walk is held there.
    bool reached();
    // Waits until the scan's category has reported (the others go on while one is held).
    static bool categoryDone(int module);
    void release();

private:
    const QString m_folder;
    QSemaphore m_reached;
    QSemaphore m_gate;
    std::atomic<bool> m_once{false};
    bool m_released = false;
    JunkFolderWalk::ListedHook m_hook;
};
