#include "platform/FileRemover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/ConsoleLog.h"
#include "platform/RealHome.h"

namespace {

std::atomic<FileRemover *> g_instance{nullptr};

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Trailing separators would make lstat look through a link to a folder.
QString normalised(const QString &path)
{
    return QDir::cleanPath(path);
}

bool existsNoFollow(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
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
    struct Level
    {
        int fd;
        QByteArray name; // in the folder below on the stack
        std::vector<QByteArray> entries;
        size_t next = 0;
    };
    const auto enter = [](int at, const QByteArray &entry, std::vector<Level> &stack) {
        const int fd = openFolderAt(at, entry);
        if (fd < 0)
            return errno;
        stack.push_back(Level{fd, entry, listNamesAt(fd)});
        return 0;
    };
    std::vector<Level> stack;
    if (enter(parent, name, stack) != 0) {
        // No longer a folder (a link now, say): it goes as it is.
        ::unlinkat(parent, name.constData(), 0);
        return;
    }
    while (!stack.empty()) {
        Level &level = stack.back();
        if (level.next < level.entries.size()) {
            const QByteArray entry = level.entries[level.next++];
            const int at = level.fd;
            if (::fstatat(at, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (!S_ISDIR(st.st_mode)) {
                ::unlinkat(at, entry.constData(), 0);
                continue;
            }
            const int error = enter(at, entry, stack);
            if (error == ELOOP || error == ENOTDIR)
                ::unlinkat(at, entry.constData(), 0);
            continue;
        }
        const Level done = std::move(stack.back());
        stack.pop_back();
        ::close(done.fd);
        ::unlinkat(stack.empty() ? parent : stack.back().fd, done.name.constData(), AT_REMOVEDIR);
    }
}

// Opens the parent of the path's last component: the real home as it is (it
// may be a link), every folder below it without following a link. A path
// outside the real home has its parent looked up as the system does.
int openParent(const QString &path, QByteArray *name)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    *name = encoded(path.mid(slash + 1));
    const QString parent = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString home = normalised(RealHome::path());
    const bool belowHome
        = home.size() > 1 && parent.startsWith(home) && (parent.size() == home.size() || parent.at(home.size()) == QLatin1Char('/'));
    if (!belowHome)
        return ::open(encoded(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int fd = ::open(encoded(home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QStringList below = parent.mid(home.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &component : below) {
        if (fd < 0)
            break;
        const int next = openFolderAt(fd, encoded(component));
        ::close(fd);
        fd = next;
    }
    return fd;
}

// An absolute path without "..": what it names does not depend on where the
// process stands or on reading ".." one way or another.
bool namesItemPlainly(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) && !path.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

bool renameNoReplace(const QByteArray &from, const QByteArray &to, int *error)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    *error = errno;
    if (*error != EINVAL && *error != ENOSYS)
        return false;
    // The file system cannot refuse to replace: check, then rename.
    if (existsNoFollow(to)) {
        *error = EEXIST;
        return false;
    }
    if (::rename(from.constData(), to.constData()) == 0)
        return true;
    *error = errno;
    return false;
}

bool copyTimes(const QByteArray &to, const struct stat &st)
{
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    return ::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool copyContents(int in, int out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += w;
        }
    }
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
        bool ok = in >= 0 && copyContents(in, out);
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
    const int parent = openParent(path, &name);
    if (parent < 0) {
        // A linked folder on the way is never passed; what lies behind it stays.
        return !existsNoFollow(encoded(path));
    }
    removeEntryAt(parent, name);
    struct stat st;
    const bool gone = ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    ::close(parent);
    return gone;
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
    const QString source = normalised(path);
    const QByteArray sourceBytes = encoded(source);
    if (path.isEmpty() || !existsNoFollow(sourceBytes))
        return false;
    const QString trash = trashPath();
    if (!QFileInfo(trash).isDir() && !QDir().mkpath(trash)) {
        ConsoleLog::log(QStringLiteral("Cannot create the Trash folder %1").arg(trash));
        return false;
    }
    const QString name = QFileInfo(source).fileName();
    // A clash only costs one more try; stop somewhere all the same.
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString destination = trash + QLatin1Char('/') + trashName(name, attempt);
        const QByteArray destinationBytes = encoded(destination);
        int error = 0;
        if (renameNoReplace(sourceBytes, destinationBytes, &error)) {
            if (trashedPath)
                *trashedPath = destination;
            return true;
        }
        if (error == EEXIST || error == ENOTEMPTY)
            continue;
        if (error != EXDEV) {
            ConsoleLog::log(QStringLiteral("Could not move %1 to the Trash: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
            return false;
        }
        // Another file system: the copy reserves the name by creating it.
        const CopyOutcome outcome = copyTree(sourceBytes, destinationBytes);
        if (outcome == CopyOutcome::NameTaken)
            continue;
        if (outcome == CopyOutcome::Failed) {
            removePath(destination);
            ConsoleLog::log(QStringLiteral("Could not copy %1 to the Trash").arg(path));
            return false;
        }
        if (trashedPath)
            *trashedPath = destination;
        // The copy stays in the Trash even when part of the original stays: nothing is lost.
        return removeItem(source);
    }
    ConsoleLog::log(QStringLiteral("No free name in the Trash for %1").arg(path));
    return false;
}
