#include "platform/TreeCopy.h"
#include "platform/SystemReason.h"

#include <QHash>
#include <QPair>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/CarriedAttributes.h"
#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/FolderContents.h"
#include "platform/FolderTreeWalk.h"
#include "platform/LongPath.h"
#include "platform/ScannedIdentity.h"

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
// How much of a copy may wait unwritten behind the part being copied.
constexpr off_t kUnwritten = 8 * kPart;

// Starts writing each part to its disk once copied, and waits for what lies
// further behind: a flush of the whole copy then has little left to do, so
// it never keeps a Stop waiting for gigabytes. Only a hint: errors pass.
void writeBehind(int out, off_t partStart, off_t partEnd)
{
    ::sync_file_range(out, partStart, partEnd - partStart, SYNC_FILE_RANGE_WRITE);
    if (partStart > kUnwritten)
        ::sync_file_range(out, 0, partStart - kUnwritten, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
}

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
        const off_t partStart = inAt;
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
        // A small file waits for the one flush of the whole copy: starting
        // its write on its own costs more than it saves.
        if (to > kPart)
            writeBehind(out, partStart, partEnd);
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

// Names an item below the copied one in the list of what a copy could not keep.
QString ofItem(const QString &what, const QByteArray &relative)
{
    return relative.isEmpty() ? what : QStringLiteral("%1 of %2").arg(what, FileName::display(FileName::decode(relative)));
}

void addNotKept(const QStringList &found, const QByteArray &relative, QStringList *notKept)
{
    if (notKept) {
        for (const QString &what : found)
            notKept->append(ofItem(what, relative));
    }
}

// What a folder carries, read when it is copied and given to its copy once
// that is filled.
struct CopiedFolder
{
    QByteArray target; // below toDir
    struct stat st;
    CarriedAttributes attributes;
};

// The extended attributes of the folder `name` of fromDir while it is the
// one `st` describes.
CarriedAttributes folderAttributes(int fromDir, const QByteArray &name, const struct stat &st, QStringList *notKept)
{
    const int fd = ::openat(fromDir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat now;
    if (fd < 0 || ::fstat(fd, &now) != 0 || !sameFile(now, st)) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    CarriedAttributes attributes = CarriedAttributes::of(fd, notKept);
    ::close(fd);
    return attributes;
}

// Creates the entry `to` of toDir like `from` of fromDir: a folder (empty),
// a link (as a link) or a regular file with its contents (*copied then gets
// what was copied). Never replaces anything; *error is errno of the call
// that failed.
bool copyEntry(int fromDir, const QByteArray &from, const struct stat &st, int toDir, const QByteArray &to, int *error,
    struct stat *copied = nullptr, QStringList *notKept = nullptr)
{
    *error = 0;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdirat(toDir, to.constData(), (st.st_mode & 07777) | S_IRWXU) == 0)
            return true;
    } else if (S_ISLNK(st.st_mode)) {
        QByteArray link(static_cast<qsizetype>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlinkat(fromDir, from.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n >= 0 && n < link.size() && ::symlinkat(link.left(n).constData(), toDir, to.constData()) == 0) {
            CarriedAttributes::applyToLink(toDir, to, st);
            return true;
        }
    } else if (S_ISREG(st.st_mode)) {
        return TreeCopy::copyFile(fromDir, from, st, toDir, to, error, copied, notKept);
    } else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        // A pipe or a socket holds nothing: made anew, as mv makes them.
        if (::mknodat(toDir, to.constData(), (st.st_mode & S_IFMT) | (st.st_mode & 0777), 0) == 0) {
            ::fchmodat(toDir, to.constData(), st.st_mode & 07777, 0);
            CarriedAttributes::applyToLink(toDir, to, st);
            return true;
        }
    } else {
        // Devices are not carried to another file system.
        *error = ENOTSUP;
        return false;
    }
    *error = errno;
    return false;
}

// A file with more names than one inside the copied tree: its first copy,
// which its other names there get as links of their own.
struct FirstCopy
{
    QByteArray target; // the copy's path below toDir
    ino_t made = 0; // the copy's inode
    struct stat st; // the source as it was copied
};

// Gives the entry `name` of the open folder `target` the file of the first
// copy, while the source is still the version copied there and the first
// copy is still the file made; false otherwise (it is then copied again).
bool linkToFirst(int toDir, const FirstCopy &first, const struct stat &st, int target, const QByteArray &name)
{
    if (!ScannedIdentity::fromStat(first.st).sameVersion(ScannedIdentity::fromStat(st)))
        return false;
    const qsizetype slash = first.target.lastIndexOf('/');
    const int folder = LongPath::openBelow(toDir, first.target.left(slash), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return false;
    const QByteArray firstName = first.target.mid(slash + 1);
    struct stat made;
    const bool linked = ::fstatat(folder, firstName.constData(), &made, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(made.st_mode)
        && made.st_ino == first.made && ::linkat(folder, firstName.constData(), target, name.constData(), 0) == 0;
    ::close(folder);
    return linked;
}

} // namespace

bool TreeCopy::copyFile(int fromDir, const QByteArray &from, const struct stat &checked, int toDir, const QByteArray &to, int *error,
    struct stat *copied, QStringList *notKept)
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
    QStringList lost;
    CarriedAttributes attributes;
    if (ok)
        attributes = CarriedAttributes::of(in, &lost);
    // The copy holds the file as it was at the open only while nobody wrote
    // to it (nor changed an attribute) meanwhile: the descriptor copied from says.
    struct stat after;
    if (ok && (::fstat(in, &after) != 0 || !ScannedIdentity::fromStat(st).sameVersion(ScannedIdentity::fromStat(after)))) {
        ok = false;
        *error = ESTALE;
    }
    if (ok)
        attributes.applyTo(out, st, &lost);
    if (ok && copied)
        *copied = st;
    if (ok && notKept)
        notKept->append(lost);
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

TreeCopy::Outcome TreeCopy::copy(
    int fromDir, const QByteArray &from, int toDir, const QByteArray &to, FolderContents *copied, int *error, QStringList *notKept)
{
    int failure = 0;
    const auto finish = [error, &failure](Outcome outcome) {
        if (error)
            *error = outcome == Outcome::Copied ? 0 : failure;
        return outcome;
    };
    struct stat rootStat;
    if (::fstatat(fromDir, from.constData(), &rootStat, AT_SYMLINK_NOFOLLOW) != 0) {
        failure = errno;
        return finish(Outcome::Failed);
    }
    if (!copyEntry(fromDir, from, rootStat, toDir, to, &failure, nullptr, notKept))
        return finish(failure == EEXIST ? Outcome::NameTaken : Outcome::Failed);
    if (!S_ISDIR(rootStat.st_mode))
        return finish(Outcome::Copied);

    // The copy of each folder, by its path below fromDir, is opened once per
    // folder listed; owners, modes, attributes and times of folders are set
    // once they are filled.
    std::vector<CopiedFolder> folders{{to, rootStat, folderAttributes(fromDir, from, rootStat, notKept)}};
    // Files with other names inside the tree, by device and inode.
    QHash<QPair<quint64, quint64>, FirstCopy> linked;
    QByteArray openFolder;
    int target = -1;
    const auto targetOf = [&](const QByteArray &folder) { return to + folder.mid(from.size()); };
    const auto record = [&](const QByteArray &path, const struct stat &st) {
        if (copied)
            copied->add(FileName::decode(path.mid(from.size() + 1)), st);
    };
    // Whatever is mounted inside is not carried: the walk fails, so does the copy.
    const int walked = FolderTreeWalk::walk(
        fromDir, from, rootStat,
        [&](int source, const QByteArray &folder, const QByteArray &name, const struct stat &st) {
            // A Stop ends a copy of many small files too; what was copied goes again.
            if (failure == 0 && FileRemover::stopRequested())
                failure = ECANCELED;
            if (failure != 0)
                return false;
            if (target < 0 || folder != openFolder) {
                if (target >= 0)
                    ::close(target);
                openFolder = folder;
                target = LongPath::openBelow(toDir, targetOf(folder), O_RDONLY | O_DIRECTORY);
                if (target < 0) {
                    failure = errno;
                    return false;
                }
            }
            const QByteArray path = folder + '/' + name;
            // Another name of a file copied already becomes a link of that copy, as it was one of the original.
            const bool multiple = S_ISREG(st.st_mode) && st.st_nlink > 1;
            const auto first = multiple ? linked.constFind({quint64(st.st_dev), quint64(st.st_ino)}) : linked.constEnd();
            if (first != linked.constEnd() && linkToFirst(toDir, *first, st, target, name)) {
                record(path, st);
                return true;
            }
            struct stat made = st;
            QStringList lost;
            if (!copyEntry(source, name, st, target, name, &failure, &made, &lost)) {
                failure = failure != 0 ? failure : EIO;
                return false;
            }
            addNotKept(lost, path.mid(from.size() + 1), notKept);
            if (S_ISDIR(st.st_mode)) {
                // A folder's own identity is taken when it is listed.
                lost.clear();
                folders.push_back({targetOf(path), st, folderAttributes(source, name, st, &lost)});
                addNotKept(lost, path.mid(from.size() + 1), notKept);
                return true;
            }
            record(path, made);
            struct stat copy;
            if (multiple && first == linked.constEnd() && ::fstatat(target, name.constData(), &copy, AT_SYMLINK_NOFOLLOW) == 0)
                linked.insert({quint64(st.st_dev), quint64(st.st_ino)}, FirstCopy{targetOf(path), copy.st_ino, made});
            return true;
        },
        [&](const QByteArray &folder, const struct stat &st) {
            if (folder.size() > from.size())
                record(folder, st);
        });
    if (failure == 0)
        failure = walked;
    if (target >= 0)
        ::close(target);
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const int fd = LongPath::openBelow(toDir, it->target, O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            QStringList lost;
            it->attributes.applyTo(fd, it->st, &lost);
            addNotKept(lost, it->target.mid(to.size() + 1), notKept);
            ::close(fd);
        }
    }
    return finish(failure == 0 ? Outcome::Copied : Outcome::Failed);
}

bool TreeCopy::roomFor(int fromDir, const QByteArray &from, int toDir, QString *why)
{
    // The blocks the tree takes on disk, links not followed.
    qint64 needed = 0;
    struct stat rootStat;
    DiskBoundary::Inside otherDisk = DiskBoundary::Inside::Nothing;
    if (::fstatat(fromDir, from.constData(), &rootStat, AT_SYMLINK_NOFOLLOW) == 0) {
        needed = qint64(rootStat.st_blocks) * 512;
        if (S_ISDIR(rootStat.st_mode)) {
            const auto count = [&needed](int, const QByteArray &, const QByteArray &, const struct stat &st) {
                needed += qint64(st.st_blocks) * 512;
                return true;
            };
            FolderTreeWalk::walk(fromDir, from, rootStat, count, {}, &otherDisk);
        }
    }
    // Nothing mounted inside is copied, so the item cannot go whole.
    if (otherDisk != DiskBoundary::Inside::Nothing) {
        *why = DiskBoundary::reasonFor(otherDisk);
        return false;
    }
    struct statvfs vfs;
    if (::fstatvfs(toDir, &vfs) != 0) {
        *why = SystemReason::words(errno);
        return false;
    }
    const qint64 free = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    // A file system that counts no blocks (ramfs) has no size to run out of.
    if (vfs.f_blocks != 0 && needed > free) {
        ConsoleLog::log(QStringLiteral("The Trash's disk has %1 bytes free, the item needs %2").arg(free).arg(needed));
        *why = noRoomReason();
        return false;
    }
    return true;
}

QString TreeCopy::noRoomReason()
{
    return QStringLiteral("there is not enough room for it on the Trash's disk");
}
