#pragma once

#include <QByteArray>
#include <vector>

// Opens paths without passing a symbolic link anywhere on the way: below the
// real home every folder is taken as it is on disk (the home itself may be a
// link, as it is on some systems), and outside the home every folder from "/"
// on. A folder swapped for a link while a walk runs is therefore never
// entered, at whatever level. Paths longer than the system accepts in one
// call (PATH_MAX) are common in deep trees: they open a piece at a time, each
// piece relative to the folder the last one opened.
class LongPath
{
public:
    // A folder opened for listing; -1 with errno on failure (ELOOP or
    // ENOTDIR when a link stands on the way or at the end).
    static int openFolder(const QByteArray &path);
    // The same for any item, opened with `flags` (O_NOFOLLOW and O_CLOEXEC
    // are always added).
    static int open(const QByteArray &path, int flags);
    // A path relative to the open folder `base`, no component of it followed
    // when it is a link.
    static int openBelow(int base, const QByteArray &relative, int flags);

    // The names in an open folder, "." and ".." left out, read through a
    // descriptor of its own so the folder's stays as it was. A folder that
    // cannot be listed lists nothing.
    static std::vector<QByteArray> names(int folder);

    // The path the kernel gives the open item now, for what a line says;
    // empty when it has none it can tell.
    static QByteArray pathOf(int fd);
};
