#pragma once

#include <QByteArray>
#include <QList>

struct stat;

// What a file carries besides its bytes: its owner, its mode and its
// extended attributes (tags, where a download came from, and the POSIX ACL,
// which the system keeps as one: system.posix_acl_access). A file that
// takes another's place takes these first, so nothing it carried is lost.
//
// Threads: any thread.
class FileAttributes
{
public:
    // The extended attributes' names of the open file; empty with errno set
    // when they cannot be listed (ENOTSUP: the file system keeps none).
    static QList<QByteArray> names(int fd, bool *ok = nullptr);

    // Gives the open file `to` the owner of the open file `from` (where the
    // process may set it), its mode, and every extended attribute of it that
    // the process may set; those `to` has and `from` lacks (an ACL taken
    // from the folder when it was made) go, except the system's security
    // labels. `fromStat` is `from` as looked at. 0 when done, else the errno
    // of what could not be kept, *what naming it.
    static int copy(int from, const struct stat &fromStat, int to, QByteArray *what = nullptr);
};
