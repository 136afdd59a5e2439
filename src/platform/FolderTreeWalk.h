#pragma once

#include <QByteArray>
#include <functional>

#include "platform/DiskBoundary.h"

struct stat;

// Walks the tree below an entry of an open folder, depth-first, through
// handles: each folder is opened below the one above it with no link
// followed at any level, and checked to be the folder its parent listed. An
// entry on another disk (see DiskBoundary) is neither shown nor entered.
class FolderTreeWalk
{
public:
    // Sees every entry with the handle of its folder, that folder's path
    // below the walk's folder (the root's name first) and what one look saw
    // of the entry (a link as itself); answers whether to enter it (folders
    // only).
    using Visit = std::function<bool(int folder, const QByteArray &path, const QByteArray &name, const struct stat &st)>;
    // Sees each folder, the root too, once it is open and before it is
    // listed: what was seen then is what its listing holds.
    using Opened = std::function<void(const QByteArray &path, const struct stat &st)>;

    // Walks below the entry `root` of `dir` (a folder as rootStat saw it).
    // 0 when every entry was seen; else the errno of the first part that
    // could not be read, ESTALE for an entry gone or replaced since its
    // folder was listed, EXDEV for one on another disk (*otherDisk then says
    // what was met there).
    static int walk(int dir, const QByteArray &root, const struct stat &rootStat, const Visit &visit, const Opened &opened = {},
        DiskBoundary::Inside *otherDisk = nullptr);
};
