/*
 * Starts one blocking task for each pool thread, which reports in and then sleeps until the
 * destructor opens the gate.
 */
#include "support/HeldQueue.h"

#include <QSemaphore>
#include <QThreadPool>

#include "platform/Dispatch.h"

struct HeldQueue::Gate
{
    QSemaphore taken;
    QSemaphore open;
};

HeldQueue::HeldQueue()
    : m_gate(std::make_shared<Gate>())
    , m_threads(Dispatch::globalQueue()->maxThreadCount())
{
    for (int i = 0; i < m_threads; ++i) {
        Dispatch::globalQueue()->start([gate = m_gate] {
            gate->taken.release();
            gate->open.acquire();
        });
    }
    // Gives up after 10 seconds if other work keeps a thread busy.
    m_held = m_gate->taken.tryAcquire(m_threads, 10000);
}

HeldQueue::~HeldQueue()
{
    m_gate->open.release(m_threads);
}
