#include "platform/FileRemover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/RealHome.h"
#include "platform/ScannedIdentity.h"

namespace {

std::atomic<FileRemover *> g_instance{nullptr};
thread_local const std::atomic<bool> *t_stop = nullptr;

QByteArray encoded(const QString &path)
{
    return FileName::encode(path);
}

// Trailing separators would make lstat look through a link to a folder.
QString normalised(const QString &path)
{
    return QDir::cleanPath(path);
}

// Names in one folder, without "." and "..".
std::vector<QByteArray> listNames(const QByteArray &dir, bool *ok = nullptr)
{
    std::vector<QByteArray> names;
    DIR *handle = ::opendir(dir.constData());
    if (ok)
        *ok = handle != nullptr;
    if (!handle)
        return names;
    while (const struct dirent *entry = ::readdir(handle)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(handle);
    return names;
}

// Lists one open folder without touching its descriptor's state.
// A folder that cannot be listed lists nothing; its removal then fails.
std::vector<QByteArray> listNamesAt(int folder)
{
    std::vector<QByteArray> names;
    const int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *handle = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!handle) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const struct dirent *entry = ::readdir(handle)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(handle);
    return names;
}

int openFolderAt(int parent, const QByteArray &name)
{
    return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// At most this many folders of one removal are open at a time; deeper trees
// close the upper ones and open them again, by name and without following
// links, on the way back. Other removals running at the same time need
// handles too.
constexpr size_t kOpenLevels = 64;

struct Level
{
    int fd; // -1 while closed
    QByteArray name; // in the folder below on the stack
    std::vector<QByteArray> entries;
    size_t next = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Keeps a walk's open folders few: closes the uppermost open levels.
class LevelStack
{
public:
    explicit LevelStack(int parent)
        : m_parent(parent)
    { }
    ~LevelStack()
    {
        for (Level &level : m_levels) {
            if (level.fd >= 0)
                ::close(level.fd);
        }
    }

    bool empty() const { return m_levels.empty(); }
    Level &top() { return m_levels.back(); }

    // Opens `name` of the top folder (of the parent when empty) and lists it; errno on failure.
    int enter(const QByteArray &name)
    {
        const int at = m_levels.empty() ? m_parent : m_levels.back().fd;
        const int fd = openFolderAt(at, name);
        if (fd < 0)
            return errno;
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        m_levels.push_back(Level{fd, name, listNamesAt(fd), 0, st.st_dev, st.st_ino});
        ++m_open;
        trim();
        return 0;
    }

    // Closes the top folder and answers the open folder that holds it; -1
    // when that folder cannot be opened again as the same folder.
    int leave(QByteArray *name)
    {
        Level done = std::move(m_levels.back());
        m_levels.pop_back();
        if (done.fd >= 0) {
            ::close(done.fd);
            --m_open;
        }
        *name = done.name;
        if (m_levels.empty())
            return m_parent;
        return reopenTop() ? m_levels.back().fd : -1;
    }

private:
    void trim()
    {
        while (m_open > kOpenLevels) {
            while (m_levels[m_lowestOpen].fd < 0)
                ++m_lowestOpen;
            ::close(m_levels[m_lowestOpen].fd);
            m_levels[m_lowestOpen].fd = -1;
            --m_open;
        }
    }

    // Opens the closed levels down to the top again, each through the one
    // above it, and checks each is still the folder it was.
    bool reopenTop()
    {
        size_t first = m_levels.size() - 1;
        if (m_levels[first].fd >= 0)
            return true;
        while (first > 0 && m_levels[first - 1].fd < 0)
            --first;
        m_lowestOpen = std::min(m_lowestOpen, first);
        for (size_t i = first; i < m_levels.size(); ++i) {
            const int at = i == 0 ? m_parent : m_levels[i - 1].fd;
            const int fd = openFolderAt(at, m_levels[i].name);
            struct stat st;
            if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_dev != m_levels[i].device || st.st_ino != m_levels[i].inode) {
                if (fd >= 0)
                    ::close(fd);
                return false;
            }
            m_levels[i].fd = fd;
            ++m_open;
            trim();
        }
        return true;
    }

    int m_parent;
    std::vector<Level> m_levels;
    size_t m_open = 0;
    size_t m_lowestOpen = 0;
};

// Removes the entry `name` of the open folder `parent`, a folder with
// everything in it. Every step goes through descriptors of folders opened
// without following links, so a folder swapped for a link meanwhile is
// removed as the link and never entered. Entries that cannot go stay.
void removeEntryAt(int parent, const QByteArray &name)
{
    struct stat st;
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(parent, name.constData(), 0);
        return;
    }
    LevelStack stack(parent);
    if (stack.enter(name) != 0) {
        // No longer a folder (a link now, say): it goes as it is.
        ::unlinkat(parent, name.constData(), 0);
        return;
    }
    while (!stack.empty()) {
        if (FileRemover::stopRequested())
            return;
        Level &level = stack.top();
        if (level.next < level.entries.size()) {
            const QByteArray entry = level.entries[level.next++];
            const int at = level.fd;
            if (::fstatat(at, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (!S_ISDIR(st.st_mode)) {
                ::unlinkat(at, entry.constData(), 0);
                continue;
            }
            const int error = stack.enter(entry);
            if (error == ELOOP || error == ENOTDIR)
                ::unlinkat(at, entry.constData(), 0);
            continue;
        }
        QByteArray done;
        const int holder = stack.leave(&done);
        if (holder < 0) {
            // A folder above was swapped while its contents went: stop here.
            ConsoleLog::log(QStringLiteral("A folder changed while it was being removed; the rest stays"));
            return;
        }
        ::unlinkat(holder, done.constData(), AT_REMOVEDIR);
    }
}

// Opens the parent of the path's last component: the real home as it is (it
// may be a link), every folder below it without following a link. A path
// outside the real home has its parent looked up as the system does. On
// failure *error holds errno of the step that failed.
int openParentOf(const QString &path, QByteArray *name, int *error = nullptr)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    *name = encoded(path.mid(slash + 1));
    const QString parent = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString home = normalised(RealHome::path());
    // With the home at "/", every folder is below it.
    const bool belowHome = home == QLatin1String("/")
        || (parent.startsWith(home) && (parent.size() == home.size() || parent.at(home.size()) == QLatin1Char('/')));
    int fd = -1;
    if (!belowHome) {
        fd = ::open(encoded(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
        fd = ::open(encoded(home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const QStringList below = parent.mid(home.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &component : below) {
            if (fd < 0)
                break;
            const int next = openFolderAt(fd, encoded(component));
            const int saved = errno;
            ::close(fd);
            fd = next;
            errno = saved;
        }
    }
    if (fd < 0 && error)
        *error = errno;
    return fd;
}

// An absolute path without "..": what it names does not depend on where the
// process stands or on reading ".." one way or another.
bool namesItemPlainly(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) && !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

bool copyTimes(const QByteArray &to, const struct stat &st)
{
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    return ::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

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

// Copies [from, to) of in to the same place in out: copy_file_range where
// the file systems allow it, else reads and writes.
bool copyRange(int in, int out, off_t from, off_t to)
{
    off_t inAt = from;
    off_t outAt = from;
    while (inAt < to) {
        const ssize_t n = ::copy_file_range(in, &inAt, out, &outAt, static_cast<size_t>(to - inAt), 0);
        if (n > 0)
            continue;
        if (n == 0)
            return true; // the file became shorter
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return false;
        char buffer[65536];
        while (inAt < to) {
            const ssize_t r = ::pread(in, buffer, static_cast<size_t>(std::min<off_t>(sizeof buffer, to - inAt)), inAt);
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

// Creates one entry at `to` like the one at `from`: a folder (empty), a link
// (as a link) or a regular file with its contents. Never replaces anything;
// *error is errno of the call that failed.
bool copyEntry(const QByteArray &from, const QByteArray &to, const struct stat &st, int *error)
{
    *error = 0;
    if (S_ISDIR(st.st_mode)) {
        if (::mkdir(to.constData(), (st.st_mode & 07777) | S_IRWXU) == 0)
            return true;
    } else if (S_ISLNK(st.st_mode)) {
        QByteArray link(static_cast<qsizetype>(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(from.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n >= 0 && n < link.size() && ::symlink(link.left(n).constData(), to.constData()) == 0)
            return true;
    } else if (S_ISREG(st.st_mode)) {
        const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 07777);
        if (out < 0) {
            *error = errno;
            return false;
        }
        const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        bool ok = in >= 0 && copyContents(in, out, st.st_size);
        if (in >= 0)
            ::close(in);
        ok = ::close(out) == 0 && ok;
        if (ok)
            copyTimes(to, st);
        return ok;
    } else {
        // Sockets, pipes and devices cannot be carried to another file system.
        *error = ENOTSUP;
        return false;
    }
    *error = errno;
    return false;
}

// The blocks a tree takes on disk, links not followed; false when part of
// it cannot be read (the copy would fail there anyway).
bool treeBlocks(const QByteArray &from, qint64 *bytes)
{
    struct stat st;
    if (::lstat(from.constData(), &st) != 0)
        return false;
    *bytes += qint64(st.st_blocks) * 512;
    if (!S_ISDIR(st.st_mode))
        return true;
    bool ok = true;
    for (const QByteArray &name : listNames(from, &ok))
        ok = treeBlocks(from + '/' + name, bytes) && ok;
    return ok;
}

// True when the Trash's file system has room for the tree; *why otherwise.
bool roomFor(const QByteArray &from, int trashFd, QString *why)
{
    qint64 needed = 0;
    treeBlocks(from, &needed);
    struct statvfs vfs;
    if (::fstatvfs(trashFd, &vfs) != 0) {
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

enum class CopyOutcome { Copied, NameTaken, Failed };

// Copies a tree without following links. Creating `to` reserves the name:
// NameTaken when something is already there, and then nothing was created.
CopyOutcome copyTree(const QByteArray &from, const QByteArray &to)
{
    struct stat rootStat;
    if (::lstat(from.constData(), &rootStat) != 0)
        return CopyOutcome::Failed;
    int error = 0;
    if (!copyEntry(from, to, rootStat, &error))
        return error == EEXIST ? CopyOutcome::NameTaken : CopyOutcome::Failed;
    if (!S_ISDIR(rootStat.st_mode))
        return CopyOutcome::Copied;

    bool ok = true;
    std::vector<std::pair<QByteArray, struct stat>> folders{{to, rootStat}}; // times are set once filled
    std::vector<std::pair<QByteArray, QByteArray>> stack;
    for (const QByteArray &name : listNames(from, &ok))
        stack.emplace_back(from + '/' + name, to + '/' + name);
    while (!stack.empty()) {
        const auto [source, target] = stack.back();
        stack.pop_back();
        struct stat st;
        if (::lstat(source.constData(), &st) != 0 || !copyEntry(source, target, st, &error)) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            folders.emplace_back(target, st);
            bool listed = false;
            for (const QByteArray &name : listNames(source, &listed))
                stack.emplace_back(source + '/' + name, target + '/' + name);
            ok = ok && listed;
        }
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        ::chmod(it->first.constData(), it->second.st_mode & 07777);
        copyTimes(it->first, it->second);
    }
    return ok ? CopyOutcome::Copied : CopyOutcome::Failed;
}

// Removes an absolute, cleaned path; true when nothing is left there.
bool removePath(const QString &path)
{
    if (path == QLatin1String("/"))
        return false;
    QByteArray name;
    int error = 0;
    const int parent = openParentOf(path, &name, &error);
    if (parent < 0) {
        // A folder missing on the way: the item is not there. A link (or a
        // file) on the way is never passed, and whatever lies behind it is not
        // the item this removal set out to remove: that is no success.
        if (error == ENOENT)
            return true;
        ConsoleLog::log(QStringLiteral("Not removed, a folder on the way to it is a link or cannot be opened: %1").arg(path));
        return false;
    }
    removeEntryAt(parent, name);
    struct stat st;
    const bool gone = ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    ::close(parent);
    return gone;
}

// The Trash folder, opened without following a link; made when missing.
int openTrash(QString *why)
{
    const QString home = normalised(RealHome::path());
    const int homeFd = ::open(encoded(home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (homeFd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    int fd = openFolderAt(homeFd, ".Trash");
    // Another move may make it at the same moment.
    if (fd < 0 && errno == ENOENT && (::mkdirat(homeFd, ".Trash", 0700) == 0 || errno == EEXIST))
        fd = openFolderAt(homeFd, ".Trash");
    if (fd < 0)
        *why = errno == ELOOP || errno == ENOTDIR ? QStringLiteral("it is not a folder") : QString::fromLocal8Bit(std::strerror(errno));
    ::close(homeFd);
    return fd;
}

// A name below an open folder as a path that goes through the descriptor,
// so copies by path land where the handle is, whatever the names do.
QByteArray throughHandle(int fd, const QByteArray &name)
{
    return "/proc/self/fd/" + QByteArray::number(fd) + '/' + name;
}

bool renameNoReplaceAt(int fromDir, const QByteArray &from, int toDir, const QByteArray &to, int *error)
{
    if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    *error = errno;
    if (*error != EINVAL && *error != ENOSYS)
        return false;
    // The file system cannot refuse to replace: check, then rename.
    struct stat st;
    if (::fstatat(toDir, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        *error = EEXIST;
        return false;
    }
    if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0)
        return true;
    *error = errno;
    return false;
}

} // namespace

FileRemover &FileRemover::instance()
{
    static FileRemover standard;
    FileRemover *installed = g_instance.load();
    return installed ? *installed : standard;
}

void FileRemover::setInstance(FileRemover *remover)
{
    g_instance.store(remover);
}

FileRemover::StopScope::StopScope(const std::atomic<bool> *stop)
    : m_outer(t_stop)
{
    t_stop = stop;
}

FileRemover::StopScope::~StopScope()
{
    t_stop = m_outer;
}

bool FileRemover::stopRequested()
{
    return t_stop && t_stop->load(std::memory_order_relaxed);
}

bool FileRemover::removeItem(const QString &path)
{
    if (!namesItemPlainly(path)) {
        if (!path.isEmpty())
            ConsoleLog::log(QStringLiteral("Not removed, the path does not name the item plainly: %1").arg(path));
        return false;
    }
    if (removePath(normalised(path)))
        return true;
    ConsoleLog::log(QStringLiteral("Could not remove %1").arg(path));
    return false;
}

int FileRemover::openParent(const QString &path, QByteArray *name, int *error)
{
    if (!namesItemPlainly(path)) {
        if (error)
            *error = EINVAL;
        return -1;
    }
    const QString clean = normalised(path);
    if (clean == QLatin1String("/")) {
        if (error)
            *error = EINVAL;
        return -1;
    }
    return openParentOf(clean, name, error);
}

bool FileRemover::removeScanned(const QString &path, const ScannedIdentity &scanned, QString *why)
{
    const QString change = scanned.changeAt(path);
    if (!change.isEmpty()) {
        ConsoleLog::log(QStringLiteral("Not removed (%1): %2").arg(change, FileName::display(path)));
        if (why)
            *why = change;
        return false;
    }
    if (removeItem(path))
        return true;
    if (why)
        *why = QStringLiteral("it could not be removed");
    return false;
}

bool FileRemover::moveScannedToTrash(const QString &path, const ScannedIdentity &scanned, QString *trashedPath, QString *why)
{
    const QString change = scanned.changeAt(path);
    if (!change.isEmpty()) {
        ConsoleLog::log(QStringLiteral("Not moved to the Trash (%1): %2").arg(change, FileName::display(path)));
        if (why)
            *why = change;
        return false;
    }
    if (moveToTrash(path, trashedPath))
        return true;
    if (why)
        *why = QStringLiteral("it could not be moved to the Trash");
    return false;
}

QString FileRemover::trashPath()
{
    return RealHome::path() + QStringLiteral("/.Trash");
}

QString FileRemover::trashName(const QString &name, int attempt)
{
    if (attempt <= 1)
        return name;
    // One-pass substitution: a "%1" inside the name stays as it is.
    const QString number = QString::number(attempt);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QStringLiteral("%1 %2").arg(name, number);
    return QStringLiteral("%1 %2%3").arg(name.left(dot), number, name.mid(dot));
}

bool FileRemover::moveToTrash(const QString &path, QString *trashedPath)
{
    if (!namesItemPlainly(path)) {
        if (!path.isEmpty())
            ConsoleLog::log(QStringLiteral("Not moved to the Trash, the path does not name the item plainly: %1").arg(path));
        return false;
    }
    const QString source = normalised(path);
    if (source == QLatin1String("/"))
        return false;
    QByteArray name;
    int error = 0;
    const int parent = openParentOf(source, &name, &error);
    if (parent < 0) {
        if (error != ENOENT)
            ConsoleLog::log(
                QStringLiteral("Not moved to the Trash, a folder on the way to it is a link or cannot be opened: %1").arg(path));
        return false;
    }
    struct stat st;
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        ::close(parent);
        return false;
    }
    const QString trash = trashPath();
    QString why;
    const int trashFd = openTrash(&why);
    if (trashFd < 0) {
        ConsoleLog::log(QStringLiteral("Cannot use the Trash folder %1: %2").arg(trash, why));
        ::close(parent);
        return false;
    }
    const auto finish = [&](bool ok) {
        ::close(trashFd);
        ::close(parent);
        return ok;
    };
    const QString fileName = FileName::decode(name);
    // A clash only costs one more try; stop somewhere all the same.
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString destinationName = trashName(fileName, attempt);
        const QByteArray destination = encoded(destinationName);
        if (renameNoReplaceAt(parent, name, trashFd, destination, &error)) {
            if (trashedPath)
                *trashedPath = trash + QLatin1Char('/') + destinationName;
            return finish(true);
        }
        if (error == EEXIST || error == ENOTEMPTY)
            continue;
        if (error != EXDEV) {
            ConsoleLog::log(QStringLiteral("Could not move %1 to the Trash: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
            return finish(false);
        }
        // Another file system: the copy reserves the name by creating it.
        if (QString room; !roomFor(throughHandle(parent, name), trashFd, &room)) {
            ConsoleLog::log(QStringLiteral("Could not copy %1 to the Trash: %2").arg(path, room));
            return finish(false);
        }
        const CopyOutcome outcome = copyTree(throughHandle(parent, name), throughHandle(trashFd, destination));
        if (outcome == CopyOutcome::NameTaken)
            continue;
        if (outcome == CopyOutcome::Failed) {
            removeEntryAt(trashFd, destination);
            ConsoleLog::log(QStringLiteral("Could not copy %1 to the Trash").arg(path));
            return finish(false);
        }
        if (trashedPath)
            *trashedPath = trash + QLatin1Char('/') + destinationName;
        // The copy stays in the Trash even when part of the original stays: nothing is lost.
        removeEntryAt(parent, name);
        const bool gone = ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
        if (!gone)
            ConsoleLog::log(QStringLiteral("Could not remove %1 after copying it to the Trash").arg(path));
        return finish(gone);
    }
    ConsoleLog::log(QStringLiteral("No free name in the Trash for %1").arg(path));
    return finish(false);
}

bool FileRemover::copyFileNoReplace(const QString &from, const QString &to, int *error)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    int failure = 0;
    struct stat st;
    if (::lstat(source.constData(), &st) != 0) {
        failure = errno;
    } else if (!S_ISREG(st.st_mode)) {
        failure = ENOTSUP;
    } else if (!copyEntry(source, target, st, &failure) && failure == 0) {
        // The new file was made, its contents were not: it goes again.
        ::unlink(target.constData());
        failure = EIO;
    }
    if (error)
        *error = failure;
    return failure == 0;
}
