/*
 * Walks a folder tree with a stack instead of recursion. Each folder popped is opened, compared
 * with the stat its parent took and then listed, and the subfolders the visitor agrees to enter
 * are pushed for later. A failure skips only the part it hit; the first one is kept and returned
 * at the end.
 */
#include "platform/FolderTreeWalk.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/LongPath.h"

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

int FolderTreeWalk::walk(
    int dir, const QByteArray &root, const struct stat &rootStat, const Visit &visit, const Opened &opened, DiskBoundary::Inside *otherDisk)
{
    int failure = 0;
    const auto fail = [&failure](int error) {
        if (failure == 0)
            failure = error;
    };
    std::vector<std::pair<QByteArray, struct stat>> pending{{root, rootStat}};
    while (!pending.empty()) {
        // The folder pushed last is taken first. Its handle is closed before the next one is
        // opened, so the loop keeps one open at a time, however deep the tree.
        const auto [folder, seen] = std::move(pending.back());
        pending.pop_back();
        const int fd = LongPath::openBelow(dir, folder, O_RDONLY | O_DIRECTORY);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || !sameFile(st, seen)) {
            // ENOENT, ELOOP and ENOTDIR mean the name no longer leads to the listed folder, so
            // they give ESTALE just as another inode does; EACCES, say, is passed on.
            fail(fd < 0 && errno != ENOENT && errno != ELOOP && errno != ENOTDIR ? errno : ESTALE);
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        if (opened)
            opened(folder, st);
        const DiskBoundary boundary(fd);
        for (const QByteArray &name : LongPath::names(fd)) {
            bool elsewhere = false;
            if (!boundary.look(name.constData(), &st, &elsewhere)) {
                fail(errno == ENOENT ? ESTALE : errno);
                continue;
            }
            if (elsewhere) {
                if (otherDisk && *otherDisk != DiskBoundary::Inside::Folder)
                    *otherDisk = S_ISDIR(st.st_mode) ? DiskBoundary::Inside::Folder : DiskBoundary::Inside::File;
                fail(EXDEV);
                continue;
            }
            if (visit(fd, folder, name, st) && S_ISDIR(st.st_mode))
                pending.emplace_back(folder + '/' + name, st);
        }
        ::close(fd);
    }
    return failure;
}
