/*
 * Writes row values behind one range check: set stores the size only after setState has accepted
 * the number.
 */
#include "vc/ToolRowStates.h"

bool ToolRowStates::setState(qint64 screenNumber, State state)
{
    if (!holds(screenNumber))
        return false;
    m_state[size_t(screenNumber)] = state;
    return true;
}

bool ToolRowStates::set(qint64 screenNumber, State state, qint64 fileSize)
{
    if (!setState(screenNumber, state))
        return false;
    m_fileSize[size_t(screenNumber)] = fileSize;
    return true;
}
