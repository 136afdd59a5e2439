#pragma once

#include <QtGlobal>
#include <optional>
#include <utility>

// A removal ends twice: the cleaning screen ends its progress, and the worker
// hands back its result. A tool screen goes on once both have come for the
// current removal, in whichever order; a result that a stopped, earlier
// removal hands back late is dropped. Main thread only.
template <typename Result> class CleanEndWait
{
public:
    // A new removal: forgets the last one's result and end. Returns the
    // number the worker hands back with its result.
    quint64 start()
    {
        ++m_number;
        m_result.reset();
        m_screenEnded = false;
        return m_number;
    }
    quint64 number() const { return m_number; }

    // The cleaning screen ended its progress.
    void screenEnded() { m_screenEnded = true; }
    // Forgets the screen's end, so that a repeated end does not act again.
    void clearScreenEnded() { m_screenEnded = false; }
    // The worker's result of removal `number`; false, and dropped, when a
    // newer removal started since.
    bool store(quint64 number, Result result)
    {
        if (number != m_number)
            return false;
        m_result = std::move(result);
        return true;
    }

    // Both ends of the current removal are here.
    bool ready() const { return m_screenEnded && m_result.has_value(); }
    const std::optional<Result> &result() const { return m_result; }

private:
    quint64 m_number = 0;
    std::optional<Result> m_result;
    bool m_screenEnded = false;
};
