#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <mutex>

// The memory the picture decodes running side by side may hold together. A
// decode reserves what it may take at the most before it starts and gives it
// back when it is done; one that does not fit waits until enough is given
// back, and one that could never fit is refused at once. So however many
// cores decode at once and however large the pictures, the decodes together
// stay within the budget.
//
// A wait ends at the Stop of this thread's FileRemover::StopScope (the one
// Stop of a worker, whether it removes or decodes) or at a quit signal.
//
// Threads: any.
class DecodeBudget
{
public:
    // What all decodes together may hold.
    static constexpr qint64 kSharedBytes = qint64(640) * 1024 * 1024;

    explicit DecodeBudget(qint64 total);
    // The one every decode of the process shares.
    static DecodeBudget &shared();

    // Holds `bytes` of the budget until it goes.
    class Reservation
    {
    public:
        Reservation() = default;
        ~Reservation() { release(); }
        Reservation(Reservation &&other) noexcept;
        Reservation &operator=(Reservation &&other) noexcept;
        Reservation(const Reservation &) = delete;
        Reservation &operator=(const Reservation &) = delete;
        // False when the bytes were refused or a Stop ended the wait.
        bool held() const { return m_budget != nullptr; }
        void release();

    private:
        friend class DecodeBudget;
        DecodeBudget *m_budget = nullptr;
        qint64 m_bytes = 0;
    };

    enum class Refusal { None, TooLarge, Stopped };
    // Waits until `bytes` fit; an empty reservation, with why in *refusal,
    // when they never could or a Stop came first.
    Reservation reserve(qint64 bytes, Refusal *refusal = nullptr);

    qint64 total() const { return m_total; }
    qint64 inUse() const;
    // How many reserve() calls wait now (for tests that hold a decode).
    int waiting() const;

private:
    void giveBack(qint64 bytes);

    const qint64 m_total;
    mutable std::mutex m_lock;
    std::condition_variable m_returned;
    qint64 m_used = 0;
    int m_waiting = 0;
};
