/*
 * Lists folders, reads single entries and sums trees for the junk scan. The folder readers go
 * through openFolder(), then stat entries relative to the open descriptor, so a path is resolved
 * once per folder and not once per file. fillEntry() gives list() and entryAt() the same view of
 * an entry's attributes. Failures are quiet: what cannot be opened or read is skipped or answered
 * with an empty result.
 */
#include "ScanCode/JunkFolderWalk.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/ConsoleLog.h"
#include "platform/LongPath.h"

namespace {
// An empty file still takes a block on disk; every folder sum counts it so.
qint64 countedSize(qint64 size)
{
    // Files of 0, 0 and 500 bytes therefore sum to 2500.
    return size == 0 ? 1000 : size;
}

bool isDotOrDotDot(const char *name)
{
    // Only the exact names "." and ".." match; hidden names such as ".a" or "..." are kept.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// O_NOFOLLOW: a folder swapped for a link after it was seen is not entered.
// Deep trees have paths longer than one call takes; they open in pieces.
DIR *openFolder(const char *path)
{
    const int fd = LongPath::openFolder(QByteArray(path));
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and closedir() releases it; only when fdopendir()
    // fails must it be closed by hand.
    DIR *dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return dir;
}

void fillEntry(const struct stat &st, JunkFolderWalk::Entry *entry)
{
    entry->isDir = S_ISDIR(st.st_mode);
    entry->isLink = S_ISLNK(st.st_mode);
    entry->isRegular = S_ISREG(st.st_mode);
    entry->size = st.st_size;
    entry->device = static_cast<quint64>(st.st_dev);
    entry->inode = static_cast<quint64>(st.st_ino);
    entry->modified = static_cast<qint64>(st.st_mtim.tv_sec);
}
} // namespace

QList<JunkFolderWalk::Entry> JunkFolderWalk::list(const QString &folder)
{
    QList<Entry> entries;
    DIR *dir = openFolder(QFile::encodeName(folder).constData());
    if (!dir)
        return entries;
    const int fd = ::dirfd(dir);
    while (const dirent *item = ::readdir(dir)) {
        if (isDotOrDotDot(item->d_name))
            continue;
        // A name that does not survive as text would make the item's path
        // name nothing (or something else): such an entry is not offered.
        const QString name = QFile::decodeName(item->d_name);
        if (QFile::encodeName(name) != item->d_name) {
            ConsoleLog::log(QStringLiteral("Left out an entry of %1 whose name is not readable text").arg(folder));
            continue;
        }
        struct stat st;
        if (::fstatat(fd, item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        Entry entry;
        entry.name = name;
        fillEntry(st, &entry);
        entries.append(entry);
    }
    ::closedir(dir);
    return entries;
}

bool JunkFolderWalk::entryAt(const QString &path, Entry *entry)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (entry) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        entry->name = slash < 0 ? path : path.mid(slash + 1);
        fillEntry(st, entry);
    }
    return true;
}

bool JunkFolderWalk::isRealFolder(const QString &path, const QString &base)
{
    const auto isFolder = [](const QString &p) {
        struct stat st;
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    qsizetype start = 0;
    // The character after the prefix must be a slash, or "/a/bc" would pass as lying under "/a/b".
    if (!base.isEmpty() && path.startsWith(base) && (path.size() == base.size() || path.at(base.size()) == QLatin1Char('/')))
        start = base.size();
    // Checks each folder on the way down, starting below the base. With base "/home/u" and path
    // "/home/u/x/y", start is 7, the next slash is at 9, so "/home/u/x" is tested here and the
    // full path by the return below.
    for (qsizetype i = path.indexOf(QLatin1Char('/'), start + 1); i > 0; i = path.indexOf(QLatin1Char('/'), i + 1)) {
        if (!isFolder(path.left(i)))
            return false;
    }
    return isFolder(path);
}

qint64 JunkFolderWalk::directorySize(const QString &folder, const std::atomic<bool> *cancelled)
{
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    qint64 total = 0;
    std::vector<std::string> stack;
    stack.reserve(100);
    stack.push_back(QFile::encodeName(folder).toStdString());
    std::string child;
    while (!stack.empty() && !isCancelled()) {
        const std::string path = std::move(stack.back());
        stack.pop_back();
        DIR *dir = openFolder(path.c_str());
        if (!dir)
            continue;
        const int fd = ::dirfd(dir);
        while (const dirent *item = ::readdir(dir)) {
            // Leaves only the inner loop, so the folder is still closed before the outer condition
            // ends the walk.
            if (isCancelled())
                break;
            const char *name = item->d_name;
            if (isDotOrDotDot(name))
                continue;
            // The listing's type saves the lstat for folders and links.
            unsigned char type = item->d_type;
            if (type == DT_LNK)
                continue;
            if (type == DT_DIR) {
                child.assign(path);
                child.push_back('/');
                child.append(name);
                stack.push_back(child);
                continue;
            }
            struct stat st;
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISLNK(st.st_mode))
                continue;
            // Some file systems give no type in the listing (DT_UNKNOWN); the stat result then
            // decides, and folders found this way join the stack too.
            if (S_ISDIR(st.st_mode)) {
                child.assign(path);
                child.push_back('/');
                child.append(name);
                stack.push_back(child);
                continue;
            }
            // Adds the file's length, not its blocks on disk. Folders add nothing themselves, and
            // a file with two hard links in the tree counts twice.
            total += countedSize(st.st_size);
        }
        ::closedir(dir);
    }
    return total;
}
