#pragma once

#include <QSemaphore>
#include <QString>
#include <atomic>

#include "platform/FileRemover.h"
#include "platform/RemovalStep.h"

// The remover of the process while it lives. The removal (for good) of one
// item runs as usual until it has passed `checks` of its stop checks, one
// between two entries, then waits there until release(): a test presses STOP
// in the middle of a folder, whatever else the clean removes meanwhile on
// other threads. Every other item is removed as usual.
class MidRemovalHold : public FileRemover
{
public:
    MidRemovalHold(const QString &held, int checks);
    ~MidRemovalHold() override;
    MidRemovalHold(const MidRemovalHold &) = delete;
    MidRemovalHold &operator=(const MidRemovalHold &) = delete;

    bool removeItem(const QString &path) override;

    // Whether the removal waits (or waited) at the check.
    bool reached() const { return m_reached.load(); }
    void release();

private:
    static void onStep(RemovalStep::Step step);

    const QString m_held;
    const int m_checks;
    std::atomic<int> m_passed{0};
    std::atomic<bool> m_reached{false};
    QSemaphore m_open;
};
