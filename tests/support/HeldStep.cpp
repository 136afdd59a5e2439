#include "support/HeldStep.h"

HeldStep::HeldStep(RemovalStep::Step step, int occurrence)
    : m_trigger(step, occurrence, [this] {
        m_reached.store(true);
        // Bounded: a test that never lets go must not hang the binary.
        m_open.tryAcquire(1, 20000);
    })
{ }

HeldStep::~HeldStep()
{
    release();
}

void HeldStep::release()
{
    if (m_open.available() == 0)
        m_open.release();
}
