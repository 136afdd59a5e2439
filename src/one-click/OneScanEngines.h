#pragma once

#include <QStringList>

#include "public/CleanData.h"

// What the one-click scan asks of the engines of its five modules (module
// numbers of OneScanModules). The calls of scan, clean and the waits are
// synchronous and run on the one-click worker; the measures and stops may
// come from any thread. Tests put an engine set of their own in.
class OneScanEngines
{
public:
    virtual ~OneScanEngines() = default;

    // A scan of the junk, adware, duplicate, large-and-old or privacy engine runs.
    virtual bool isScanning() const = 0;
    // One of those engines scans, or the junk or privacy engine cleans: the
    // one-click page refuses its Scan and Clean meanwhile.
    virtual bool isBusy() const { return isScanning(); }
    // Asks every one of those engines to stop, leaving the duplicate results as they were.
    virtual void stopScanWithOne() = 0;

    // One module's scan of its folders (the junk engine prepares its roots
    // first; adware and startup take no folders).
    virtual void scan(int module, const QStringList &folders) = 0;
    // Before a module's scan, where it is asked for: the engine forgets an
    // earlier stop, so a stop from then on ends that scan.
    virtual void askScan(int /*module*/) { }
    virtual void createEmptyData(int module) = 0;
    // The Stop button: the module's running scan ends soon. Startup has none.
    virtual void stop(int module) = 0;

    // Bytes of the checked results and of all results; items for startup.
    virtual qint64 checkedMeasure(int module) const = 0;
    virtual qint64 allMeasure(int module) const = 0;

    // The module's clean lines for the cleaning screen (none for startup).
    virtual CleanDataList createCleanData(int module) = 0;
    // Removes the module's checked results and returns the bytes removed;
    // for startup, switches the checked items off and returns 0.
    virtual qint64 clean(int module) = 0;
};
