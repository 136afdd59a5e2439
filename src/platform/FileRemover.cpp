#include "platform/FileRemover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/LongPath.h"
#include "platform/RealHome.h"
#include "platform/ScannedIdentity.h"
#include "platform/TreeCopy.h"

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

    // Opens `name` of the top folder (of the parent when empty) and lists it;
    // errno on failure, EXDEV for a folder on another disk (never entered).
    int enter(const QByteArray &name)
    {
        const int at = m_levels.empty() ? m_parent : m_levels.back().fd;
        const int fd = openFolderAt(at, name);
        if (fd < 0)
            return errno;
        if (DiskBoundary(at).stopsAtOpened(fd)) {
            ::close(fd);
            return EXDEV;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        m_levels.push_back(Level{fd, name, LongPath::names(fd), 0, st.st_dev, st.st_ino});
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

// Unlinks a non-folder entry; one mounted over (a bind mount of a file)
// stays, and *otherDisk says so.
void unlinkEntryAt(int at, const char *entry, bool *otherDisk)
{
    if (::unlinkat(at, entry, 0) != 0 && errno == EBUSY && DiskBoundary(at).stopsAt(entry))
        *otherDisk = true;
}

// Removes the entry `name` of the open folder `parent`, a folder with
// everything in it. Every step goes through descriptors of folders opened
// without following links, so a folder swapped for a link meanwhile is
// removed as the link and never entered. Entries that cannot go stay; a
// folder on another disk (see DiskBoundary) is never entered, and *why then
// says so, of the item itself or of a folder inside it.
void removeEntryAt(int parent, const QByteArray &name, QString *why = nullptr)
{
    bool otherDisk = false;
    struct stat st;
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    LevelStack stack(parent);
    const int error = S_ISDIR(st.st_mode) ? stack.enter(name) : ENOTDIR;
    if (error != 0) {
        // Not a folder, or no longer one (a link now, say): it goes as it is.
        if (error == EXDEV)
            otherDisk = true;
        else
            unlinkEntryAt(parent, name.constData(), &otherDisk);
        if (otherDisk && why)
            *why = DiskBoundary::itemReason();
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
                unlinkEntryAt(at, entry.constData(), &otherDisk);
                continue;
            }
            const int entered = stack.enter(entry);
            if (entered == ELOOP || entered == ENOTDIR)
                ::unlinkat(at, entry.constData(), 0);
            // Its folder cannot become empty now; the rest still goes.
            otherDisk = otherDisk || entered == EXDEV;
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
    if (otherDisk && why)
        *why = DiskBoundary::insideReason();
}

// Opens the parent of the path's last component: the real home as it is (it
// may be a link), every folder below it, and every folder of a path outside
// the home, without following a link. On failure *error holds errno of the
// step that failed (ELOOP or ENOTDIR for a link on the way).
int openParentOf(const QString &path, QByteArray *name, int *error = nullptr)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    *name = encoded(path.mid(slash + 1));
    const QString parent = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const int fd = LongPath::openFolder(encoded(parent));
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

bool isGoneAt(int parent, const QByteArray &name)
{
    struct stat st;
    return ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// Removes an absolute, cleaned path.
FileRemover::Removal removePath(const QString &path)
{
    if (path == QLatin1String("/"))
        return FileRemover::Removal::Failed;
    QByteArray name;
    int error = 0;
    const int parent = openParentOf(path, &name, &error);
    if (parent < 0) {
        // A folder missing on the way: the item is not there. A link (or a
        // file) on the way is never passed, and whatever lies behind it is not
        // the item this removal set out to remove: that is no success.
        if (error == ENOENT)
            return FileRemover::Removal::AlreadyGone;
        ConsoleLog::log(QStringLiteral("Not removed, a folder on the way to it is a link or cannot be opened: %1").arg(path));
        return FileRemover::Removal::Failed;
    }
    FileRemover::Removal result = FileRemover::Removal::AlreadyGone;
    if (!isGoneAt(parent, name)) {
        QString why;
        removeEntryAt(parent, name, &why);
        result = isGoneAt(parent, name) ? FileRemover::Removal::Removed : FileRemover::Removal::Failed;
        if (result == FileRemover::Removal::Failed && !why.isEmpty())
            ConsoleLog::log(QStringLiteral("Not removed (%1): %2").arg(why, FileName::display(path)));
    }
    ::close(parent);
    return result;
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

// Moves the entry `entry` of the open folder into the Trash as `fileName`
// (or the first free name after it); the copy across file systems goes
// through folder handles and leaves links as links.
bool trashEntry(int parent, const QByteArray &entry, const QString &fileName, const QString &path, QString *trashedPath)
{
    const QString trash = FileRemover::trashPath();
    QString why;
    const int trashFd = openTrash(&why);
    if (trashFd < 0) {
        ConsoleLog::log(QStringLiteral("Cannot use the Trash folder %1: %2").arg(trash, why));
        return false;
    }
    const auto finish = [trashFd](bool ok) {
        ::close(trashFd);
        return ok;
    };
    int error = 0;
    // A clash only costs one more try; stop somewhere all the same.
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString destinationName = FileRemover::trashName(fileName, attempt);
        const QByteArray destination = encoded(destinationName);
        if (renameNoReplaceAt(parent, entry, trashFd, destination, &error)) {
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
        if (QString room; !TreeCopy::roomFor(parent, entry, trashFd, &room)) {
            ConsoleLog::log(QStringLiteral("Could not copy %1 to the Trash: %2").arg(path, room));
            return finish(false);
        }
        const TreeCopy::Outcome outcome = TreeCopy::copy(parent, entry, trashFd, destination);
        if (outcome == TreeCopy::Outcome::NameTaken)
            continue;
        if (outcome == TreeCopy::Outcome::Failed) {
            removeEntryAt(trashFd, destination);
            ConsoleLog::log(QStringLiteral("Could not copy %1 to the Trash").arg(path));
            return finish(false);
        }
        if (trashedPath)
            *trashedPath = trash + QLatin1Char('/') + destinationName;
        // The copy stays in the Trash even when part of the original stays: nothing is lost.
        removeEntryAt(parent, entry);
        const bool gone = isGoneAt(parent, entry);
        if (!gone)
            ConsoleLog::log(QStringLiteral("Could not remove %1 after copying it to the Trash").arg(path));
        return finish(gone);
    }
    ConsoleLog::log(QStringLiteral("No free name in the Trash for %1").arg(path));
    return finish(false);
}

// One removal or move asked for on this thread. removeScanned and remove()
// hand what they need through it to the default removeItem and moveToTrash,
// so a remover a test installed still sees the plain path.
struct Request
{
    explicit Request(const QString &forPath, const ScannedIdentity *expected = nullptr)
        : path(forPath)
        , scanned(expected)
    { }

    QString path;
    const ScannedIdentity *scanned = nullptr;
    QString why; // why a scanned item stayed
    bool alreadyGone = false;
};

thread_local Request *t_request = nullptr;

class RequestScope
{
public:
    explicit RequestScope(Request *request)
        : m_saved(t_request)
    {
        t_request = request;
    }
    ~RequestScope() { t_request = m_saved; }
    RequestScope(const RequestScope &) = delete;
    RequestScope &operator=(const RequestScope &) = delete;

private:
    Request *m_saved;
};

// The request meant for this call; taken, so removals inside it do not see it.
Request *takeRequest(const QString &path)
{
    Request *request = t_request;
    if (!request || request->path != path)
        return nullptr;
    t_request = nullptr;
    return request;
}

// A name in the item's own folder that nothing else uses or guesses.
QByteArray privateName()
{
    return ".moravel-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

// Acts on the item only while it is the scanned one. The item is first
// renamed to a private name inside the folder handle; what that name holds
// is checked and acted on, so a program swapping names at any instant can
// never put another item under the act. A changed item, or one the act left,
// gets its name back.
bool actOnScanned(const QString &path, const ScannedIdentity &scanned, QString *why,
    const std::function<bool(int parent, const QByteArray &hidden, const QByteArray &name)> &act)
{
    QByteArray name;
    int error = 0;
    const int parent = openParentOf(path, &name, &error);
    if (parent < 0) {
        *why = ScannedIdentity::lookupFailure(error);
        return false;
    }
    // A mount's root is not the user's to remove, nor to move.
    if (DiskBoundary(parent).stopsAt(name.constData())) {
        ::close(parent);
        *why = DiskBoundary::itemReason();
        return false;
    }
    QByteArray hidden;
    bool isHidden = false;
    for (int attempt = 0; attempt < 8 && !isHidden; ++attempt) {
        hidden = privateName();
        isHidden = renameNoReplaceAt(parent, name, parent, hidden, &error);
        if (!isHidden && error != EEXIST)
            break;
    }
    if (!isHidden) {
        ::close(parent);
        *why = ScannedIdentity::lookupFailure(error);
        return false;
    }
    struct stat st;
    const bool seen = ::fstatat(parent, hidden.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    *why = seen ? scanned.changeFrom(ScannedIdentity::fromStat(st)) : ScannedIdentity::lookupFailure(errno);
    const bool done = why->isEmpty() && act(parent, hidden, name);
    if (!done && !isGoneAt(parent, hidden) && !renameNoReplaceAt(parent, hidden, parent, name, &error))
        ConsoleLog::log(QStringLiteral("Its name was taken meanwhile, so %1 stays as %2 beside it")
                            .arg(FileName::display(path), FileName::display(FileName::decode(hidden))));
    ::close(parent);
    return done;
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
    Request *request = takeRequest(path);
    if (!namesItemPlainly(path)) {
        if (!path.isEmpty())
            ConsoleLog::log(QStringLiteral("Not removed, the path does not name the item plainly: %1").arg(path));
        return false;
    }
    const QString clean = normalised(path);
    if (request && request->scanned) {
        return clean != QLatin1String("/")
            && actOnScanned(clean, *request->scanned, &request->why, [request](int parent, const QByteArray &hidden, const QByteArray &) {
                   removeEntryAt(parent, hidden, &request->why);
                   return isGoneAt(parent, hidden);
               });
    }
    const Removal removal = removePath(clean);
    if (request)
        request->alreadyGone = removal == Removal::AlreadyGone;
    if (removal != Removal::Failed)
        return true;
    ConsoleLog::log(QStringLiteral("Could not remove %1").arg(path));
    return false;
}

FileRemover::Removal FileRemover::remove(const QString &path)
{
    Request request(path);
    const RequestScope scope(&request);
    if (!removeItem(path))
        return Removal::Failed;
    return request.alreadyGone ? Removal::AlreadyGone : Removal::Removed;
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
    QString change = scanned.changeAt(path);
    if (change.isEmpty()) {
        Request request(path, &scanned);
        const RequestScope scope(&request);
        if (removeItem(path))
            return true;
        change = request.why;
    }
    if (!change.isEmpty())
        ConsoleLog::log(QStringLiteral("Not removed (%1): %2").arg(change, FileName::display(path)));
    if (why)
        *why = change.isEmpty() ? QStringLiteral("it could not be removed") : change;
    return false;
}

bool FileRemover::moveScannedToTrash(const QString &path, const ScannedIdentity &scanned, QString *trashedPath, QString *why)
{
    QString change = scanned.changeAt(path);
    if (change.isEmpty()) {
        Request request(path, &scanned);
        const RequestScope scope(&request);
        if (moveToTrash(path, trashedPath))
            return true;
        change = request.why;
    }
    if (!change.isEmpty())
        ConsoleLog::log(QStringLiteral("Not moved to the Trash (%1): %2").arg(change, FileName::display(path)));
    if (why)
        *why = change.isEmpty() ? QStringLiteral("it could not be moved to the Trash") : change;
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
    Request *request = takeRequest(path);
    if (!namesItemPlainly(path)) {
        if (!path.isEmpty())
            ConsoleLog::log(QStringLiteral("Not moved to the Trash, the path does not name the item plainly: %1").arg(path));
        return false;
    }
    const QString source = normalised(path);
    if (source == QLatin1String("/"))
        return false;
    if (request && request->scanned) {
        return actOnScanned(source, *request->scanned, &request->why, [&](int parent, const QByteArray &hidden, const QByteArray &name) {
            return trashEntry(parent, hidden, FileName::decode(name), path, trashedPath);
        });
    }
    QByteArray name;
    int error = 0;
    const int parent = openParentOf(source, &name, &error);
    if (parent < 0) {
        if (error != ENOENT)
            ConsoleLog::log(
                QStringLiteral("Not moved to the Trash, a folder on the way to it is a link or cannot be opened: %1").arg(path));
        return false;
    }
    const bool moved = !isGoneAt(parent, name) && trashEntry(parent, name, FileName::decode(name), path, trashedPath);
    ::close(parent);
    return moved;
}

bool FileRemover::copyFileNoReplace(const QString &from, const QString &to, int *error)
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    int failure = 0;
    struct stat st;
    if (::lstat(source.constData(), &st) != 0)
        failure = errno;
    else if (!S_ISREG(st.st_mode))
        failure = ENOTSUP;
    else
        TreeCopy::copyFile(AT_FDCWD, source, st, AT_FDCWD, target, &failure);
    if (error)
        *error = failure;
    return failure == 0;
}
