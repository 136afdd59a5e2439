#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <atomic>
#include <memory>

#include "large-old/CustomFileInfo.h"
#include "large-old/OldType.h"
#include "platform/MetadataQuery.h"
#include "public/CleanData.h"
#include "public/CleanResult.h"
#include "public/LatestPathNotice.h"

// The large and old files engine: finds files, packages and application
// bundles of 5 MB and more under the chosen folders, files each into an age
// bucket and a size bucket, builds the display groups of the result screens
// and removes the checked items.
//
// The result tree (data) holds the five age buckets, oldest first, each with
// the size buckets that hold a record, largest first.
//
// Threads: a scan or a clean runs synchronously on a global-queue worker and
// blocks it (never the main thread: the scan sets up its query there). Only
// the scan writes the tree while isScanning(); the screens read it, check
// records and rebuild showData and oldCleanData on the main thread once the
// scan has returned. Path notices ("oldPathScanModuleFinsh") arrive on the
// main thread.
class OldFileScan
{
public:
    // Kind numbers (fileType); kAllKinds asks switchShowData for every kind.
    enum Kind { kPicture = 0, kDocument = 1, kArchive = 2, kMovie = 3, kMusic = 4, kOther = 7, kAllKinds = 10 };

    static const QString kScanNotice;
    static const QString kIgnoreListKey;
    static const QString kExtensionKey;
    static const QString kRemoveImmediateKey;

    static OldFileScan *shareOldFileScan();

    // Blocks queued on the main thread hold the engine: it must outlive them
    // (the shared one lives until the process ends).
    OldFileScan();
    OldFileScan(const OldFileScan &) = delete;
    OldFileScan &operator=(const OldFileScan &) = delete;

    // One whole scan of the folders, replacing data. Returns once the results
    // are filed, also after stop(): what was filed by then stays, pruned and
    // sorted. Refused (logged) on the main thread. A second call waits for
    // the first to end.
    void scanOldFile_New(const QStringList &paths);
    // Called where a scan is asked for (the screen's thread), before the
    // worker runs scanOldFile_New: forgets an earlier stop, so a stop pressed
    // at any moment from here on ends the coming scan.
    void askScan() { m_bStop = false; }
    // The running scan (or the one asked for) ends at its next item. Any thread;
    // a scan the main thread has not taken up yet ends without it.
    void stop();
    bool isScanning() const { return m_isScanning.load(); }
    bool done() const { return m_done.load(); }
    // Whether the last scan was stopped.
    bool bFinish() const { return m_bStop.load(); }

    // Five empty age buckets without size buckets.
    void createEmptyData();
    // Five age buckets measured from now, each with its five empty size buckets.
    void initData();

    // The tree; empty before the first scan.
    OldTypeList data() const;
    // The display groups of the last switchShowData.
    OldTypeList showData() const;
    // Rebuilds showData from the tree: by age, or by size after one "All
    // Files" group, with the records of the kind (kAllKinds: every kind).
    void switchShowData(bool byAge, int kind);

    qint64 allSize() const;
    qint64 allCount() const;
    qint64 allCheckSize() const;
    qint64 allCheckCount() const;
    // 0 none checked (or no record), 2 all, 1 some: over showData, and over data.
    int checkStatus() const;
    int checkStatus2() const;
    // Paths of the checked records, in tree order.
    QStringList getSelectFiles() const;
    // Takes the record out of every size bucket of the age bucket at `module`
    // and drops the size buckets left empty. The caller keeps the ignore list.
    void ignoreData(const CustomFileInfoPtr &info, int module);

    // One cleaning-screen line per checked record, in tree order.
    void createCleanData();
    CleanDataList oldCleanData() const;
    // The checked records, in tree order.
    CustomFileInfoList cleanData() const;
    // Removes the checked records through FileRemover (to the Trash, or at
    // once when "REMOVE_IMMEDIATE3" is on) and judges each by looking at the
    // disk afterwards. What stays is marked cannotRemoved with why, listed and
    // its line failed; a package part removed is measured again, so the total
    // and the line count what went. Every handled record leaves its size bucket, and emptied size
    // buckets leave the tree. Every line is finished at the end; after
    // cleanStop() those not reached fail. The stop holds from createCleanData() on. While a scan runs
    // it removes nothing.
    CleanResultPtr clean();
    void cleanStop() { m_bStopClean = true; }

    // Kind number of a path, by its name (the file is not read).
    static int fileType(const QString &path);
    // The age bucket of data that holds the date, or nullptr.
    OldTypePtr findOldType(const QDateTime &date) const;
    // The modification time, else the birth time; invalid when neither is known.
    static QDateTime lastOpenDate(const QString &path);
    // A package's total: links count their own size, empty files 1000 bytes.
    qint64 directorySize(const QString &path) const;
    // The last path component begins with ".".
    static bool customHidden(const QString &path);
    // Title and icon of a size group; other indexes get those of index 0.
    static QString nameWithSize(int index);
    static QString imageWithSize(int index);
    // The query that found the last results (kept until the next scan).
    MetadataQuery::Ptr query() const;

    // Starts the query on the main thread (or the folder walk when it cannot
    // start) and waits until the results are filed.
    void search(const QStringList &scopes, const MetadataQuery::Filter &predicate, const MetadataQuery::SortDescriptor &sortType);
    // Main thread: hands the query's results to a worker that files them.
    void queryDidFinished();
    // The folder walk as a scan of its own (blocks until done).
    void scanOldFile(const QStringList &paths);

private:
    void beginScan();
    void walkFolders(const QStringList &paths);
    void fileResults(const QList<MetadataQuery::Item> &results);
    void addRecord(const OldSizeFileInfoPtr &bucket, const QString &path, qint64 size, const QDateTime &date);
    void finishScan();
    void setDone();
    void waitUntilDone();
    bool takeUpOnMain();

    mutable QMutex m_treeLock;
    OldTypeList m_data;
    OldTypeList m_showData;
    CleanDataList m_oldCleanData;
    MetadataQuery::Ptr m_query;
    QMutex m_scanSerial;
    QMutex m_doneLock;
    QWaitCondition m_doneChanged;
    std::atomic<bool> m_isScanning{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bStopClean{false};
    // Which scan the blocks queued on the main thread belong to, and whether
    // its results went to the filing worker (or to the walk), which then ends
    // the scan itself.
    std::atomic<quint64> m_scanId{0};
    std::atomic<bool> m_handedOver{false};
    // Whether the main thread has taken the scan up (under m_doneLock); until
    // it has, a stop ends the scan on its worker.
    bool m_takenUp = false;
    LatestPathNotice m_pathNotice;
};
