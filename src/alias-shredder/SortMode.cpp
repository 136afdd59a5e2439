/*
 * Creates the shared SortMode on first use and sets its three directions back to false.
 */
#include "alias-shredder/SortMode.h"

#include "platform/SharedInstance.h"

SortMode &SortMode::shareSortMode()
{
    static SharedInstance<SortMode> shared([] { return new SortMode; });
    return *shared.get();
}

void SortMode::reset()
{
    m_ascending = false;
    m_nameAscending = false;
    m_typeascending = false;
}
