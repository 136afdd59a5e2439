/*
 * Stops one scan worker inside the walk's listed hook by means of two semaphores. The constructor
 * publishes the shared state before it installs the hook; the worker then signals that it has
 * arrived and sleeps until release() opens the gate. The destructor goes the other way round: it
 * wakes the worker, removes the hook, then drops the state.
 */
#include "support/HeldJunkWalk.h"

#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <mutex>

#include "ScanCode/CacheScanner.h"
#include "ScanCode/KypCleanManager.h"
#include "platform/JunkFolderWalk.h"

struct HeldJunkWalk::State
{
    explicit State(const QString &folder)
        : folder(folder)
    { }
    const QString folder;
    QSemaphore reached;
    QSemaphore gate;
    std::atomic<bool> once{false};
};

namespace {

std::mutex g_heldJunkWalkLock;
std::shared_ptr<HeldJunkWalk::State> g_state;

std::shared_ptr<HeldJunkWalk::State> heldState()
{
    // Copying the pointer under the lock gives the worker a share of its own, whatever the test
    // thread sets next.
    const std::lock_guard<std::mutex> lock(g_heldJunkWalkLock);
    return g_state;
}

void setHeldState(std::shared_ptr<HeldJunkWalk::State> state)
{
    const std::lock_guard<std::mutex> lock(g_heldJunkWalkLock);
    g_state = std::move(state);
}

// Never destroyed: a worker that took the hook just before it was taken
// away still calls a live function.
const JunkFolderWalk::ListedHook &listedHook()
{
    static const JunkFolderWalk::ListedHook hook = [](const QString &listed) {
        // Held by this worker: a hold let go as its owner goes wakes on
        // state that is still there.
        const std::shared_ptr<HeldJunkWalk::State> state = heldState();
        if (!state || listed != state->folder)
            return;
        const CacheScanner *scanner = KypCleanManager::shareKypCLean()->scanDisk();
        // The flag is tested last, so a listing of the folder while this scanner is idle does not
        // use up the single hold.
        if (scanner && scanner->scanning() && !state->once.exchange(true)) {
            state->reached.release();
            state->gate.acquire();
        }
    };
    return hook;
}

} // namespace

HeldJunkWalk::HeldJunkWalk(const QString &folder)
    : m_state(std::make_shared<State>(folder))
{
    setHeldState(m_state);
    JunkFolderWalk::setListedHook(&listedHook());
}

HeldJunkWalk::~HeldJunkWalk()
{
    release();
    JunkFolderWalk::setListedHook(nullptr);
    setHeldState(nullptr);
}

bool HeldJunkWalk::reached()
{
    // Only looks at the count and takes nothing, so it may be asked again.
    return QTest::qWaitFor([this] { return m_state->reached.available() > 0; }, 60000);
}

bool HeldJunkWalk::categoryDone(int module)
{
    return QTest::qWaitFor(
        [module] {
            const CacheScanner *scanner = KypCleanManager::shareKypCLean()->scanDisk();
            return scanner && scanner->bScanFinsh(module);
        },
        60000);
}

void HeldJunkWalk::release()
{
    if (m_released)
        return;
    m_released = true;
    // Let go before the walk arrives, the permit stays in the gate and the worker passes straight
    // through.
    m_state->gate.release();
}
