/*
 * Decides whether two startup items, often from different scans, are the same.
 */
#include "startup/StartObject.h"

bool StartObject::compare(const StartObject &other) const
{
    if (m_name.isEmpty() || m_path.isEmpty())
        return false;
    return m_isLogin == other.m_isLogin && m_name == other.m_name && m_path == other.m_path;
}
