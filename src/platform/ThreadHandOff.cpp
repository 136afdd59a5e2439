/*
 * Under the thread sanitizer, a block travels in a runnable whose address is the token: released
 * before the hand-over, acquired before the block runs. Otherwise blocks pass through unchanged
 * and `done` is ignored.
 */
#include "platform/ThreadHandOff.h"

#include <memory>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

namespace {

class HandOff : public QRunnable
{
public:
    HandOff(std::function<void()> block, void *done)
        : m_block(std::move(block))
        , m_done(done)
    { }
    ~HandOff() override
    {
        // The captures must go before the release, so that whoever acquires `done` also sees their
        // destructors as finished.
        m_block = nullptr;
        if (m_done)
            ThreadHandOff::release(m_done);
    }
    void run() override
    {
        ThreadHandOff::acquire(this);
        m_block();
    }

private:
    std::function<void()> m_block;
    void *m_done;
};

} // namespace

void ThreadHandOff::start(QThreadPool *pool, std::function<void()> block, void *done)
{
    auto *hand = new HandOff(std::move(block), done);
    // Must come before start(): the pool may run and delete the runnable at once.
    release(hand);
    pool->start(hand);
}

std::function<void()> ThreadHandOff::wrap(std::function<void()> block, void *done)
{
    // Shared because std::function must be copyable; `done` is released when the last copy goes,
    // not when the block returns.
    auto hand = std::make_shared<HandOff>(std::move(block), done);
    release(hand.get());
    return [hand] { hand->run(); };
}

void ThreadHandOff::release(void *token)
{
    __tsan_release(token);
}

void ThreadHandOff::acquire(void *token)
{
    __tsan_acquire(token);
}

#else

void ThreadHandOff::start(QThreadPool *pool, std::function<void()> block, void *)
{
    pool->start(std::move(block));
}

std::function<void()> ThreadHandOff::wrap(std::function<void()> block, void *)
{
    return block;
}

void ThreadHandOff::release(void *)
{ }

void ThreadHandOff::acquire(void *)
{ }

#endif
