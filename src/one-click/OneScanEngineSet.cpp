/*
 * Routes one-click requests by module number to the process-wide engines, which hold the results
 * themselves. The one state kept here is m_junkLines, which createCleanData() fills and clean()
 * settles and empties, so for junk the first must come before the second. A number without a case
 * does nothing, or yields 0 or an empty list. The browser engine has no module number and takes
 * part just in the busy tests and the general stop.
 */
#include "one-click/OneScanEngineSet.h"

#include "Adware/AdwareScanner.h"
#include "ScanCode/KypCleanManager.h"
#include "browser/BroswerManager.h"
#include "duplicates/DuplicateFile.h"
#include "large-old/OldFileScan.h"
#include "one-click/OneScanModules.h"
#include "platform/ConsoleLog.h"
#include "startup/StartupFunction.h"

namespace {

KypCleanManager &junk()
{
    return *KypCleanManager::shareKypCLean();
}

AdwareScanner &adware()
{
    return *AdwareScanner::shareInstance();
}

DuplicateFile &duplicates()
{
    return *DuplicateFile::shareDuplicateFile();
}

OldFileScan &largeOld()
{
    return *OldFileScan::shareOldFileScan();
}

StartupFunction &startup()
{
    return *StartupFunction::shareStartupFunction();
}

} // namespace

// The startup engine is not asked, so its scan does not make the page busy.
bool OneScanEngineSet::isScanning() const
{
    return junk().isScanning() || adware().isScanning() || duplicates().isScanning() || largeOld().isScanning()
        || BroswerManager::shareBroswerManager().isScanning();
}

bool OneScanEngineSet::isBusy() const
{
    return isScanning() || junk().isCleaning() || BroswerManager::shareBroswerManager().isCleaning();
}

// Duplicates get oneScanStop() here, which keeps their results, whereas stop() calls
// oneScanStopEmpty(), after which none are held.
void OneScanEngineSet::stopScanWithOne()
{
    junk().stopDiskScan();
    adware().stopScan();
    duplicates().oneScanStop();
    largeOld().stop();
    BroswerManager::shareBroswerManager().stopScan();
}

void OneScanEngineSet::scan(int module, const QStringList &folders)
{
    switch (module) {
    case OneScanModules::SystemJunk:
        junk().initDiscPath();
        // A refusal is just logged: the caller gets no sign of it, and scan() returns as it does
        // after a scan that ran.
        if (!junk().scanDiskFile())
            ConsoleLog::log(QStringLiteral("one-click scan: the junk engine refused to scan"));
        break;
    case OneScanModules::Adware:
        adware().startScan();
        break;
    case OneScanModules::Duplicates:
        duplicates().listDupFile_new(folders);
        break;
    case OneScanModules::LargeOld:
        largeOld().scanOldFile_New(folders);
        break;
    case OneScanModules::Startup:
        startup().scanObjects();
        break;
    default:
        break;
    }
}

// Since this makes an engine forget an earlier stop, it belongs before scan(); called later, it
// could discard a Stop meant for the running scan.
void OneScanEngineSet::askScan(int module)
{
    if (module == OneScanModules::SystemJunk)
        junk().askDiskScan();
    else if (module == OneScanModules::LargeOld)
        largeOld().askScan();
    else if (module == OneScanModules::Adware)
        adware().askScan();
    else if (module == OneScanModules::Duplicates)
        duplicates().askScan();
}

// Startup has no case here, so its engine keeps whatever its last scan found.
void OneScanEngineSet::createEmptyData(int module)
{
    switch (module) {
    case OneScanModules::SystemJunk:
        junk().createEmptyData();
        break;
    case OneScanModules::Adware:
        adware().createEmptyData();
        break;
    case OneScanModules::Duplicates:
        duplicates().createEmptyData();
        break;
    case OneScanModules::LargeOld:
        largeOld().createEmptyData();
        break;
    default:
        break;
    }
}

void OneScanEngineSet::stop(int module)
{
    switch (module) {
    case OneScanModules::SystemJunk:
        junk().stopDiskScan();
        break;
    case OneScanModules::Adware:
        adware().stopScan();
        break;
    case OneScanModules::Duplicates:
        // The page waits for the scan to end before it says it stopped:
        // what was walked is not grouped, and a stopped scan holds none.
        duplicates().oneScanStopEmpty();
        break;
    case OneScanModules::LargeOld:
        largeOld().stop();
        break;
    default:
        break;
    }
}

// The unit depends on the module, bytes for four of them and a count of items for Startup, so a
// sum across modules has to leave Startup out.
qint64 OneScanEngineSet::checkedMeasure(int module) const
{
    switch (module) {
    case OneScanModules::SystemJunk:
        return junk().totleSizeAllModule();
    case OneScanModules::Adware:
        return adware().selectSize();
    case OneScanModules::Duplicates:
        return duplicates().allFileSizeWithCheck();
    case OneScanModules::LargeOld:
        return largeOld().allCheckSize();
    case OneScanModules::Startup:
        return startup().checkItemCount();
    default:
        return 0;
    }
}

qint64 OneScanEngineSet::allMeasure(int module) const
{
    switch (module) {
    case OneScanModules::SystemJunk:
        // "WithoutCheck" means regardless of the check mark, not the unchecked results alone; the
        // same holds for the duplicates call below.
        return junk().totleSizeWithoutCheckAllModule();
    case OneScanModules::Adware:
        return adware().size();
    case OneScanModules::Duplicates:
        return duplicates().allFileSizeWithoutCheck();
    case OneScanModules::LargeOld:
        return largeOld().allSize();
    case OneScanModules::Startup:
        return startup().itemCount();
    default:
        return 0;
    }
}

CleanDataList OneScanEngineSet::createCleanData(int module)
{
    switch (module) {
    case OneScanModules::SystemJunk:
        junk().createCleanData();
        // The list holds pointers, so the lines kept here are the very ones the cleaning screen
        // receives, and what clean() sets on them shows up there.
        m_junkLines = junk().cleanData();
        return m_junkLines;
    case OneScanModules::Adware:
        adware().createCleanData();
        return adware().adwareCleanData();
    case OneScanModules::Duplicates:
        duplicates().createCleanData();
        return duplicates().duplicateCleanData();
    case OneScanModules::LargeOld:
        largeOld().createCleanData();
        return largeOld().oldCleanData();
    default:
        return {};
    }
}

qint64 OneScanEngineSet::clean(int module)
{
    switch (module) {
    case OneScanModules::SystemJunk: {
        // The engine runs first, because the loop below takes a line still unfinished after this
        // call for one it did not handle.
        const qint64 removed = junk().clearDiskFile().removeSize();
        // A clean the engine refused (a tool screen cleans) touched none of
        // them: they end failed, so the cleaning screen still finishes.
        for (const CleanDataPtr &line : std::as_const(m_junkLines)) {
            if (!line->finish()) {
                // The failure is set before the finish, so a line does not count as finished
                // without it. Lines the engine finished itself keep their outcome.
                line->setFailed(true);
                line->setFinish(true);
            }
        }
        // Emptied so that a later clean without a new createCleanData() does not touch the lines
        // of this one.
        m_junkLines.clear();
        return removed;
    }
    case OneScanModules::Adware:
        // What left the disk, a Stop's or a failure's part of a folder too.
        adware().clearData();
        return adware().cleanedBytes();
    case OneScanModules::Duplicates: {
        const CleanResultPtr result = duplicates().clear();
        // A null result counts as nothing removed.
        return result ? result->totleSize() : 0;
    }
    case OneScanModules::LargeOld: {
        const CleanResultPtr result = largeOld().clean();
        return result ? result->totleSize() : 0;
    }
    case OneScanModules::Startup: {
        // The checked items go to the engine in one call, which is left out when there are none.
        // Trouble is just logged, as startup frees no bytes and returns 0 either way.
        StartObjectList checked;
        for (const StartObjectPtr &item : startup().enableObjs())
            if (item->isCheck())
                checked << item;
        if (!checked.isEmpty() && !startup().setObjsEnable(checked, true))
            ConsoleLog::log(QStringLiteral("one-click clean: not every checked startup item could be switched off"));
        return 0;
    }
    default:
        return 0;
    }
}
