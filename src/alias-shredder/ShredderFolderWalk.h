#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

#include "alias-shredder/ShredderFiles.h"
#include "platform/HeldRemoval.h"
#include "platform/ScannedIdentity.h"
#include "public/CleanResult.h"

// One chosen folder of the shredder, walked through the handles of the
// folders it listed: each folder is opened below the one above without
// following a link and checked to be the folder listed (device and inode),
// so a folder moved out and another moved in under its name is left, with
// why, and never entered. A level's files are shredded first, then its
// folders are walked; each folder goes, at its parent's handle, once it is
// empty (HeldRemoval), the chosen one too. What stays is named with why.
// A Stop or a quit signal ends the walk between two entries.
class ShredderFolderWalk
{
public:
    // Shreds the listed regular file `name` of the open folder; None when it is gone.
    using FileShredder
        = std::function<ShredderFiles::Reason(int folder, const QByteArray &name, const QString &path, const ScannedIdentity &listed)>;

    ShredderFolderWalk(const std::atomic<bool> &stop, FileShredder shredFile, CleanResult &result);
    ~ShredderFolderWalk();
    ShredderFolderWalk(const ShredderFolderWalk &) = delete;
    ShredderFolderWalk &operator=(const ShredderFolderWalk &) = delete;

    // The folder `name` of the open folder `parent`, chosen as `chosen`.
    // Each file shredded and the chosen folder, once removed, count one in
    // the result; files also their size.
    void run(int parent, const QByteArray &name, const QString &path, const ScannedIdentity &chosen);

    // Why an item a removal left stayed.
    static ShredderFiles::Reason reasonOf(HeldRemoval::Outcome outcome);

private:
    struct Listed
    {
        QByteArray name;
        QString path;
        ScannedIdentity identity;
    };
    struct Level
    {
        int fd = -1; // -1 while closed, or when it could not be reached again
        Listed self;
        std::vector<Listed> folders; // to walk, after the level's files
        size_t next = 0;
        bool kept = false; // something in it stays
        bool named = false; // it has its line already
    };

    bool stopped();
    void fail(const QString &path, ShredderFiles::Reason reason);
    static int openListed(int parent, const Listed &folder, ShredderFiles::Reason *reason);
    // Opens the folder below the top level and lists it; false when it could not be entered.
    bool enter(const Listed &folder);
    // Lists the top level, shreds its files and keeps its folders for later.
    void shredFiles(Level &level);
    // After a Stop: the top level's folders not reached yet stay, named;
    // an empty one goes.
    void leaveUnreached(Level &level);
    // Removes the top level at its parent's handle, or names it with why.
    void leave(int parent);
    void push(Level level);
    Level pop();

    const std::atomic<bool> &m_stop;
    bool m_stopped = false;
    FileShredder m_shredFile;
    CleanResult &m_result;
    std::vector<Level> m_levels;
    size_t m_firstOpen = 0; // the levels above it are closed
};
