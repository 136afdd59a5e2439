#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// File-system access of the junk scan. Nothing here follows a symbolic link:
// a link is reported as a link and never entered, so every path the scan
// hands to the clean lies really inside its root. Cache trees hold hundreds of
// thousands of files, so the folder sum works on raw POSIX calls: one listing
// per folder, at most one lstat per entry and no allocation per file.
class JunkFolderWalk
{
public:
    struct Entry
    {
        QString name;
        bool isDir = false;
        bool isLink = false;
        bool isRegular = false; // a plain file: not a folder, link, device, pipe or socket
        qint64 size = 0;
        // From the same lstat: hard links and bind mounts share device and
        // inode; times are seconds since the epoch.
        quint64 device = 0;
        quint64 inode = 0;
        qint64 modified = 0;
        qint64 modifiedNsec = 0;
        // Names the inode has; a file with one has no other name to meet.
        quint64 links = 1;
    };

    // The entries of one folder level in listing order, "." and ".." left
    // out; nothing when the folder cannot be listed or is a symbolic link.
    // Names keep their bytes (see FileName), text or not. Entries whose
    // attributes cannot be read are left out: *complete is then false (also
    // when the folder cannot be listed), so a caller that must see everything
    // can leave the folder alone; without `complete` the log says so. Once
    // `cancelled` turns true the listing ends where it is, not complete.
    static QList<Entry> list(const QString &folder, bool *complete = nullptr, const std::atomic<bool> *cancelled = nullptr);
    // The same for a folder the caller holds open; *complete as above.
    static QList<Entry> listAt(int folder, bool *complete, const std::atomic<bool> *cancelled = nullptr);

    // The entry itself, without following a link; false when it does not exist.
    static bool entryAt(const QString &path, Entry *entry);

    // True when the path is a folder and neither it nor any folder between
    // `base` and it is a symbolic link (only `base` itself may be one).
    static bool isRealFolder(const QString &path, const QString &base = QString());

    // The sum of the tree below the folder, depth-first with an explicit
    // stack: links are neither entered nor counted, nor is anything on
    // another disk, a folder or a single file mounted there (the folder
    // itself is taken as it is), hidden entries
    // count and an empty file counts 1000 bytes. Partial once `cancelled` turns true;
    // 0 for a folder that is a link or not a folder.
    static qint64 directorySize(const QString &folder, const std::atomic<bool> *cancelled = nullptr);
    // The same sum as a package's size: a symbolic link inside counts its own
    // size (never followed), every other entry as directorySize counts it.
    static qint64 packageSize(const QString &folder, const std::atomic<bool> *cancelled = nullptr);
    // The same sums of a folder the caller holds open: every folder below is
    // reached from that handle, so only what is in that very folder counts,
    // however it or its parents are renamed meanwhile.
    static qint64 directorySizeAt(int folder, const std::atomic<bool> *cancelled = nullptr);
    static qint64 packageSizeAt(int folder, const std::atomic<bool> *cancelled = nullptr);
    // The bytes of the plain files below the held folder (an empty one counts 0).
    static qint64 regularBytesAt(int folder, const std::atomic<bool> *cancelled = nullptr);

    // What walkTree does with a folder it has shown its visitor.
    enum class Visit { Skip, Enter };

    struct WalkOptions
    {
        // Entries whose names begin with "." are neither shown nor entered.
        bool skipDotNames = false;
        // Entries other than folders come with their kind only, as the
        // listing tells it (no size, times, device or inode): no lstat each.
        bool typesOnly = false;
        // Listing threads; 0 takes one per core.
        int threads = 0;
        // Once true the walk ends at its next entry and drops the folders
        // waiting to be listed.
        const std::atomic<bool> *cancelled = nullptr;
    };

    // Called for every entry below the roots with its full path; entry.name
    // is left empty (it is the path's last component). Calls come from
    // several threads at once. The answer counts only for real folders: Enter
    // walks into the folder, Skip leaves it.
    using Visitor = std::function<Visit(const QString &path, const Entry &entry)>;

    // Walks the trees below the roots, several folders at a time; returns
    // when every folder is done or the walk was cancelled. No symbolic link
    // is entered, a root that is one included; a folder on another disk than
    // the folder holding it (see DiskBoundary) is shown but never entered,
    // while the roots are walked as they are; a folder already walked (the
    // same device and inode, as two roots can give) is not walked again, so
    // every walk ends. Unreadable folders have no entries. Memory grows with
    // the folders waiting to be listed, not with the entries seen.
    static void walkTree(const QStringList &roots, const WalkOptions &options, const Visitor &visit);

    // Where a visited entry lies: its folder, open while the visitor runs,
    // and the entry's name bytes in it. A visitor that opens entries goes
    // through the folder instead of looking the whole path up again.
    struct Place
    {
        int folder = -1;
        const char *name = nullptr;
    };
    using PlacedVisitor = std::function<Visit(const QString &path, const Entry &entry, const Place &place)>;
    static void walkTree(const QStringList &roots, const WalkOptions &options, const PlacedVisitor &visit);

    // Tests: called on the listing thread after walkTree or directorySizes
    // has listed a folder (also one a stop cut short), and with an empty
    // folder once a walkTree has ended; the caller keeps it alive until it sets nullptr again.
    using ListedHook = std::function<void(const QString &folder)>;
    static void setListedHook(const ListedHook *hook);

    // directorySize of each folder, in the same order, summed on several
    // threads: many folders and deep ones take the time of the largest share
    // rather than of all. Sums match directorySize's, except that a folder
    // met twice below one of the folders (a bind mount) counts once there.
    static QList<qint64> directorySizes(const QStringList &folders, const std::atomic<bool> *cancelled = nullptr);
};
