#pragma once

#include <QSemaphore>
#include <atomic>

#include "platform/RemovalStep.h"
#include "support/StepTrigger.h"

// Holds a removal at the n-th time it reaches a step (on the clean's worker)
// until release(), so a screen test can press Stop at that very instant: the
// removal then looks at the Stop right after the hold. Released when it goes.
class HeldStep
{
public:
    HeldStep(RemovalStep::Step step, int occurrence);
    ~HeldStep();
    HeldStep(const HeldStep &) = delete;
    HeldStep &operator=(const HeldStep &) = delete;

    // Whether the removal is being held there (or was).
    bool reached() const { return m_reached.load(); }
    void release();

private:
    std::atomic<bool> m_reached{false};
    QSemaphore m_open;
    StepTrigger m_trigger;
};
