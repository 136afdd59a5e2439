#include "platform/LongPath.h"

#include <QDir>
#include <atomic>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/RealHome.h"

namespace {
// Well below PATH_MAX, so every piece opens in one call.
constexpr qsizetype kPiece = 2048;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Kernels before 5.6 have no openat2; they take one name at a time.
std::atomic<bool> g_noOpenat2{false};

// Moves a walk on from the folder *fd to `next`, closing *fd unless it is the
// caller's; false, errno kept, when `next` failed to open.
bool stepTo(int base, int *fd, int next)
{
    const int saved = errno;
    if (*fd != base)
        ::close(*fd);
    *fd = next;
    errno = saved;
    return next >= 0;
}

int openOneByOne(int base, const QByteArray &relative, int flags)
{
    const QList<QByteArray> names = relative.split('/');
    qsizetype last = names.size() - 1;
    while (last > 0 && names.at(last).isEmpty())
        --last;
    int fd = base;
    for (qsizetype i = 0; i <= last; ++i) {
        if (names.at(i).isEmpty() && i < last)
            continue;
        const QByteArray name = names.at(i).isEmpty() ? QByteArray(".") : names.at(i);
        if (!stepTo(base, &fd, ::openat(fd, name.constData(), (i == last ? flags : kFolderFlags) | O_NOFOLLOW | O_CLOEXEC)))
            return -1;
    }
    return fd;
}

// One piece: no component followed when it is a link.
int openPiece(int base, const QByteArray &relative, int flags)
{
    if (!g_noOpenat2.load(std::memory_order_relaxed)) {
        struct open_how how = {};
        how.flags = static_cast<quint64>(flags | O_NOFOLLOW | O_CLOEXEC);
        how.resolve = RESOLVE_NO_SYMLINKS;
        long fd = -1;
        do {
            fd = ::syscall(SYS_openat2, base, relative.constData(), &how, sizeof how);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return static_cast<int>(fd);
        g_noOpenat2.store(true, std::memory_order_relaxed);
    }
    return openOneByOne(base, relative, flags);
}

// The length of the real home when the path lies below it (0 otherwise, and
// when the home is "/": then every folder is checked from the root).
qsizetype homePrefix(const QByteArray &path)
{
    const QByteArray home = FileName::encode(QDir::cleanPath(RealHome::path()));
    if (home.size() <= 1 || !path.startsWith(home))
        return 0;
    return path.size() == home.size() || path.at(home.size()) == '/' ? home.size() : 0;
}
} // namespace

int LongPath::openBelow(int base, const QByteArray &relative, int flags)
{
    int fd = base;
    qsizetype from = 0;
    while (from < relative.size() && relative.at(from) == '/')
        ++from;
    if (from == relative.size())
        return openPiece(base, ".", flags);
    while (from < relative.size()) {
        qsizetype to = relative.size();
        if (to - from > kPiece) {
            // Cut at the last separator inside the piece; a single name longer
            // than a piece cannot be opened anyway.
            to = relative.lastIndexOf('/', from + kPiece);
            if (to <= from) {
                if (fd != base)
                    ::close(fd);
                errno = ENAMETOOLONG;
                return -1;
            }
        }
        const bool last = to == relative.size();
        if (!stepTo(base, &fd, openPiece(fd, relative.mid(from, to - from), last ? flags : kFolderFlags)))
            return -1;
        from = to;
        // The next piece is relative to this folder.
        while (from < relative.size() && relative.at(from) == '/')
            ++from;
    }
    return fd;
}

int LongPath::open(const QByteArray &path, int flags)
{
    if (!path.startsWith('/'))
        return openBelow(AT_FDCWD, path, flags);
    const qsizetype home = homePrefix(path);
    // The home as it is; "/" for everything outside it.
    const int base = ::open(home > 0 ? path.left(home).constData() : "/", kFolderFlags);
    if (base < 0)
        return -1;
    const int fd = openBelow(base, path.mid(home), flags);
    const int saved = errno;
    ::close(base);
    errno = saved;
    return fd;
}

int LongPath::openFolder(const QByteArray &path)
{
    return open(path, kFolderFlags);
}

std::vector<QByteArray> LongPath::names(int folder)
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

QByteArray LongPath::pathOf(int fd)
{
    QByteArray buffer(PATH_MAX * 4, '\0');
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer.data(), size_t(buffer.size()));
    if (n <= 0 || n >= buffer.size())
        return {};
    return buffer.left(n);
}
