#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <atomic>
#include <optional>

#include "public/CleanData.h"
#include "public/CleanResult.h"
#include "public/ScaneOuputObject.h"

// The iTunes junk engine: what device syncing leaves in the home folder, in
// five categories, kept as a result model that the screens show and check, the
// clean-job list for the cleaning screen, and the clean, which deletes the
// checked leaves at once (never to the Trash).
//
//   0 device backups        groups by device title, leaves = backup folders
//   1 application archives  flat; icons taken out of the archives into a cache
//   2 software updates      groups = updates folders, leaves = their entries
//   3 broken downloads      flat
//   4 artwork cache         flat, at most one item
//
// Items: `icon` holds an image name or an icon file path; an empty icon means
// the file manager's icon for the item's path.
//
// Threads: scans and cleans run synchronously on the caller's worker (the
// screen's global-queue block); stopScan and stopClean come from the main
// thread. The icon extraction runs on one more global-queue block and only
// sets icons (ScaneOuputObject locks them). The result lists are swapped and
// edited under a lock; the screens read them on the main thread once a scan
// or clean has returned.
class ItunesScanner
{
public:
    enum Module { Backups = 0, Applications = 1, Updates = 2, Downloads = 3, ArtworkCache = 4 };
    static constexpr int kModuleCount = 5;

    // The group that collects backups without a readable Info.plist.
    static const QString kBrokenBackup;

    static ItunesScanner *shareInstance();

    ItunesScanner() = default;
    virtual ~ItunesScanner() = default;
    ItunesScanner(const ItunesScanner &) = delete;
    ItunesScanner &operator=(const ItunesScanner &) = delete;

    // Scan, in the order 2, 3, 0, 1, 4; each category replaces its list when
    // it ends. Posts "itunePathScanModuleFinsh" (object: the path) per entry.
    // A stop since askScan() ends it at once.
    void startScan();
    // Called where a scan is asked for (the screen's thread), before the
    // worker runs startScan: forgets an earlier stop, so a stop pressed at any
    // moment from here on ends the coming scan.
    void askScan() { m_isCancelled = false; }
    void stopScan() { m_isCancelled = true; }
    bool isCancelled() const { return m_isCancelled.load(); }
    void scanUpdateFiles();
    void scanBreakDownload();
    void scanBackup();
    void scanAppFiles();
    void scanCache();

    // The tree below the folder: links neither entered nor counted, hidden
    // entries counted, an empty file 1000 bytes; partial after a stop.
    qint64 directorySize(const QString &path) const;

    // The device title of a backup folder from its Info.plist:
    // "<Device Name> ,<Product Name>", "<Device Name> ,<phonetype name>", the
    // device name alone, or kBrokenBackup when there is no readable Info.plist.
    QString getBackUpFileName(const QString &backupPath) const;
    // The icon file name that the folder's Info.plist declares; null when none.
    QString searchIconWithPlist(const QString &appFolder) const;
    // The same from an Info.plist already read: "CFBundleIconFiles", else
    // "CFBundleIcons~ipad" (an array, or a dictionary whose
    // "CFBundlePrimaryIcon" holds "CFBundleIconFiles"); its first string.
    static QString iconNameInInfo(const QVariant &info);

    // Takes the archive's icon into the cache folder (file name: the MD5 key of
    // the archive path plus ".png"), reading only Info.plist and the files
    // directly inside "Payload/<name>.app/", and sets the cached file as the
    // item's icon. An archive without a usable icon leaves the generic icon in
    // the cache for the next scan; a damaged one also a console-log line. An
    // existing cached icon is never replaced. A stop leaves the cache as it is.
    void getOutImage(const ScaneOuputObjectPtr &item, const QString &cacheDir) const;
    // Documents/cache, created when missing.
    static QString iconCacheFolder();
    static QString cachedIconPath(const QString &archivePath, const QString &cacheDir);
    // YES while an icon extraction runs.
    bool loading() const { return m_loading.load(); }

    // The category's list (empty before its first scan and for other numbers).
    ScaneOuputObjectList dataWithModule(int module) const;
    static QString moduleName(int module);
    static QString moduleImage(int module);
    static QString moduleNameDest(int module);
    static QString moduleNameDest2(int module);

    // Counts and sums over leaves: a group counts its children, never itself.
    static qint64 allCountWithObj(const ScaneOuputObjectList &items);
    static qint64 selectCountWithObj(const ScaneOuputObjectList &items);
    static qint64 allSizeWithObj(const ScaneOuputObjectList &items);
    static qint64 selectSizeWithObj(const ScaneOuputObjectList &items);
    // 0 nothing checked, 2 every counted item checked, else 1.
    static int checkStatus(const ScaneOuputObjectList &items);
    // Sets the flag on every child of each group and on every leaf.
    static void setCheck(const ScaneOuputObjectList &items, bool check);
    void setDataCheck(bool check);
    qint64 count() const;
    qint64 size() const;
    qint64 selectCount() const;
    qint64 selectSize() const;
    // The categories 0-4, ascending, with something checked.
    QList<int> cleanTypes() const;
    // Takes the item out of the model: in 0 and 2 out of every group (emptied
    // groups go too), elsewhere out of the list. The ignore list is not touched.
    void ignoreData(const ScaneOuputObjectPtr &item, int module);

    // One row per checked leaf, categories in the order 0, 4, 2, 1, 3; each
    // category's first row carries the module name and icon. Also clears the
    // clean's stop flag: a stop from here on holds for the coming clean.
    CleanDataList createCleanData();
    CleanDataList itunesCleanData() const;
    // Deletes the checked leaves through FileRemover and finishes every row.
    // A leaf still on disk afterwards stays in the model with canotRemove set,
    // its row marked failed; only what is gone is counted.
    CleanResultPtr clearData();
    // Deletes the checked leaves of one category.
    void cleanWithObj(int module, CleanResult &result);
    void stopClean() { m_cStop = true; }

protected:
    // Size of a top-level entry: a folder is summed, anything else (a link
    // too) is its own size; 0 when nothing is there any more.
    virtual qint64 entrySize(const QString &path) const;

private:
    // entrySize, or nothing when a Stop came while a folder was summed: a
    // removal would take the whole folder and count part of it.
    std::optional<qint64> wholeSize(const QString &path) const;
    ScaneOuputObjectList *listFor(int module);
    const ScaneOuputObjectList *listFor(int module) const;
    void store(int module, const ScaneOuputObjectList &items);
    qint64 sumOverModules(qint64 (*measure)(const ScaneOuputObjectList &)) const;
    void postPath(const QString &path) const;
    bool removeLeaf(const ScaneOuputObjectPtr &leaf, const CleanDataList &rows, CleanResult &result) const;

    std::atomic<bool> m_isCancelled{false};
    std::atomic<bool> m_cStop{false};
    std::atomic<bool> m_loading{false};
    mutable QMutex m_lock;
    ScaneOuputObjectList m_backups;
    ScaneOuputObjectList m_apps;
    ScaneOuputObjectList m_updates;
    ScaneOuputObjectList m_download;
    ScaneOuputObjectList m_cache;
    CleanDataList m_itunesCleanData;
};
