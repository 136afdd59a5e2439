#include "uninstaller/SearchApplications.h"

SearchApplications *SearchApplications::shareSearchApplications()
{
    static SearchApplications *instance = new SearchApplications();
    return instance;
}

void SearchApplications::stopWait()
{
    m_stop = true;
}

bool SearchApplications::isStopped() const
{
    return m_stop;
}
