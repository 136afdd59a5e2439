#include "platform/LongPath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Well below PATH_MAX, so every piece opens in one call.
constexpr qsizetype kPiece = 2048;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
} // namespace

int LongPath::openFolder(const QByteArray &path)
{
    if (path.size() < kPiece)
        return ::open(path.constData(), kFolderFlags | O_NOFOLLOW);
    int fd = AT_FDCWD;
    qsizetype from = 0;
    while (from < path.size()) {
        qsizetype to = path.size();
        if (to - from > kPiece) {
            // Cut at the last separator inside the piece; a single name longer
            // than a piece cannot be opened anyway.
            to = path.lastIndexOf('/', from + kPiece);
            if (to <= from) {
                if (fd != AT_FDCWD)
                    ::close(fd);
                errno = ENAMETOOLONG;
                return -1;
            }
        }
        const bool last = to == path.size();
        QByteArray piece = path.mid(from, to - from);
        if (piece.isEmpty())
            piece = "/";
        const int next = ::openat(fd, piece.constData(), kFolderFlags | (last ? O_NOFOLLOW : 0));
        const int saved = errno;
        if (fd != AT_FDCWD)
            ::close(fd);
        if (next < 0) {
            errno = saved;
            return -1;
        }
        fd = next;
        from = to;
        // The next piece is relative to this folder.
        while (from < path.size() && path.at(from) == '/')
            ++from;
    }
    return fd;
}
