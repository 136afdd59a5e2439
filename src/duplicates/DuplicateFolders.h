#pragma once

#include <functional>

#include "duplicates/FileArray.h"

class DuplicateWalk;

// The folder pass of a duplicate scan. Every folder that holds a file of its
// own, and below which the walk saw everything, gets a record (DirObj) of
// the contents below it: the confirmed group of each file, or the file
// itself when it has no twin. Records with equal contents make a folder
// group (kind 5); only the outermost of nested folder copies stay; the files
// of a folder copy leave their file groups; and a group whose folders are
// each all that an application bundle holds lists the bundles (kind 6).
class DuplicateFolders
{
public:
    // `walkIndex` gives the walk file index of each copy in `fileGroups`.
    // Takes the folder copies' files out of `fileGroups` (groups left with
    // fewer than two copies stay for the caller's filter).
    static FileArrayList folderGroups(
        const DuplicateWalk &walk, const FileArrayList &fileGroups, const std::function<int(const DupFileInfoPtr &)> &walkIndex);
};
