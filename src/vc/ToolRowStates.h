#pragma once

#include <QtGlobal>
#include <array>

// What each tool's list row shows, by screen number: its state and the size
// its last scan found. Numbers outside the slots are ignored.
class ToolRowStates
{
public:
    enum State : qint64 { Idle = 0, Busy = 1, Finished = 2 };

    qint64 state(qint64 screenNumber) const { return holds(screenNumber) ? m_state[size_t(screenNumber)] : 0; }
    qint64 fileSize(qint64 screenNumber) const { return holds(screenNumber) ? m_fileSize[size_t(screenNumber)] : 0; }
    // False, changing nothing, for a number without a slot.
    bool setState(qint64 screenNumber, State state);
    bool set(qint64 screenNumber, State state, qint64 fileSize);

private:
    static constexpr int slotCount = 20;
    static bool holds(qint64 screenNumber) { return screenNumber >= 0 && screenNumber < slotCount; }

    std::array<qint64, slotCount> m_state{};
    std::array<qint64, slotCount> m_fileSize{};
};
