#pragma once

#include <QStringList>

#include "uninstaller/AppItem.h"

class SearchApplications;

// The application inventory the adware scan reads: by default the
// uninstaller's adware instance (SearchApplications::shareSearchApplicationsForAdware).
// Tests put an inventory of their own in its place.
class AdwareInventory
{
public:
    // nullptr stands for the uninstaller's adware instance.
    explicit AdwareInventory(SearchApplications *applications = nullptr);
    virtual ~AdwareInventory() = default;

    // Starts gathering the applications below the roots; done() tells when
    // the list is complete. A filled inventory stays as it is.
    virtual void searchApplications(const QStringList &roots);
    // A scan is asked (clears an earlier stop) or stopped: the folder walk
    // behind searchApplications ends at its next folder.
    virtual void askSearch();
    virtual void stopSearch();
    virtual bool done() const;
    virtual AppItemList allApplications() const;

private:
    SearchApplications *applications() const;

    SearchApplications *m_applications;
};
