#include "platform/TreeCopy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/DiskBoundary.h"
#include "platform/FileRemover.h"
#include "platform/LongPath.h"

namespace {

bool writeAll(int out, const char *data, ssize_t n)
{
    for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(out, data + done, static_cast<size_t>(n - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += w;
    }
    return true;
}

// A copy looks at Stop between parts of this size: a quit need not wait for
// a film to reach another disk.
constexpr off_t kPart = 1024 * 1024;

// Copies [from, to) of in to the same place in out, a part at a time:
// copy_file_range where the file systems allow it, else reads and writes.
// A Stop ends it (ECANCELED).
bool copyRange(int in, int out, off_t from, off_t to)
{
    off_t inAt = from;
    off_t outAt = from;
    bool byCalls = true;
    char buffer[65536];
    while (inAt < to) {
        if (FileRemover::stopRequested()) {
            errno = ECANCELED;
            return false;
        }
        const off_t partEnd = std::min(to, inAt + kPart);
        while (byCalls && inAt < partEnd) {
            const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt, static_cast<size_t>(partEnd - inAt), 0);
            if (n > 0)
                continue;
            if (n == 0)
                return true; // the file became shorter
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return false;
            byCalls = false;
        }
        while (inAt < partEnd) {
            const ssize_t r = ::pread(in, buffer, static_cast<size_t>(std::min<off_t>(sizeof buffer, partEnd - inAt)), inAt);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0)
                return false;
            if (r == 0)
                return true;
            if (::lseek(out, outAt, SEEK_SET) < 0 || !writeAll(out, buffer, r))
                return false;
            inAt += r;
            outAt += r;
        }
    }
    return true;
}

// Copies the data of a file and keeps its holes: only the data ranges
// (SEEK_DATA/SEEK_HOLE) are copied, the length is set at the end.
bool copyContents(int in, int out, off_t length)
{
    off_t at = 0;
    while (at < length) {
        const off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break; // only a hole is left
            // No hole information: copy everything.
            return copyRange(in, out, at, length) && ::ftruncate(out, length) == 0;
        }
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0)
            hole = length;
        if (!copyRange(in, out, data, std::min(hole, length)))
            return false;
        at = hole;
    }
    return ::ftruncate(out, length) == 0;
}
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Walks the tree below dir's entry `root` (a folder as `rootStat` saw it)
// depth-first, each folder opened through the handles with no link followed
// and checked to be the folder seen in its parent. `visit` sees every entry
// with the handle of its folder and that folder's path below dir, and answers
// whether to enter it (folders only). An entry on another disk (see
// DiskBoundary) is neither shown nor entered, and sets *otherDisk. False when
// part of the tree could not be read or was left out.
template <typename Visit>
bool walkBelow(int dir, const QByteArray &root, const struct stat &rootStat, Visit &&visit, bool *otherDisk = nullptr)
{
    bool ok = true;
    std::vector<std::pair<QByteArray, struct stat>> pending{{root, rootStat}};
    while (!pending.empty()) {
        const auto [folder, seen] = std::move(pending.back());
        pending.pop_back();
        const int fd = LongPath::openBelow(dir, folder, O_RDONLY | O_DIRECTORY);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || !sameFile(st, seen)) {
            if (fd >= 0)
                ::close(fd);
            ok = false;
            continue;
        }
        const DiskBoundary boundary(fd);
        for (const QByteArray &name : LongPath::names(fd)) {
            if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                ok = false;
                continue;
            }
            if (boundary.stopsAt(name.constData())) {
                if (otherDisk)
                    *otherDisk = true;
                ok = false;
                continue;
            }
            if (visit(fd, folder, name, st) && S_ISDIR(st.st_mode))
                pending.emplace_back(folder + '/' + name, st);
        }
        ::close(fd);
    }
    return ok;
}

// Creates the entry `to` of toDir like `from` of fromDir: a folder (empty),
// a link (as a link) or a regular file with its contents. Never replaces
// anything; *error is errno of the call that failed.
bool copyEntry(int fromDir, const QByteArray &from, const struct stat &st, int toDir, const QByteArray &to, int *error)
{
    *error = 0;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdirat(toDir, to.constData(), (st.st_mode & 07777) | S_IRWXU) == 0)
            return true;
    } else if (S_ISLNK(st.st_mode)) {
        QByteArray link(static_cast<qsizetype>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlinkat(fromDir, from.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n >= 0 && n < link.size() && ::symlinkat(link.left(n).constData(), toDir, to.constData()) == 0)
            return true;
    } else if (S_ISREG(st.st_mode)) {
        return TreeCopy::copyFile(fromDir, from, st, toDir, to, error);
    } else {
        // Sockets, pipes and devices cannot be carried to another file system.
        *error = ENOTSUP;
        return false;
    }
    *error = errno;
    return false;
}

void setModeAndTimes(int fd, const struct stat &st)
{
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::fchmod(fd, st.st_mode & 07777);
    ::futimens(fd, times);
}

} // namespace

bool TreeCopy::copyFile(int fromDir, const QByteArray &from, const struct stat &checked, int toDir, const QByteArray &to, int *error)
{
    *error = 0;
    // Not blocking: a pipe put in the file's place must not hold the copy.
    const int in = ::openat(fromDir, from.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        *error = errno;
        return false;
    }
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || !sameFile(st, checked)) {
        ::close(in);
        *error = ENOTSUP;
        return false;
    }
    const int out = ::openat(toDir, to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        *error = errno;
        ::close(in);
        return false;
    }
    bool ok = copyContents(in, out, st.st_size);
    if (!ok)
        *error = errno ? errno : EIO;
    if (ok)
        setModeAndTimes(out, st);
    ::close(in);
    if (::close(out) != 0 && ok) {
        ok = false;
        *error = errno;
    }
    if (!ok) {
        // The new file was made, its contents were not: it goes again.
        ::unlinkat(toDir, to.constData(), 0);
        if (*error == 0)
            *error = EIO;
    }
    return ok;
}

TreeCopy::Outcome TreeCopy::copy(int fromDir, const QByteArray &from, int toDir, const QByteArray &to)
{
    struct stat rootStat;
    if (::fstatat(fromDir, from.constData(), &rootStat, AT_SYMLINK_NOFOLLOW) != 0)
        return Outcome::Failed;
    int error = 0;
    if (!copyEntry(fromDir, from, rootStat, toDir, to, &error))
        return error == EEXIST ? Outcome::NameTaken : Outcome::Failed;
    if (!S_ISDIR(rootStat.st_mode))
        return Outcome::Copied;

    // The copy of each folder, by its path below fromDir, is opened once per
    // folder listed; times and modes of folders are set once they are filled.
    bool ok = true;
    std::vector<std::pair<QByteArray, struct stat>> folders{{to, rootStat}};
    QByteArray openFolder;
    int target = -1;
    const auto targetOf = [&](const QByteArray &folder) { return to + folder.mid(from.size()); };
    // Whatever is mounted inside is not carried: the walk fails, so does the copy.
    ok = walkBelow(fromDir, from, rootStat, [&](int source, const QByteArray &folder, const QByteArray &name, const struct stat &st) {
        // A Stop ends a copy of many small files too; what was copied goes again.
        if (FileRemover::stopRequested()) {
            ok = false;
            return false;
        }
        if (target < 0 || folder != openFolder) {
            if (target >= 0)
                ::close(target);
            openFolder = folder;
            target = LongPath::openBelow(toDir, targetOf(folder), O_RDONLY | O_DIRECTORY);
        }
        if (target < 0 || !copyEntry(source, name, st, target, name, &error)) {
            ok = false;
            return false;
        }
        if (S_ISDIR(st.st_mode))
            folders.emplace_back(targetOf(folder) + '/' + name, st);
        return true;
    }) && ok;
    if (target >= 0)
        ::close(target);
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const int fd = LongPath::openBelow(toDir, it->first, O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            setModeAndTimes(fd, it->second);
            ::close(fd);
        }
    }
    return ok ? Outcome::Copied : Outcome::Failed;
}

bool TreeCopy::roomFor(int fromDir, const QByteArray &from, int toDir, QString *why)
{
    // The blocks the tree takes on disk, links not followed.
    qint64 needed = 0;
    struct stat rootStat;
    bool otherDisk = false;
    if (::fstatat(fromDir, from.constData(), &rootStat, AT_SYMLINK_NOFOLLOW) == 0) {
        needed = qint64(rootStat.st_blocks) * 512;
        if (S_ISDIR(rootStat.st_mode)) {
            const auto count = [&needed](int, const QByteArray &, const QByteArray &, const struct stat &st) {
                needed += qint64(st.st_blocks) * 512;
                return true;
            };
            walkBelow(fromDir, from, rootStat, count, &otherDisk);
        }
    }
    // Nothing mounted inside is copied, so the item cannot go whole.
    if (otherDisk) {
        *why = DiskBoundary::insideReason();
        return false;
    }
    struct statvfs vfs;
    if (::fstatvfs(toDir, &vfs) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const qint64 free = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    if (needed > free) {
        *why = QStringLiteral("the Trash's disk has %1 bytes free, the item needs %2").arg(free).arg(needed);
        return false;
    }
    return true;
}
