#pragma once

#include "alias-shredder/AliasObj.h"
#include "public/CleanResult.h"

#include <QStringList>
#include <atomic>

// The alias finder: walks the chosen folders for Moravel's alias files (a
// regular file holding exactly one record that parses; one that only starts
// with the record's mark is nobody's alias) and
// for symbolic links whose target is gone, sorts them into a broken and a
// valid list, removes the checked ones and re-points one at a new target.
//
// A symbolic link that resolves is not listed: a list of every working link
// would only invite removing them. Nothing here ever follows a link or
// touches a target.
//
// The scan and the clean are each started on one worker thread (the scan's
// walk lists several folders at once below it); everything else is
// main-thread work. The lists are not guarded: the screens leave them alone
// while a scan or clean runs.
class AliasHelper
{
public:
    static AliasHelper *shareAliasHelper();

    // Called where a scan or a removal is asked for, before its worker starts:
    // a Stop pressed before the worker runs still ends it.
    void askSearch() { m_stop.store(false); }
    void askClear() { m_bStopClear.store(false); }
    // A whole scan, returning when it is done; ends by posting
    // "aliasScanModuleFinsh" (on the main thread).
    void startSearch(const QStringList &paths);
    // The folder walk alone: new entries in path order, not yet sorted into
    // the lists (an alias file's record is read and judged on the walk).
    AliasObjList useQueueScanApp(const QStringList &paths);
    void stopSearch() { m_stop.store(true); }
    // Whether the last scan was stopped.
    bool bFinish() const { return m_stop.load(); }
    // The start folders of the last scan that were not folders on disk
    // (missing, or a file), in the order given.
    QStringList missingFolders() const;

    // Removes the checked entries of both lists on the calling thread; posts
    // "aliasCleanModuleFinsh" (on the main thread).
    CleanResultPtr clearAlias();
    void stopClear() { m_bStopClear.store(true); }

    qint64 breakAliasCount() const;
    qint64 aliasCount() const;
    qint64 breakAliasCountWithCheck() const;
    qint64 aliasCountWithCheck() const;
    // What is still listed, checked or not, but for aliases re-pointed
    // since the scan: they work now and are nobody's junk.
    qint64 allAliasSize() const;
    qint64 allAliasSizeWithCheck() const;
    // Of the broken list (true) or the valid list (false): 0 when nothing is
    // checked (an empty list too), 2 when everything is, else 1.
    int checkStatus(bool broken) const;
    void setEnable(bool check, bool broken);
    // The live list: broken (true) or valid (false).
    AliasObjList &alias(bool broken);
    const AliasObjList &alias(bool broken) const;

    // Why fixAlias left an alias as it was.
    enum class FixOutcome {
        Fixed,
        TargetMissing, // the chosen target is not there (or not an absolute path)
        Changed, // the entry on disk is no longer the one the scan listed
        NotOurAlias, // the file no longer holds one of Moravel's alias records
        WriteFailed,
    };

    // Points the listed alias at `destPath`: an alias file gets a new record,
    // a broken symbolic link a new link of the same name. Only the item the
    // scan listed is replaced (same kind, device, inode, size and time, and
    // an alias file still holding a whole record), through FileRewrite's
    // check-and-act in the alias's folder (its parent's handle, as removals
    // open it): both private names written down in PrivateNames, under
    // QuitSignal's act. Anything else gets its name back (the first free
    // "name 2" form when it was taken meanwhile) and the new item goes. A
    // fixed entry is marked re-pointed; it is the caller's to move.
    FixOutcome fixAlias(AliasObj &entry, const QString &destPath);

    bool stop() const { return m_stop.load(); }
    void setStop(bool value) { m_stop.store(value); }
    bool bStopClear() const { return m_bStopClear.load(); }
    void setBStopClear(bool value) { m_bStopClear.store(value); }
    // The broken and the valid list; both empty before the first scan.
    const QList<AliasObjList> &data() const { return m_data; }
    void setData(const QList<AliasObjList> &data);

private:
    AliasHelper();

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_bStopClear{false};
    QList<AliasObjList> m_data;
    QStringList m_missing;
};
