/*
 * Passes each inventory request of the adware scan on to one application search. The search is
 * looked up anew on every call: the one given to the constructor, or the shared adware instance
 * when that was null.
 */
#include "Adware/AdwareInventory.h"

#include "uninstaller/SearchApplications.h"

AdwareInventory::AdwareInventory(SearchApplications *applications)
    : m_applications(applications)
{ }

SearchApplications *AdwareInventory::applications() const
{
    return m_applications ? m_applications : SearchApplications::shareSearchApplicationsForAdware();
}

void AdwareInventory::searchApplications(const QStringList &roots)
{
    applications()->searchApplications(roots);
}

void AdwareInventory::askSearch()
{
    applications()->askSearch();
}

void AdwareInventory::stopSearch()
{
    applications()->stopSearch();
}

bool AdwareInventory::done() const
{
    return applications()->done();
}

AppItemList AdwareInventory::allApplications() const
{
    return applications()->allApplications();
}
