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
#include <functional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/AccessRefusal.h"
#include "platform/ConsoleLog.h"
#include "platform/CrossDeviceMove.h"
#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/HeldRemoval.h"
#include "platform/LongPath.h"
#include "platform/PrivateNames.h"
#include "platform/QuitSignal.h"
#include "platform/RealHome.h"
#include "platform/RemovalOrder.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "platform/SystemReason.h"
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

    // The path of the top folder's entry `entry` below the walk's item.
    QByteArray below(const QByteArray &entry) const
    {
        QByteArray path;
        for (size_t i = 1; i < m_levels.size(); ++i)
            path += m_levels[i].name + '/';
        return path + entry;
    }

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
        std::vector<QByteArray> entries = LongPath::names(fd);
        // What marks a bundle as one goes last (see RemovalOrder).
        RemovalOrder::arrange(m_levels.size(), name, &entries);
        m_levels.push_back(Level{fd, name, std::move(entries), 0, st.st_dev, st.st_ino});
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
// stays, and *otherDisk says so. errno of a failure, 0 when it went.
int unlinkEntryAt(int at, const char *entry, DiskBoundary::Inside *otherDisk)
{
    if (::unlinkat(at, entry, 0) == 0)
        return 0;
    const int error = errno;
    if (error == EBUSY && DiskBoundary(at).stopsAt(entry) && *otherDisk == DiskBoundary::Inside::Nothing)
        *otherDisk = DiskBoundary::Inside::File;
    return error;
}

// Removes the entry `name` of the open folder `parent`, a folder with
// everything in it. Every step goes through descriptors of folders opened
// without following links, so a folder swapped for a link meanwhile is
// removed as the link and never entered. Entries that cannot go stay; a
// folder on another disk (see DiskBoundary) is never entered, and *why then
// says so, of the item itself or of a folder (or a file) inside it. With
// mayGo, what it does not let go stays too. A Stop ends it between two
// entries unless it takes away Moravel's own work (`stoppable` false).
void removeEntryAt(
    int parent, const QByteArray &name, QString *why = nullptr, const FileRemover::MayGo *mayGo = nullptr, bool stoppable = true)
{
    DiskBoundary::Inside otherDisk = DiskBoundary::Inside::Nothing;
    // A step the system refused for want of permission: the reason, unless a
    // mount says more.
    bool refused = false;
    const auto note = [&refused](int error) { refused = refused || AccessRefusal::is(error); };
    const auto tell = [&] {
        if (why && otherDisk != DiskBoundary::Inside::Nothing)
            *why = DiskBoundary::reasonFor(otherDisk);
        else if (why && refused)
            *why = AccessRefusal::reason();
    };
    struct stat st;
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    // Looks again at what is there now (a folder through its handle).
    const auto letGo = [mayGo](int at, const char *entry, const QByteArray &relative) {
        struct stat now;
        return !mayGo || (::fstatat(at, entry, &now, AT_SYMLINK_NOFOLLOW | (*entry ? 0 : AT_EMPTY_PATH)) == 0 && (*mayGo)(relative, now));
    };
    LevelStack stack(parent);
    const int error = S_ISDIR(st.st_mode) ? stack.enter(name) : ENOTDIR;
    if (error != 0) {
        // Not a folder, or no longer one (a link now, say): it goes as it is.
        if (error == EXDEV)
            otherDisk = DiskBoundary::Inside::Folder;
        else if (letGo(parent, name.constData(), QByteArray()))
            note(unlinkEntryAt(parent, name.constData(), &otherDisk));
        if (otherDisk != DiskBoundary::Inside::Nothing && why)
            *why = DiskBoundary::itemReason();
        else if (refused && why)
            *why = AccessRefusal::reason();
        return;
    }
    if (!letGo(stack.top().fd, "", QByteArray()))
        return;
    while (!stack.empty()) {
        Level &level = stack.top();
        if (level.next < level.entries.size()) {
            // Looked at before each entry only: once the last one went, the
            // emptied folders go too, so no Stop leaves a bare shell.
            if (stoppable && FileRemover::stopRequested())
                return;
            const QByteArray entry = level.entries[level.next++];
            const int at = level.fd;
            if (::fstatat(at, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            const QByteArray relative = mayGo ? stack.below(entry) : QByteArray();
            if (!S_ISDIR(st.st_mode)) {
                if (!mayGo || (*mayGo)(relative, st))
                    note(unlinkEntryAt(at, entry.constData(), &otherDisk));
                continue;
            }
            const int entered = stack.enter(entry);
            if ((entered == ELOOP || entered == ENOTDIR) && letGo(at, entry.constData(), relative))
                ::unlinkat(at, entry.constData(), 0);
            // Its folder cannot become empty now; the rest still goes.
            if (entered == EXDEV)
                otherDisk = DiskBoundary::Inside::Folder;
            note(entered);
            // A folder kept stays with all it holds.
            if (entered == 0 && !letGo(stack.top().fd, "", relative)) {
                QByteArray kept;
                if (stack.leave(&kept) < 0)
                    return;
            }
            continue;
        }
        QByteArray done;
        const int holder = stack.leave(&done);
        if (holder < 0) {
            // A folder above was swapped while its contents went: stop here.
            ConsoleLog::log(QStringLiteral("A folder changed while it was being removed; the rest stays"));
            return;
        }
        if (::unlinkat(holder, done.constData(), AT_REMOVEDIR) != 0)
            note(errno);
    }
    tell();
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
        *why = SystemReason::words(errno);
        return -1;
    }
    int fd = openFolderAt(homeFd, ".Trash");
    // Another move may make it at the same moment.
    if (fd < 0 && errno == ENOENT && (::mkdirat(homeFd, ".Trash", 0700) == 0 || errno == EEXIST))
        fd = openFolderAt(homeFd, ".Trash");
    if (fd < 0)
        *why = errno == ELOOP || errno == ENOTDIR ? QStringLiteral("it is not a folder") : SystemReason::words(errno);
    ::close(homeFd);
    return fd;
}

// Why a rename of the entry must not be made: something mounted below it
// would travel with it. Empty when nothing is.
QString mountInside(int parent, const QByteArray &entry)
{
    struct stat st;
    if (::fstatat(parent, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
        return QString();
    return DiskBoundary::reasonFor(DiskBoundary::mountedBelow(parent, entry));
}

enum class Trashed { Moved, Failed, OtherDisk };

// Moves the entry `entry` of the open folder into the Trash as `fileName`
// (or the first free name after it). Across file systems the entry must be
// hidden (`name` is then its own name): it is copied through folder handles
// under a private name, links kept as links, and only a complete copy of an
// unchanged item gets the name; otherwise the answer is OtherDisk.
Trashed trashEntry(int parent, const QByteArray &entry, const QByteArray &name, const QString &path, QString *trashedPath, QString *why)
{
    const QString trash = FileRemover::trashPath();
    const QString fileName = FileName::decode(name);
    QString problem;
    const int trashFd = openTrash(&problem);
    if (trashFd < 0) {
        ConsoleLog::log(QStringLiteral("Cannot use the Trash folder %1: %2").arg(trash, problem));
        return Trashed::Failed;
    }
    const auto finish = [trashFd](Trashed result) {
        ::close(trashFd);
        return result;
    };
    const auto nameFor = [&fileName](int attempt) {
        // A clash only costs one more try; stop somewhere all the same.
        return attempt < 10000 ? encoded(FileRemover::trashName(fileName, attempt)) : QByteArray();
    };
    // A rename carries whatever is mounted below a folder along into the
    // Trash, where emptying it would reach it: such a folder stays.
    if (const QString inside = mountInside(parent, entry); !inside.isEmpty()) {
        ConsoleLog::log(QStringLiteral("Could not move %1 to the Trash: %2").arg(FileName::display(path), inside));
        if (why)
            *why = inside;
        return finish(Trashed::Failed);
    }
    int error = 0;
    for (int attempt = 1;; ++attempt) {
        const QByteArray destination = nameFor(attempt);
        if (destination.isEmpty()) {
            ConsoleLog::log(QStringLiteral("No free name in the Trash for %1").arg(path));
            return finish(Trashed::Failed);
        }
        if (FileRemover::renameNoReplace(parent, entry, trashFd, destination, &error)) {
            if (trashedPath)
                *trashedPath = trash + QLatin1Char('/') + FileName::decode(destination);
            return finish(Trashed::Moved);
        }
        if (error == EEXIST || error == ENOTEMPTY)
            continue;
        if (error != EXDEV) {
            ConsoleLog::log(QStringLiteral("Could not move %1 to the Trash: %2").arg(path, SystemReason::words(error)));
            return finish(Trashed::Failed);
        }
        break;
    }
    if (!PrivateNames::isPrivate(entry))
        return finish(Trashed::OtherDisk);
    if (QString room; !TreeCopy::roomFor(parent, entry, trashFd, &room)) {
        ConsoleLog::log(QStringLiteral("Could not copy %1 to the Trash: %2").arg(path, room));
        if (why)
            *why = room;
        return finish(Trashed::Failed);
    }
    QByteArray given;
    QString reason;
    if (!CrossDeviceMove::move(parent, entry, name, trashFd, nameFor, &given, &reason, &error)) {
        ConsoleLog::log(QStringLiteral("Could not move %1 to the Trash: %2").arg(FileName::display(path), reason));
        if (why)
            *why = reason;
        return finish(Trashed::Failed);
    }
    if (trashedPath)
        *trashedPath = trash + QLatin1Char('/') + FileName::decode(given);
    // Moved: what the Trash's disk did not keep is said on the item's line.
    if (why)
        *why = reason;
    return finish(Trashed::Moved);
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

using Act = HeldRemoval::Act;

// Acts on the item only while it is the scanned one (any item when `scanned`
// is null), through HeldRemoval's check-and-act in its folder's handle, so a
// program swapping names at any instant can never put another item under
// the act. Once a quit signal came no act begins.
bool actOnScanned(const QString &path, const ScannedIdentity *scanned, QString *why, const Act &act)
{
    QByteArray name;
    int error = 0;
    const int parent = openParentOf(path, &name, &error);
    if (parent < 0) {
        *why = ScannedIdentity::lookupFailure(error);
        return false;
    }
    const bool done = HeldRemoval::act(parent, name, scanned, act, FileName::display(path), why);
    ::close(parent);
    return done;
}

// The folder an item moves or is copied into under a new name of its own;
// -1 with errno (EINVAL when a path or the name is not plain).
int openDestination(const QString &path, const QString &folder, const QString &newName)
{
    if (!namesItemPlainly(path) || !namesItemPlainly(folder) || newName.isEmpty() || newName.contains(QLatin1Char('/'))
        || newName == QLatin1String(".") || newName == QLatin1String("..")) {
        errno = EINVAL;
        return -1;
    }
    return LongPath::openFolder(encoded(normalised(folder)));
}

// What a move or a copy under a new name tells its caller; a failure is logged.
bool answer(bool done, const QString &verb, const QString &path, const QString &target, const QString &reason, int failure, QString *why,
    int *error)
{
    if (!done)
        ConsoleLog::log(QStringLiteral("Not %1 to %2 (%3): %4").arg(verb, FileName::display(target), reason, FileName::display(path)));
    // Done, the reason is what the destination did not keep, if anything.
    if (why)
        *why = reason;
    if (error)
        *error = done ? 0 : failure;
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
    RemovalStep::reached(RemovalStep::Step::StopCheck);
    // A quit signal stops every removal, on every thread.
    return (t_stop && t_stop->load(std::memory_order_relaxed)) || QuitSignal::stopsWork();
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
            && actOnScanned(
                clean, request->scanned, &request->why, [](int parent, const QByteArray &hidden, const QByteArray &, QString *why) {
                    return FileRemover::removeEntry(parent, hidden, why);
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
        if (moveToTrash(path, trashedPath)) {
            if (why)
                *why = request.why;
            return true;
        }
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
        return actOnScanned(
            source, request->scanned, &request->why, [&](int parent, const QByteArray &hidden, const QByteArray &name, QString *why) {
                return trashEntry(parent, hidden, name, path, trashedPath, why) == Trashed::Moved;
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
    const Trashed trashed = isGoneAt(parent, name) ? Trashed::Failed : trashEntry(parent, name, name, path, trashedPath, nullptr);
    ::close(parent);
    if (trashed != Trashed::OtherDisk)
        return trashed == Trashed::Moved;
    // Another disk: the item is hidden while it is copied, like a scanned one.
    QString why;
    return actOnScanned(source, nullptr, &why, [&](int from, const QByteArray &hidden, const QByteArray &own, QString *reason) {
        return trashEntry(from, hidden, own, path, trashedPath, reason) == Trashed::Moved;
    });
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

bool FileRemover::renameNoReplace(int fromDir, const QByteArray &from, int toDir, const QByteArray &to, int *error)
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

bool FileRemover::removeEntry(int folder, const QByteArray &name, QString *why)
{
    removeEntryAt(folder, name, why);
    return isGoneAt(folder, name);
}

bool FileRemover::removeEntry(int folder, const QByteArray &name, const MayGo &mayGo)
{
    removeEntryAt(folder, name, nullptr, &mayGo);
    return isGoneAt(folder, name);
}

bool FileRemover::removeOwnEntry(int folder, const QByteArray &name, QString *why)
{
    removeEntryAt(folder, name, why, nullptr, false);
    return isGoneAt(folder, name);
}

bool FileRemover::moveScannedTo(
    const QString &path, const ScannedIdentity &scanned, const QString &folder, const QString &newName, QString *why, int *error)
{
    int failure = 0;
    QString reason;
    bool moved = false;
    const QByteArray to = encoded(newName);
    const int target = openDestination(path, folder, newName);
    if (target < 0) {
        failure = errno;
        reason = SystemReason::words(failure);
    } else {
        moved = actOnScanned(
            normalised(path), &scanned, &reason, [&](int parent, const QByteArray &hidden, const QByteArray &name, QString *w) {
                // Not carried along by a rename, nor copied: what is mounted inside stays, and so does the item.
                if (*w = mountInside(parent, hidden); !w->isEmpty())
                    return false;
                if (renameNoReplace(parent, hidden, target, to, &failure))
                    return true;
                if (failure != EXDEV) {
                    *w = SystemReason::words(failure);
                    return false;
                }
                // Another file system: the name is never taken over, so there is one try.
                const auto only = [&to](int attempt) { return attempt == 1 ? to : QByteArray(); };
                QByteArray given;
                return CrossDeviceMove::move(parent, hidden, name, target, only, &given, w, &failure);
            });
        ::close(target);
    }
    return answer(moved, QStringLiteral("moved"), path, folder + QLatin1Char('/') + newName, reason, failure, why, error);
}

bool FileRemover::copyScanned(
    const QString &path, const ScannedIdentity &scanned, const QString &folder, const QString &newName, QString *why, int *error)
{
    int failure = 0;
    QString reason;
    QByteArray name;
    const int parent = openParent(path, &name, &failure);
    const int target = parent >= 0 ? openDestination(path, folder, newName) : -1;
    if (parent >= 0 && target < 0)
        failure = errno;
    struct stat st;
    if (target >= 0 && ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        failure = errno;
    bool copied = false;
    if (parent < 0 || target < 0 || failure != 0) {
        reason = SystemReason::words(failure);
    } else if (reason = scanned.changeFrom(ScannedIdentity::fromStat(st)); reason.isEmpty()) {
        if (!S_ISREG(st.st_mode)) {
            failure = ENOTSUP;
            reason = SystemReason::words(failure);
        } else {
            const QByteArray to = encoded(newName);
            QByteArray given;
            copied = CrossDeviceMove::copy(
                parent, name, st, target, [&to](int attempt) { return attempt == 1 ? to : QByteArray(); }, &given, &reason, &failure);
        }
    }
    for (const int fd : {parent, target}) {
        if (fd >= 0)
            ::close(fd);
    }
    return answer(copied, QStringLiteral("copied"), path, folder + QLatin1Char('/') + newName, reason, failure, why, error);
}
