#include "alias-shredder/SortMode.h"

SortMode &SortMode::shareSortMode()
{
    static SortMode mode;
    return mode;
}

void SortMode::reset()
{
    m_ascending = false;
    m_nameAscending = false;
    m_typeascending = false;
}
