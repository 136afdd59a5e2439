/*
 * Counts the bytes lent out under one mutex. reserve adds to the count and returns a Reservation
 * pointing back at its budget; release hands the bytes to giveBack, which subtracts them and wakes
 * the waiters. A budget must therefore outlive its reservations.
 */
#include "platform/DecodeBudget.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/FileRemover.h"

namespace {

// How often a waiting decode looks at its Stop.
constexpr std::chrono::milliseconds kStopLook(50);

} // namespace

DecodeBudget::DecodeBudget(qint64 total)
    : m_total(total)
{ }

DecodeBudget &DecodeBudget::shared()
{
    static DecodeBudget budget(kSharedBytes);
    return budget;
}

DecodeBudget::Reservation DecodeBudget::reserve(qint64 bytes, Refusal *refusal)
{
    Reservation reservation;
    Refusal why = Refusal::None;
    bytes = std::max<qint64>(bytes, 0);
    if (bytes > m_total) {
        why = Refusal::TooLarge;
    } else {
        std::unique_lock<std::mutex> locker(m_lock);
        ++m_waiting;
        // With a total of 100 and 70 in use, 40 waits until 10 come back. Only giveBack notifies,
        // so the wait is timed to notice a Stop too.
        while (m_used + bytes > m_total && !FileRemover::stopRequested())
            m_returned.wait_for(locker, kStopLook);
        --m_waiting;
        // Room decides, not the Stop: bytes that fit are granted even after one.
        if (m_used + bytes > m_total) {
            why = Refusal::Stopped;
        } else {
            m_used += bytes;
            reservation.m_budget = this;
            reservation.m_bytes = bytes;
        }
    }
    if (refusal)
        *refusal = why;
    return reservation;
}

qint64 DecodeBudget::inUse() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_used;
}

int DecodeBudget::waiting() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_waiting;
}

void DecodeBudget::giveBack(qint64 bytes)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_used -= bytes;
    }
    // Waiters want different amounts; waking just one could pick one that still does not fit.
    m_returned.notify_all();
}

DecodeBudget::Reservation::Reservation(Reservation &&other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr))
    , m_bytes(std::exchange(other.m_bytes, 0))
{ }

DecodeBudget::Reservation &DecodeBudget::Reservation::operator=(Reservation &&other) noexcept
{
    if (this != &other) {
        release();
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void DecodeBudget::Reservation::release()
{
    // Emptied while giving back, so a second release returns nothing twice.
    if (m_budget)
        std::exchange(m_budget, nullptr)->giveBack(std::exchange(m_bytes, 0));
}
