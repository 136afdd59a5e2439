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

// Depth-first removal with an explicit stack; a folder is removed after its
// entries, and only an entry that lstat reports as a folder is descended into.
void removeTree(const QByteArray &root)
{
    std::vector<std::pair<QByteArray, bool>> stack; // path, entries already queued
    stack.emplace_back(root, false);
    while (!stack.empty()) {
        auto [path, expanded] = stack.back();
        stack.pop_back();
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            ::unlink(path.constData());
            continue;
        }
        if (expanded) {
            ::rmdir(path.constData());
            continue;
        }
        stack.emplace_back(path, true);
        for (const QByteArray &name : listNames(path))
            stack.emplace_back(path + '/' + name, false);
    }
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
    if (path.isEmpty())
        return false;
    const QByteArray target = encoded(normalised(path));
    removeTree(target);
    if (!existsNoFollow(target))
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
            removeTree(destinationBytes);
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
