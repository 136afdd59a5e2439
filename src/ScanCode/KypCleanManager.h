#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>

#include "ScanCode/CacheScanner.h"
#include "ScanCode/CleanReport.h"
#include "ScanCode/ScanInputObject.h"
#include "public/CleanData.h"

// The system-junk engine: the junk categories 0-20 (0-7 are scanned), their
// search roots, one scan over the enabled categories, the results per
// category until the next scan, their totals and check edits, and the clean.
//
// Two process-wide instances share nothing but the user defaults: the
// application's, and the silent one of the status-bar popup, which posts no
// notifications. Scans and cleans run on a global-queue worker and block it;
// the screens read and edit the results on the main thread after a scan.
class KypCleanManager
{
public:
    static constexpr int kScannedModules = 8;
    static constexpr int kModuleCount = 21;

    // Leaves counted and their sizes added.
    struct Totals
    {
        qint64 count = 0;
        qint64 size = 0;
    };

    explicit KypCleanManager(bool isMenu = false);
    ~KypCleanManager();
    KypCleanManager(const KypCleanManager &) = delete;
    KypCleanManager &operator=(const KypCleanManager &) = delete;

    static KypCleanManager *shareKypCLean();
    static KypCleanManager *shareKypCLeanForMenu();

    // Once per instance: finds the photo library, makes the scanner and the roots.
    void initDiscPath();
    // One full scan, synchronous. False at once when a scan or a clean of
    // this instance runs, and before initDiscPath.
    // False at once, too, when stopped since askDiskScan().
    bool scanDiskFile();
    bool isScanning() const { return m_isScanning.load(); }
    bool isCleaning() const { return m_isCleaning.load(); }
    // Called where a scan is asked for (the screen's thread), before the
    // worker runs scanDiskFile: forgets an earlier stop, so a stop pressed at
    // any moment from here on ends the coming scan.
    void askDiskScan();
    void stopDiskScan();
    // A stop since askDiskScan(): the scan it ended (or will end) was cut short.
    bool scanStopped() const { return m_stopScan.load(); }

    // The category's scan switch, stored under its localised name; on when absent.
    bool needScan(int module) const;
    // Empties the results; does nothing while a scan or a clean of this instance runs.
    void createEmptyData();
    // The live result store (empty before initDiscPath).
    CacheScanner::Store &discData();
    // Whether the category's task completed before any stop.
    bool bScanFinsh(int module) const;

    // Localised name, list icon (an image name) and localised description of a category.
    static QString convertModule(int module);
    static QString convertImageModule(int module);
    static QString convertModuleDest(int module);

    qint64 issueCount(int module);
    qint64 issueCountNoCheck(int module);
    qint64 totleSize(int module);
    qint64 totleSizeNoCheck(int module);
    qint64 totleSizeAllModule();
    qint64 totleSizeWithoutCheckAllModule();
    qint64 totleIssueAllModule();
    qint64 totleIssueNoCheckAllModule();

    // 0 when no leaf is checked, 2 when every leaf is, 1 otherwise.
    int checkStatus();
    static int checkStatus(const ScaneOuputObjectList &items);
    void setCheck(int module, bool check);
    bool hasCheck(int module);
    void setAllCheck(bool check);
    // The categories holding a checked item, in store order.
    QList<int> needCleanModule();
    // Takes that very item out of the category's list.
    void ignoreData(const ScaneOuputObjectPtr &item, int module);

    // One line per category with a checked item, for the cleaning screen.
    // Reads a copy of the lists taken under the store lock: a running clean
    // changes them on its worker.
    void createCleanData();
    CleanDataList cleanData() const;
    // Removes every checked item for good, one category per parallel
    // iteration, and returns the totals. What still exists afterwards stays
    // in its list, marked with why, and is reported; a folder part removed is
    // measured again, so the totals and each line's size are what went. While a scan or another clean of
    // this instance runs it removes nothing and returns an empty report: the
    // lists are not the ones the user checked. The lines of a refused clean
    // are marked failed and finished, so that its cleaning screen ends.
    CleanReport clearDiskFile();
    // The running clean stops before its next item in every category.
    void clearStop() { m_stopClear = true; }

    bool isMenu() const { return m_isMenu; }
    bool hasInitPath() const { return m_hasInitPath; }
    QString iPhotoLibPath() const { return m_iPhotoLibPath; }
    CacheScanner *scanDisk() const { return scanner(); }
    QList<ScanInputObject> userCacheArray() const { return m_userCacheArray; }
    QList<ScanInputObject> userLogArray() const { return m_userLogArray; }
    QList<ScanInputObject> IOSSoftwareArray() const { return m_IOSSoftwareArray; }
    QList<ScanInputObject> IOSPhotoArray() const { return m_IOSPhotoArray; }

private:
    CacheScanner *scanner() const { return m_scanner.load(std::memory_order_acquire); }
    ScaneOuputObjectList *listFor(int module);
    Totals moduleTotals(int module, bool checkedOnly);
    Totals storeTotals(bool checkedOnly);
    CleanReport cleanStore();
    void cleanModule(int module, ScaneOuputObjectList &list, CleanReport &report, const CleanDataList &lines);
    static void markStayed(ScaneOuputObject &item, CleanReport &report, const QString &why);
    static void countPartlyRemoved(int module, ScaneOuputObject &item, CleanReport &report);
    void postOnMain(const QString &name, const QVariant &object) const;

    const bool m_isMenu;
    std::unique_ptr<CacheScanner> m_scanDisk;
    // The scanner as other threads see it: set once, by initDiscPath.
    std::atomic<CacheScanner *> m_scanner{nullptr};
    CacheScanner::Store m_emptyStore;
    QList<ScanInputObject> m_userCacheArray;
    QList<ScanInputObject> m_userLogArray;
    QList<ScanInputObject> m_IOSSoftwareArray;
    QList<ScanInputObject> m_IOSPhotoArray;
    QString m_iPhotoLibPath;
    std::atomic<bool> m_hasInitPath{false};
    std::atomic<bool> m_isScanning{false};
    // A stop since the last askDiskScan, also before the scanner exists.
    std::atomic<bool> m_stopScan{false};
    std::atomic<bool> m_isCleaning{false};
    std::atomic<bool> m_stopClear{false};
    // Taken to start or refuse a scan or a clean: they never overlap.
    QMutex m_busyLock;
    QMutex m_initLock;
    mutable QMutex m_cleanDataLock;
    // Held while a clean takes items out of the lists and while a copy of them is taken.
    mutable QMutex m_storeLock;
    CleanDataList m_cleanData;
    // The lines of the clean that runs, which a refused one leaves alone.
    CleanDataList m_runningLines;
};
