#pragma once

#include "platform/ScannedIdentity.h"
#include "public/CleanData.h"
#include "public/CleanResult.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <atomic>

// The shredder: overwrites every regular file of the chosen items in place
// with 0x01 bytes, forces the passes to disk and only then deletes the file.
// Nothing is ever followed: a chosen link is removed as a link, links inside
// folders too, and FIFOs, sockets and devices are unlinked unopened. A file
// that could not be overwritten completely (open, write or sync failed, a
// hard-linked file whose bytes other names share, Stop during its passes)
// stays on disk and is reported with its reason, and so does the folder
// holding it; the folders the job emptied go all the same. Items are
// shredded only while they are what was chosen (see ScannedIdentity); a
// folder with entries that cannot be listed stays, and so does whatever lies
// on another disk (see DiskBoundary): it is neither entered, overwritten nor
// removed.
class ShredderFiles
{
public:
    static constexpr qint64 kBufferSize = 1000000;

    static ShredderFiles *shareShredder();

    // Why an item was not shredded.
    enum class Reason { None, OtherName, NotWritable, Stopped, Changed, NotListed, NotRemoved, ContentsStayed, OtherDisk };
    static QString reasonText(Reason reason);

    // Rows for the cleaning screen, one per path; the first carries the
    // tool's name and icon. What each item is now is what the job shreds.
    void creatCleanData(const QStringList &paths);
    QList<CleanDataPtr> cleanDatas() const;
    // The content size (JunkFolderWalk::directorySize) of each chosen folder
    // of the rows, by path; for a worker. Partial after a stop.
    QHash<QString, qint64> chosenFolderSizes() const;

    // A whole job on the calling (background) thread: one task per chosen
    // path, all at once; "shredderFileFinish" is posted (on the main thread)
    // for each path as its task ends. It keeps a stop already set: the caller
    // clears it with setStop(false) where the job is asked for.
    CleanResultPtr shredderFiles(const QStringList &paths);
    // The files of one folder tree, then the folder itself.
    CleanResultPtr shredderDir(const QString &folder);
    // One overwriting pass over a regular file, synced. True only when every
    // byte was written and reached the disk; an empty file is written nothing.
    bool shredderFile(const QString &path, bool one);

    bool stop() const { return m_stop.load(); }
    void setStop(bool stop) { m_stop.store(stop); }

private:
    ShredderFiles();
    void shredItem(const QString &path, const ScannedIdentity &chosen, const CleanResultPtr &result, const QList<CleanDataPtr> &rows);
    Reason overwrite(const QString &path, bool one, const ScannedIdentity *expected);
    // After a part-done folder: removes the folders below it that are empty
    // now, and names the others with why they stayed.
    static void removeEmptiedFolders(const QList<std::pair<QString, ScannedIdentity>> &folders, CleanResult &result);
    // Overwrites a file `passes` times (1 or 2), then removes it.
    Reason shredListedFile(const QString &path, const ScannedIdentity &listed, int passes);

    QByteArray m_data;
    QByteArray m_data0;
    std::atomic<bool> m_stop{false};
    mutable QMutex m_lock;
    QList<CleanDataPtr> m_cleanDatas;
    QHash<QString, ScannedIdentity> m_chosen;
};
