#pragma once

#include "alias-shredder/ShredderQuitRecord.h"
#include "platform/ScannedIdentity.h"
#include "public/CleanData.h"
#include "public/CleanResult.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <atomic>

// The shredder: overwrites every regular file of the chosen items in place
// with 0x01 bytes, forces the passes to disk and only then deletes the file.
// Nothing is ever followed: a chosen link is removed as a link, links inside
// folders too, and FIFOs, sockets and devices are unlinked unopened. A file
// that could not be overwritten (open, write or sync failed, a hard-linked
// file whose bytes other names share) stays on disk and is reported with its
// reason, and so does the folder holding it; the folders the job emptied go
// all the same. A shred is finished or the file is not touched: a Stop or a
// quit signal (QuitSignal) ends the writing at the next piece and the file,
// forced to disk as far as it was written, still goes, within one act the
// quit waits for; no file is begun after either. What the job has written
// and not yet seen on the disk stays within kUnsettledBytes, all files
// together, so that on a slow disk the act still ends within the quit's
// grace: the writing goes no further ahead of the disk than that. A job cut
// short by a quit signal writes down what it destroyed (ShredderQuitRecord)
// as each item ends and before the quit goes on. Items are
// shredded only while they are what was chosen (see ScannedIdentity): a
// chosen folder is walked through the handles of the folders it listed,
// each opened below the one above and checked to be the folder listed, and
// a file is written only through a descriptor checked to be the file listed.
// Every removal is a check-and-act at the folder's handle (HeldRemoval), a
// folder's only while it is empty; nothing is removed by path. A folder with
// entries that cannot be listed stays, and so does whatever lies on another
// disk (see DiskBoundary): it is neither entered, overwritten nor removed.
class ShredderFiles
{
public:
    static constexpr qint64 kBufferSize = 1000000;
    // Written and not yet on the disk, across every file being shredded.
    static constexpr int kUnsettledBytes = 4 * int(kBufferSize);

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

    bool stop() const { return m_stop.load(); }
    void setStop(bool stop) { m_stop.store(stop); }

private:
    ShredderFiles();
    // A Stop or a quit signal ends the work here.
    bool stopped() const;
    // `destroyed` gets the item when it or part of it was shredded.
    void shredItem(const QString &path, const ScannedIdentity &chosen, const CleanResultPtr &result, const QList<CleanDataPtr> &rows,
        const QStringList &paths, QList<ShredderQuitRecord::Item> *destroyed);
    // The chosen item `name` of the open folder `parent`.
    void shredChosenAt(int parent, const QByteArray &name, const QString &path, const ScannedIdentity &chosen, CleanResult &result);
    // The chosen folder with all it holds, then the folder itself.
    void shredFolderAt(int parent, const QByteArray &name, const QString &path, const ScannedIdentity &chosen, CleanResult &result);
    // Overwrites the regular file `name` of the open folder `passes` times
    // (1 or 2) through one descriptor, then removes it, also when a Stop cut
    // the writing short once it began.
    Reason shredFileAt(int folder, const QByteArray &name, const QString &path, const ScannedIdentity &listed, int passes);
    // One pass over the whole file, synced as far as it went; *began once a
    // piece was written, *cut when a Stop ended it early.
    Reason overwritePass(int fd, qint64 size, const QByteArray &pattern, bool *began, bool *cut);
    // A piece written and not yet seen on the disk.
    struct Piece
    {
        qint64 offset = 0;
        int length = 0;
    };
    enum class Take { Taken, Stopped, Failed };
    // Room for `length` more unsettled bytes, waiting for the disk while
    // others hold it; the file's own `pending` piece is settled first so no
    // two files wait for each other.
    Take takeUnsettled(int fd, int length, Piece *pending);
    // Waits until the piece is on the disk and gives its room back; the piece is then empty.
    bool settle(int fd, Piece *piece);
    // After a quit signal: the record of what went, in the order of `paths`.
    void recordDestroyed(const QStringList &paths, QList<ShredderQuitRecord::Item> destroyed);

    QByteArray m_data;
    QByteArray m_data0;
    QSemaphore m_unsettled{kUnsettledBytes};
    std::atomic<bool> m_stop{false};
    mutable QMutex m_lock;
    QList<CleanDataPtr> m_cleanDatas;
    QHash<QString, ScannedIdentity> m_chosen;
};
