#include "platform/MoveLeftovers.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/QuitSignal.h"

namespace {

std::atomic<MoveLeftovers::Hook> g_hook{nullptr};

// How long an ordinary quit waits for what is left before leaving it to the next start.
constexpr auto kQuitGrace = std::chrono::seconds(5);

class Worker
{
public:
    ~Worker()
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable())
            return;
        if (!m_idle.wait_for(lock, kQuitGrace, [this] { return m_queue.empty() && !m_running; })) {
            ConsoleLog::log(QStringLiteral("Moravel quits before the rest of a move's original went; the next start removes it"));
            m_abandon = true;
        }
        m_ending = true;
        m_wake.notify_all();
        lock.unlock();
        m_thread.join();
    }

    void add(MoveLeftovers::Work work)
    {
        // Counted from the hand-over on: a quit signal waits for it as for
        // any removal under way.
        auto underWay = std::make_shared<QuitSignal::HandedWork>();
        std::lock_guard lock(m_mutex);
        m_queue.push_back({std::move(work), std::move(underWay)});
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_wake.notify_all();
    }

    bool waitUntilDone(int timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_queue.empty() && !m_running; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_ending || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Piece piece = std::move(m_queue.front());
            m_queue.pop_front();
            m_running = true;
            lock.unlock();
            if (const MoveLeftovers::Hook hook = g_hook.load())
                hook();
            piece.work(m_abandon);
            piece = {};
            lock.lock();
            m_running = false;
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    struct Piece
    {
        MoveLeftovers::Work work;
        std::shared_ptr<QuitSignal::HandedWork> underWay;
    };
    std::deque<Piece> m_queue;
    bool m_running = false;
    bool m_ending = false;
    std::atomic<bool> m_abandon{false};
    std::thread m_thread;
};

// The worker of this process: a child forked from it has no thread of its
// own and gets a new one (what the parent queued is the parent's to do).
class Workers
{
public:
    ~Workers()
    {
        const std::lock_guard lock(m_mutex);
        if (m_owner == ::getpid())
            delete m_worker;
    }
    Worker &current()
    {
        const std::lock_guard lock(m_mutex);
        if (m_owner != ::getpid()) {
            m_worker = new Worker;
            m_owner = ::getpid();
        }
        return *m_worker;
    }

private:
    std::mutex m_mutex;
    Worker *m_worker = nullptr;
    pid_t m_owner = 0;
};

Worker &worker()
{
    static Workers workers;
    return workers.current();
}

} // namespace

void MoveLeftovers::handOver(Work work)
{
    worker().add(std::move(work));
}

bool MoveLeftovers::waitUntilDone(int timeoutMs)
{
    return worker().waitUntilDone(timeoutMs);
}

void MoveLeftovers::setHook(Hook hook)
{
    g_hook.store(hook);
}
