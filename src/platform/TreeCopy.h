#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class FolderContents;
struct stat;

// Copies of files and trees for moves across file systems. Everything goes
// through folder handles: each level is opened below the one above it, no
// link is followed at any level, and links are copied as links. Nothing is
// ever replaced. A Stop (FileRemover::stopRequested) ends a copy between two
// parts of a file or two entries; it then fails (ECANCELED for a file).
class TreeCopy
{
public:
    enum class Outcome { Copied, NameTaken, Failed };

    // Copies the entry `from` of the open folder fromDir to the new entry
    // `to` of toDir, a folder with all it holds; times, modes, owners (where
    // the process may set them) and extended attributes (ACLs among them)
    // kept, holes in files too, and the names of one file inside stay names
    // of one file; pipes and sockets are made anew (devices are not copied). Creating `to` reserves the name: NameTaken when something
    // is already there, and then nothing was created. A failed copy may leave
    // part of the tree behind for the caller to take away. A tree holding an
    // entry on another disk (see DiskBoundary) is never copied whole: Failed.
    // *copied gets every item below `from` as it was copied (a folder as it
    // was when listed), for a compare before the source goes; *error the
    // errno of a failure (ECANCELED for a Stop, ESTALE for an entry that
    // changed while it was copied, EXDEV for one on another disk); *notKept
    // each attribute the destination refused, with the item and why.
    static Outcome copy(int fromDir, const QByteArray &from, int toDir, const QByteArray &to, FolderContents *copied = nullptr,
        int *error = nullptr, QStringList *notKept = nullptr);

    // Copies the regular file `from` (relative to fromDir, or a path with
    // AT_FDCWD) to the new file `to`, with what it carries as copy keeps it, only while it
    // is still the file `checked` describes: opened without following a link
    // or waiting, it must be a regular file with the same device and inode.
    // What was copied must still be what the descriptor it was read from
    // holds at the end (size, modification and change time). A copy that
    // failed halfway is taken away again. False with *error set to errno
    // (ENOTSUP when the file is not the one checked, ESTALE when it was
    // written to during the copy); *copied gets what was copied, *notKept
    // what the destination refused.
    static bool copyFile(int fromDir, const QByteArray &from, const struct stat &checked, int toDir, const QByteArray &to, int *error,
        struct stat *copied = nullptr, QStringList *notKept = nullptr);

    // True when the file system of toDir has room for the tree at fromDir's
    // entry `from`; *why otherwise (also for a tree that holds an entry on
    // another disk, which cannot be carried).
    static bool roomFor(int fromDir, const QByteArray &from, int toDir, QString *why);
    // What roomFor says when the Trash's disk has too little room.
    static QString noRoomReason();
};
