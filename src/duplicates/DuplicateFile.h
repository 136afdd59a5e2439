#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "duplicates/FileArray.h"
#include "public/CleanData.h"
#include "public/CleanResult.h"

// The duplicate finder's engine: one scan of chosen folders into groups of
// identical files, folders and application bundles, the totals of the
// result, its clean lines and the removal of the checked copies.
//
// Only identical contents make a group: files are taken apart by size, then
// by their first block, then by their whole content, and each group carries
// the sampled key of its content (DuplicateGrouping); folders
// are compared by the contents of every file below them, and only when the
// walk saw everything below them (DuplicateFolders).
//
// Threads: a scan and a removal each run synchronously on their caller's
// worker. The stop requests are atomic flags polled by the worker. `data` is
// replaced in one step under a lock when a scan ends. A removal reads the
// groups and their marks under the lock when it starts, removes from that
// picture and changes the groups under the lock once at its end; the totals
// read under the same lock, so a screen may ask for them at any time.
class DuplicateFile
{
public:
    // The smallest group a scan shows unless the user set another size.
    static constexpr qint64 kSmallestGroup = 70000;

    // What became of one checked copy in the last removal.
    struct Outcome
    {
        enum State { Removed, Kept, Failed };
        DupFileInfoPtr copy;
        State state = Removed;
        // Why it is still on disk (Kept and Failed); for Removed, what the
        // Trash's disk did not keep of it, if anything.
        QString reason;
    };

    DuplicateFile() = default;
    DuplicateFile(const DuplicateFile &) = delete;
    DuplicateFile &operator=(const DuplicateFile &) = delete;

    // The one instance of the process, never destroyed.
    static DuplicateFile *shareDuplicateFile();

    // Called where a scan is asked for, before its worker starts: the next
    // scan gets fresh stops, so a Stop pressed before its worker runs still
    // ends it, and a Stop of a scan still running is not carried over.
    void askScan();
    // Runs one scan of the folders with the stops of the latest askScan.
    // Returns at once, changing nothing, while another scan of this engine
    // runs.
    void listDupFile_new(const QStringList &paths);
    // Ends the running walk; the result holds the file groups confirmed so
    // far. The comparison of what was walked gets stageGrace() more, then
    // ends too. Also stops a scan asked for but not yet running.
    void stopList();
    // Ends the running scan at once, grouping nothing more, and leaves
    // `data` as it was. Also stops a scan asked for but not yet running.
    void oneScanStop();
    // The same, but leaves `data` empty: the one-click page's Stop, which
    // wants nothing more of a stopped scan than that it ends.
    void oneScanStopEmpty();
    bool isScanning() const { return m_isScanning.load(); }
    // Whether the latest scan asked for was stopped.
    bool bFinish() const;

    // How long the comparison of what was walked may still run after a Stop.
    std::chrono::milliseconds stageGrace() const { return m_stageGrace; }
    // Tests: zero ends the comparison with the Stop.
    void setStageGrace(std::chrono::milliseconds grace) { m_stageGrace = grace; }

    FileArrayList data() const;
    void setData(const FileArrayList &groups);
    void createEmptyData();
    // Every checked copy, group by group, copies in group order.
    DupFileInfoList cleanData() const;

    // The sampled content key (see ContentCompare::sampledKey).
    static QString MD5File(const QString &path);
    // The kind of a file by its content and name (FileArray::Kind, 0-4 or 7),
    // or by its name alone.
    static int fileType(const QString &path, bool byNameOnly = false);
    static bool isApp(const QString &path);
    // Puts the copy into the first group whose first copy has its key (its
    // key is worked out when it has none), else into a new group appended
    // to the list. True when it joined an existing group; a copy without a
    // key always starts its own.
    static bool compareWithDuplicate(const DupFileInfoPtr &copy, FileArrayList &groups);
    static bool addImageForGroup(const DupFileInfoPtr &copy, FileArrayList &groups) { return compareWithDuplicate(copy, groups); }

    // The smallest file size a group may have: with "DuplicateSizeManual"
    // on, "DuplicateSize" (KB, 1,000 bytes; 0 is "All", every non-empty
    // file), else kSmallestGroup.
    static qint64 smallestGroupSize();

    qint64 allFileSizeWithoutCheck() const;
    qint64 allFileSizeWithCheck() const;
    qint64 allFileCountWithCheck() const;
    qint64 allCountWithoutCheck() const;
    // The checked copies a removal would take: in a group checked in full,
    // one copy stays (the keep-one rule).
    qint64 removableCountWithCheck() const;
    // The checked and the total copies of a group, read under the lock.
    QPair<int, int> checkedAndCount(const FileArrayPtr &group) const;

    // The interface text and image name of a kind; empty for any other number.
    static QString moduleStr(int kind);
    static QString image140WithModule(int kind);

    // One clean line per checked copy in group order; the first carries the
    // module name and icon.
    void createCleanData();
    CleanDataList duplicateCleanData() const;
    // Removes the checked copies, to the Trash unless "REMOVE_IMMEDIATE2" is
    // on. Never removes the last copy of a group: a copy goes only while
    // another copy of its group (an unchecked one, or a checked one after
    // it) is still on disk as the scan saw it; the last one stays, kept. A
    // copy that changed since the scan stays, its line failed, and the
    // console log says why; a folder copy also when anything below it was
    // added, removed or changed (checked right before it goes). The copy
    // goes through FileRemover's removeScanned or moveScannedToTrash, which
    // checks the scanned identity on the very item it acts on; counts and
    // totals are only what it answered removed. Stops between groups, and inside
    // a folder's removal, after stopClear; every clean line ends finished,
    // those a stop never reached failed.
    CleanResultPtr clear();
    // What became of each checked copy the last removal reached.
    QList<Outcome> lastOutcomes() const;
    void stopClear() { m_stopClear.store(true); }
    // Takes the copy out of its group; true when the group went with it
    // (at most one copy left).
    bool ignoreData(const DupFileInfoPtr &copy, const FileArrayPtr &group);

    // Tests: called on the scanning worker with each file the walk takes,
    // just after its path is offered to the path notice.
    void setFileObserver(std::function<void(const QString &)> observer) { m_fileObserver = std::move(observer); }

private:
    // The stop requests of one scan, polled by its worker.
    struct ScanStops
    {
        std::atomic<bool> stop{false};
        // Ends the scan at once, grouping nothing more, and leaves `data`
        // as it was, or empty with `emptied` (set first).
        std::atomic<bool> cal{false};
        std::atomic<bool> emptied{false};
        // Cuts the keying and the confirmation short: set by a stop after the
        // walk, or stageGrace() after a stop during it.
        std::atomic<bool> stages{false};
        std::atomic<bool> walkDone{false};
    };
    using ScanStopsPtr = std::shared_ptr<ScanStops>;
    // The stops of the scan asked for last and of the one running (the
    // same while nothing new was asked for during a scan).
    QList<ScanStopsPtr> liveStops() const;
    void stopAtOnce(bool emptied);
    // Ends a scan that `cal` ended.
    void abandonScan(const ScanStops &stops);
    void finishScan(const FileArrayList &groups);
    void leaveScan();

    mutable std::mutex m_stopsLock;
    ScanStopsPtr m_asked = std::make_shared<ScanStops>();
    ScanStopsPtr m_running;
    std::chrono::milliseconds m_stageGrace{500};
    std::atomic<bool> m_stopClear{false};
    std::atomic<bool> m_isScanning{false};
    std::function<void(const QString &)> m_fileObserver;
    mutable QMutex m_lock;
    FileArrayList m_data;
    CleanDataList m_cleanData;
    QList<Outcome> m_outcomes;
};
