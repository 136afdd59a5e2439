#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

class ScannedIdentity;
struct stat;

// Removes files for good or moves them to the Trash. Every removal in Moravel
// goes through the one instance, so tests can put a remover in its place that
// fails (the tests run as root, where permissions cannot make a file stay).
//
// Neither operation ever follows a symbolic link: a link is removed or moved
// as itself and what it points to is left alone. Both count as done only when
// nothing is left at the path afterwards.
//
// A removal walks the tree through descriptors of folders opened without
// following links, so a folder swapped for a link while it runs is never
// entered; it keeps only a few of them open however deep the tree is. No
// folder between the real home and the item may be a link either, nor any
// folder of a path outside the home (see LongPath): such an item is left where
// it is and the operation fails. Success is judged through the folder handle.
//
// Nothing on another disk is ever reached (see DiskBoundary): a folder or a
// file mounted inside the item stays, and so does the item around it while
// the rest goes; a mount's root is neither removed nor moved, and a folder
// with anything mounted below it is not moved at all (a rename would carry
// the mount along). removeScanned's why (else the console log) says "on
// another disk".
class FileRemover
{
public:
    virtual ~FileRemover() = default;

    // The remover in use (the default one unless a test installed another).
    static FileRemover &instance();
    // Not owned; nullptr puts the default remover back.
    static void setInstance(FileRemover *remover);

    // While one lives on a thread, a folder's removal on that thread ends
    // between two entries once *stop is set: a Stop need not wait for a
    // folder of a million files. What was not reached stays, so the removal
    // fails. Scopes nest; the innermost holds.
    class StopScope
    {
    public:
        explicit StopScope(const std::atomic<bool> *stop);
        ~StopScope();
        StopScope(const StopScope &) = delete;
        StopScope &operator=(const StopScope &) = delete;

    private:
        const std::atomic<bool> *m_outer;
    };
    // Whether the flag of this thread's innermost StopScope is set, or a
    // quit signal came (QuitSignal).
    static bool stopRequested();

    // Removes a file, a symbolic link or a folder tree, entries depth-first.
    // True only when the path no longer exists afterwards (also when nothing
    // was there); entries that could not be removed stay where they were. A
    // relative path or one with ".." in it removes nothing and gives false.
    virtual bool removeItem(const QString &path);

    enum class Removal { Removed, AlreadyGone, Failed };
    // The same removal, telling an item it removed from one that was not
    // there (nor its folder), which nobody should count as removed. Asks
    // removeItem, so an installed remover still decides.
    Removal remove(const QString &path);

    // Moves the item into the Trash of the real home ("~/.Trash", created when
    // missing; never through a link). The item is named as for removeItem: a
    // relative path or one with ".." moves nothing. On a name clash the item gets the first free name of
    // "name 2.ext", "name 3.ext", ... (see trashName()). A rename is tried
    // first; across file systems the item is copied (holes kept, after a
    // check that the Trash's disk has room) under a private name while the
    // item is hidden, named once complete, and the original removed only
    // while it did not change meanwhile (see CrossDeviceMove).
    // True only when the path no longer exists afterwards; *trashedPath then
    // holds where the item went.
    virtual bool moveToTrash(const QString &path, QString *trashedPath = nullptr);

    // The same, but only while the item is still what the scan saw (see
    // ScannedIdentity); otherwise it stays and *why says what changed. The
    // check and the act hold to one item: it is renamed to a private name in
    // its folder (".moravel-" and a random number, written down first in
    // PrivateNames so the next start puts it back if this process ends),
    // checked there and only then removed or moved, or given its name back
    // (the first free "name 2" form when its own was taken meanwhile). A
    // program swapping names meanwhile can never make the act reach another
    // item. After a quit signal (QuitSignal) none begins. The answer is the
    // remover's (asked through removeItem and moveToTrash). An item moved to
    // a Trash on another disk that did not keep all it carries (extended
    // attributes it refused) is moved all the same, and *why then says what
    // was left out; otherwise it is empty after a move.
    bool removeScanned(const QString &path, const ScannedIdentity &scanned, QString *why = nullptr);
    bool moveScannedToTrash(const QString &path, const ScannedIdentity &scanned, QString *trashedPath = nullptr, QString *why = nullptr);

    // Opens the folder that holds the item, the way every removal does: the
    // real home as it is, each folder below it (and every folder of a path
    // outside the home) without following a link.
    // *name is the item's last component as bytes. -1 on failure, *error then
    // holds errno (EINVAL for a path that does not name the item plainly).
    static int openParent(const QString &path, QByteArray *name, int *error = nullptr);

    // RealHome::path() + "/.Trash".
    static QString trashPath();
    // The name the item called `name` gets for the given attempt: attempt 1 is
    // the name itself, attempt n > 1 puts " n" before the extension (the part
    // from the last dot; names that begin with their only dot have none).
    static QString trashName(const QString &name, int attempt);

    // Copies a regular file (not through a link) to a new name, with its mode,
    // times, owner and extended attributes (see TreeCopy); never replaces anything. The file is opened without waiting
    // and must be the one looked at (a pipe swapped in cannot hold the copy).
    // A copy that failed halfway is taken away again. False with *error set
    // to the errno of the failure.
    static bool copyFileNoReplace(const QString &from, const QString &to, int *error);

    // Moves the scanned item into `folder` as `newName` (a rename, also in
    // its own folder), only while it is still what the scan saw, with the
    // same hide, check and act as removeScanned; never over anything (a
    // taken name fails, EEXIST). Across file systems it is copied (see
    // CrossDeviceMove) and only then removed; a change meanwhile keeps it.
    // Otherwise *why says why and *error holds the system's errno (0 when
    // the item changed). Done, *why says what another disk did not keep, as
    // for moveScannedToTrash.
    bool moveScannedTo(const QString &path, const ScannedIdentity &scanned, const QString &folder, const QString &newName,
        QString *why = nullptr, int *error = nullptr);
    // Copies the scanned regular file into `folder` as `newName` the same
    // way, never over anything; the file stays.
    bool copyScanned(const QString &path, const ScannedIdentity &scanned, const QString &folder, const QString &newName,
        QString *why = nullptr, int *error = nullptr);

    // renameat2 with RENAME_NOREPLACE between folder handles (a check, then
    // a rename where the file system cannot refuse to replace).
    static bool renameNoReplace(int fromDir, const QByteArray &from, int toDir, const QByteArray &to, int *error);
    // Removes the entry of the open folder as removeItem would (a folder with
    // all it holds, never what is on another disk, which *why then names);
    // true when it is gone.
    static bool removeEntry(int folder, const QByteArray &name, QString *why = nullptr);
    // Whether an entry of a removal may go, from its path below the item
    // (empty for the item itself) and what it is now (a folder as opened,
    // before anything in it went).
    using MayGo = std::function<bool(const QByteArray &relative, const struct stat &now)>;
    // The same removal, where only what mayGo lets go goes: what it keeps
    // stays, a folder with all it holds, and so do the folders above it.
    static bool removeEntry(int folder, const QByteArray &name, const MayGo &mayGo);
    // Takes away what Moravel itself made there (a half-made copy under a
    // private name) the same way, to the end: a Stop or a quit signal does
    // not cut it short, since that would strand Moravel's own half work.
    // Links are still never followed, nor anything on another disk reached.
    static bool removeOwnEntry(int folder, const QByteArray &name, QString *why = nullptr);
};
