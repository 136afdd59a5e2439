#include "platform/JunkFolderWalk.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/LongPath.h"

namespace {
// An empty file still takes a block on disk; every folder sum counts it so.
qint64 countedSize(qint64 size)
{
    return size == 0 ? 1000 : size;
}

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// O_NOFOLLOW: a folder swapped for a link after it was seen is not entered.
// Deep trees have paths longer than one call takes; they open in pieces.
DIR *openFolder(const char *path)
{
    const int fd = LongPath::openFolder(QByteArray(path));
    if (fd < 0)
        return nullptr;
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
    entry->modifiedNsec = static_cast<qint64>(st.st_mtim.tv_nsec);
    entry->links = static_cast<quint64>(st.st_nlink);
}
} // namespace

QList<JunkFolderWalk::Entry> JunkFolderWalk::list(const QString &folder, bool *complete, const std::atomic<bool> *cancelled)
{
    QList<Entry> entries;
    bool whole = false;
    const int fd = LongPath::openFolder(FileName::encode(folder));
    if (fd >= 0) {
        entries = listAt(fd, &whole, cancelled);
        ::close(fd);
    }
    if (complete)
        *complete = whole;
    else if (fd >= 0 && !whole && !(cancelled && cancelled->load(std::memory_order_relaxed)))
        ConsoleLog::log(QStringLiteral("Some entries of %1 could not be read").arg(FileName::display(folder)));
    return entries;
}

QList<JunkFolderWalk::Entry> JunkFolderWalk::listAt(int folder, bool *complete, const std::atomic<bool> *cancelled)
{
    QList<Entry> entries;
    *complete = false;
    // Read through a descriptor of its own, so the folder's stays as it was.
    const int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return entries;
    }
    bool whole = true;
    bool stopped = false;
    for (;;) {
        // A folder of a million entries takes seconds: a stop ends it here.
        if (cancelled && cancelled->load(std::memory_order_relaxed)) {
            stopped = true;
            break;
        }
        errno = 0;
        const dirent *item = ::readdir(dir);
        if (!item) {
            whole = whole && errno == 0;
            break;
        }
        if (isDotOrDotDot(item->d_name))
            continue;
        struct stat st;
        if (::fstatat(folder, item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone meanwhile is no loss; anything else is an entry nobody saw.
            whole = whole && errno == ENOENT;
            continue;
        }
        Entry entry;
        entry.name = FileName::decode(item->d_name, qsizetype(std::strlen(item->d_name)));
        fillEntry(st, &entry);
        entries.append(entry);
    }
    ::closedir(dir);
    *complete = whole && !stopped;
    return entries;
}

bool JunkFolderWalk::entryAt(const QString &path, Entry *entry)
{
    struct stat st;
    if (::lstat(FileName::encode(path).constData(), &st) != 0)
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
        return ::lstat(FileName::encode(p).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    qsizetype start = 0;
    if (!base.isEmpty() && path.startsWith(base) && (path.size() == base.size() || path.at(base.size()) == QLatin1Char('/')))
        start = base.size();
    for (qsizetype i = path.indexOf(QLatin1Char('/'), start + 1); i > 0; i = path.indexOf(QLatin1Char('/'), i + 1)) {
        if (!isFolder(path.left(i)))
            return false;
    }
    return isFolder(path);
}

namespace {
enum class Counted {
    Files, // every entry but folders and links, an empty one as 1000 bytes
    FilesAndLinks, // the same, links by their own size
    RegularBytes, // plain files' bytes only
};

// The sum of the tree below the held folder. Every folder below is opened
// from that handle by its path inside it, no component followed when it is
// a link: a rename of the folder itself (or of one above it) during the sum
// can never bring another folder's entries into it.
qint64 treeSizeAt(int root, const std::atomic<bool> *cancelled, Counted counted)
{
    const auto isCancelled = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    const bool countLinks = counted == Counted::FilesAndLinks;
    qint64 total = 0;
    std::vector<std::string> stack;
    stack.reserve(100);
    // The folder itself, then paths relative to it.
    stack.emplace_back(".");
    std::string child;
    while (!stack.empty() && !isCancelled()) {
        const std::string path = std::move(stack.back());
        stack.pop_back();
        const int opened = LongPath::openBelow(root, QByteArray::fromStdString(path), O_RDONLY | O_DIRECTORY);
        DIR *dir = opened >= 0 ? ::fdopendir(opened) : nullptr;
        if (!dir) {
            if (opened >= 0)
                ::close(opened);
            continue;
        }
        const int fd = ::dirfd(dir);
        const DiskBoundary boundary(fd);
        while (const dirent *item = ::readdir(dir)) {
            if (isCancelled())
                break;
            const char *name = item->d_name;
            if (isDotOrDotDot(name))
                continue;
            // The listing's type saves the lstat for folders and links.
            unsigned char type = item->d_type;
            if (type == DT_LNK && !countLinks)
                continue;
            // What is mounted below is not the folder's to count: a folder
            // nor a single file mounted there (one look at each).
            struct stat st;
            bool otherDisk = false;
            if (type == DT_DIR ? boundary.stopsAt(name) : !boundary.look(name, &st, &otherDisk) || otherDisk)
                continue;
            if (type == DT_DIR || S_ISDIR(st.st_mode)) {
                child.assign(path == "." ? std::string() : path + '/');
                child.append(name);
                stack.push_back(child);
                continue;
            }
            if (S_ISLNK(st.st_mode)) {
                if (countLinks)
                    total += countedSize(st.st_size);
                continue;
            }
            if (counted == Counted::RegularBytes)
                total += S_ISREG(st.st_mode) ? st.st_size : 0;
            else
                total += countedSize(st.st_size);
        }
        ::closedir(dir);
    }
    return total;
}

qint64 treeSize(const QString &folder, const std::atomic<bool> *cancelled, Counted counted)
{
    const int root = LongPath::openFolder(FileName::encode(folder));
    if (root < 0)
        return 0;
    const qint64 total = treeSizeAt(root, cancelled, counted);
    ::close(root);
    return total;
}
} // namespace

qint64 JunkFolderWalk::directorySize(const QString &folder, const std::atomic<bool> *cancelled)
{
    return treeSize(folder, cancelled, Counted::Files);
}

qint64 JunkFolderWalk::packageSize(const QString &folder, const std::atomic<bool> *cancelled)
{
    return treeSize(folder, cancelled, Counted::FilesAndLinks);
}

qint64 JunkFolderWalk::directorySizeAt(int folder, const std::atomic<bool> *cancelled)
{
    return treeSizeAt(folder, cancelled, Counted::Files);
}

qint64 JunkFolderWalk::packageSizeAt(int folder, const std::atomic<bool> *cancelled)
{
    return treeSizeAt(folder, cancelled, Counted::FilesAndLinks);
}

qint64 JunkFolderWalk::regularBytesAt(int folder, const std::atomic<bool> *cancelled)
{
    return treeSizeAt(folder, cancelled, Counted::RegularBytes);
}

namespace {

std::atomic<const JunkFolderWalk::ListedHook *> g_listedHook{nullptr};

// Folders waiting to be listed by several threads: last in, first out, so a
// walk stays depth-first and the stack short. Threads take folders until
// none is left and none is being listed, or the walk is cancelled.
template <typename Folder> class FolderStack
{
public:
    explicit FolderStack(const std::atomic<bool> *cancelled)
        : m_cancelled(cancelled)
    { }

    bool cancelled() const { return m_cancelled && m_cancelled->load(std::memory_order_relaxed); }

    // Before the threads start, or from a `settle` of work().
    void push(Folder folder) { m_pending.push_back(std::move(folder)); }

    // `list` runs without the lock; `settle` runs under it and may push what
    // the listing found.
    template <typename List, typename Settle> void work(List &&list, Settle &&settle)
    {
        std::unique_lock<std::mutex> locker(m_lock);
        for (;;) {
            m_wake.wait(locker, [this] { return !m_pending.empty() || m_busy == 0 || cancelled(); });
            if (cancelled()) {
                // What waits is dropped at once; the others leave too.
                m_pending.clear();
                m_wake.notify_all();
                return;
            }
            if (m_pending.empty()) {
                // Nothing left and nobody listing: every folder is done.
                m_wake.notify_all();
                return;
            }
            Folder folder = std::move(m_pending.back());
            m_pending.pop_back();
            ++m_busy;
            locker.unlock();
            list(folder);
            locker.lock();
            --m_busy;
            if (!cancelled())
                settle(folder);
            m_wake.notify_all();
        }
    }

private:
    const std::atomic<bool> *m_cancelled;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Folder> m_pending;
    int m_busy = 0;
};

// One walkTree: the folders already taken, by device and inode, are not taken again.
class TreeWalk
{
public:
    TreeWalk(const JunkFolderWalk::WalkOptions &options, const JunkFolderWalk::PlacedVisitor &visit)
        : m_options(options)
        , m_visit(visit)
        , m_stack(options.cancelled)
    { }

    // Before work(): queues the folder unless a folder with its device and inode was queued before.
    void offer(const QString &path, quint64 device, quint64 inode)
    {
        if (claim(device, inode))
            m_stack.push(path);
    }

    void work()
    {
        QList<QString> found;
        QList<std::pair<quint64, quint64>> ids;
        m_stack.work([&](const QString &folder) { list(folder, &found, &ids); },
            [&](const QString &) {
                for (qsizetype i = 0; i < found.size(); ++i) {
                    if (claim(ids.at(i).first, ids.at(i).second))
                        m_stack.push(std::move(found[i]));
                }
                found.clear();
                ids.clear();
            });
    }

private:
    bool cancelled() const { return m_stack.cancelled(); }

    // Under the stack's lock (or before the threads start).
    bool claim(quint64 device, quint64 inode)
    {
        const std::pair<quint64, quint64> id(device, inode);
        if (m_walked.contains(id))
            return false;
        m_walked.insert(id);
        return true;
    }

    // Shows the visitor every entry of the folder and collects the folders to enter.
    void list(const QString &folder, QList<QString> *found, QList<std::pair<quint64, quint64>> *ids)
    {
        DIR *dir = openFolder(FileName::encode(folder).constData());
        if (!dir)
            return;
        const int fd = ::dirfd(dir);
        const DiskBoundary boundary(fd);
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        JunkFolderWalk::Entry entry;
        while (const dirent *item = ::readdir(dir)) {
            if (cancelled())
                break;
            const char *name = item->d_name;
            if (isDotOrDotDot(name) || (m_options.skipDotNames && name[0] == '.'))
                continue;
            QString path;
            appendName(prefix, name, &path);
            const unsigned char type = item->d_type;
            if (m_options.typesOnly && type != DT_DIR && type != DT_UNKNOWN) {
                // The listing told the kind; only folders are looked at.
                entry = JunkFolderWalk::Entry();
                entry.isLink = type == DT_LNK;
                entry.isRegular = type == DT_REG;
            } else {
                struct stat st;
                if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                fillEntry(st, &entry);
            }
            const JunkFolderWalk::Visit answer = m_visit(path, entry, JunkFolderWalk::Place{fd, name});
            // A folder on another disk is shown, never entered.
            if (entry.isDir && answer == JunkFolderWalk::Visit::Enter && !boundary.stopsAt(name)) {
                found->append(std::move(path));
                ids->append({entry.device, entry.inode});
            }
        }
        ::closedir(dir);
        if (const JunkFolderWalk::ListedHook *hook = g_listedHook.load())
            (*hook)(folder);
    }

    // prefix + name, the name's bytes kept (see FileName).
    static void appendName(const QString &prefix, const char *name, QString *path)
    {
        const size_t length = std::strlen(name);
        bool ascii = true;
        for (size_t i = 0; i < length && ascii; ++i)
            ascii = static_cast<unsigned char>(name[i]) < 0x80;
        if (ascii) {
            path->reserve(prefix.size() + qsizetype(length));
            path->append(prefix);
            path->append(QLatin1StringView(name, qsizetype(length)));
            return;
        }
        *path = prefix + FileName::decode(name, qsizetype(length));
    }

    const JunkFolderWalk::WalkOptions &m_options;
    const JunkFolderWalk::PlacedVisitor &m_visit;
    FolderStack<QString> m_stack;
    QSet<std::pair<quint64, quint64>> m_walked;
};

} // namespace

void JunkFolderWalk::setListedHook(const ListedHook *hook)
{
    g_listedHook.store(hook);
}

void JunkFolderWalk::walkTree(const QStringList &roots, const WalkOptions &options, const Visitor &visit)
{
    walkTree(roots, options, [&visit](const QString &path, const Entry &entry, const Place &) { return visit(path, entry); });
}

void JunkFolderWalk::walkTree(const QStringList &roots, const WalkOptions &options, const PlacedVisitor &visit)
{
    TreeWalk walk(options, visit);
    for (const QString &root : roots) {
        Entry entry;
        // A root that is a link is not entered.
        if (entryAt(root, &entry) && entry.isDir)
            walk.offer(root, entry.device, entry.inode);
    }
    const int threads = options.threads > 0 ? options.threads : std::max(1, QThread::idealThreadCount());
    Dispatch::apply(threads, [&walk](int) { walk.work(); });
    if (const ListedHook *hook = g_listedHook.load())
        (*hook)(QString());
}

namespace {

// One directorySizes: each folder waiting to be listed carries the index of
// the folder whose sum it adds to.
class SizeWalk
{
public:
    struct Folder
    {
        std::string path; // bytes on disk
        qsizetype owner = 0;
    };

    SizeWalk(qsizetype count, const std::atomic<bool> *cancelled)
        : m_sums(size_t(count))
        , m_stack(cancelled)
    { }

    // Before work().
    void offer(Folder folder) { m_stack.push(std::move(folder)); }

    void work()
    {
        std::vector<std::string> found;
        qint64 sum = 0;
        m_stack.work([&](const Folder &folder) { sum = list(folder, &found); },
            [&](const Folder &folder) {
                m_sums[size_t(folder.owner)] += sum;
                for (std::string &path : found)
                    m_stack.push(Folder{std::move(path), folder.owner});
                found.clear();
            });
    }

    QList<qint64> sums() const { return QList<qint64>(m_sums.begin(), m_sums.end()); }

private:
    bool cancelled() const { return m_stack.cancelled(); }

    // The sum of the folder's own files; its folders go to `found`. The
    // listing's type spares the lstat of folders and links, so a file costs
    // one fstatat, as du pays.
    qint64 list(const Folder &folder, std::vector<std::string> *found)
    {
        DIR *dir = openFolder(folder.path.c_str());
        if (!dir)
            return 0;
        const int fd = ::dirfd(dir);
        struct stat st;
        // A folder met again below the same folder (a bind mount) counts once.
        if (::fstat(fd, &st) != 0 || !claim(folder.owner, quint64(st.st_dev), quint64(st.st_ino))) {
            ::closedir(dir);
            return 0;
        }
        qint64 total = 0;
        const DiskBoundary boundary(fd);
        while (const dirent *item = ::readdir(dir)) {
            if (cancelled())
                break;
            const char *name = item->d_name;
            if (isDotOrDotDot(name) || item->d_type == DT_LNK)
                continue;
            // What is mounted below is not the folder's to count: a folder
            // nor a single file mounted there (one look at each).
            bool otherDisk = false;
            if (item->d_type == DT_DIR ? boundary.stopsAt(name) : !boundary.look(name, &st, &otherDisk) || otherDisk)
                continue;
            if (item->d_type != DT_DIR && !S_ISDIR(st.st_mode)) {
                if (!S_ISLNK(st.st_mode))
                    total += countedSize(st.st_size);
                continue;
            }
            std::string child;
            child.reserve(folder.path.size() + 1 + std::strlen(name));
            child.append(folder.path).push_back('/');
            child.append(name);
            found->push_back(std::move(child));
        }
        ::closedir(dir);
        if (const JunkFolderWalk::ListedHook *hook = g_listedHook.load())
            (*hook)(FileName::decode(folder.path.data(), qsizetype(folder.path.size())));
        return total;
    }

    bool claim(qsizetype owner, quint64 device, quint64 inode)
    {
        std::lock_guard<std::mutex> locker(m_listedLock);
        return m_listed.emplace(owner, device, inode).second;
    }

    std::vector<qint64> m_sums;
    FolderStack<Folder> m_stack;
    std::mutex m_listedLock;
    std::set<std::tuple<qsizetype, quint64, quint64>> m_listed;
};

} // namespace

QList<qint64> JunkFolderWalk::directorySizes(const QStringList &folders, const std::atomic<bool> *cancelled)
{
    SizeWalk walk(folders.size(), cancelled);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        Entry entry;
        // A folder that is a link, or no folder, sums to 0.
        if (entryAt(folders.at(i), &entry) && entry.isDir)
            walk.offer(SizeWalk::Folder{FileName::encode(folders.at(i)).toStdString(), i});
    }
    const int threads = std::max(1, QThread::idealThreadCount());
    Dispatch::apply(threads, [&walk](int) { walk.work(); });
    return walk.sums();
}
