#include "public/HoverTracker.h"

bool HoverTracker::enter()
{
    if (!m_installed || m_inside)
        return false;
    m_inside = true;
    return true;
}

bool HoverTracker::leave()
{
    if (!m_inside)
        return false;
    m_inside = false;
    // Removed while inside: the region is gone, so nothing reports the exit.
    return m_installed;
}
