/*
 * Decides for one entry at a time whether an original still matches its copy, cheapest test first.
 * holds() lets folders through, turns down what differs in kind, size or modification time, and
 * accepts the rest unread when changedSince() finds the change time old enough. Otherwise it reads
 * both files or compares both link targets. A failed system call counts as no match, so doubt
 * answers false.
 */
#include "platform/CopyCompare.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/FileName.h"
#include "platform/OutsideFile.h"

namespace {

// A file system stamps change times by a coarse clock, some to the whole
// second: a change made right after the compare may carry a time a little
// before it.
constexpr qint64 kStampSlack = 2;
constexpr qint64 kPiece = 1024 * 1024;

QString shownEntry(const QByteArray &path)
{
    return FileName::display(FileName::decode(path));
}

bool isEntry(const OutsideFile::Handle &file, const struct stat &expected)
{
    struct stat st;
    return file.isOpen() && ::fstat(file.descriptor(), &st) == 0 && st.st_dev == expected.st_dev && st.st_ino == expected.st_ino;
}

bool sameBytes(
    int folder, const QByteArray &path, const struct stat &now, int copyFolder, const QByteArray &copyPath, const struct stat &copied)
{
    const OutsideFile::Handle original = OutsideFile::openAt(folder, path.constData(), shownEntry(path));
    const OutsideFile::Handle copy = OutsideFile::openAt(copyFolder, copyPath.constData(), shownEntry(copyPath));
    // The names were looked at before they were opened, so another file may have taken one since;
    // device and inode tie each descriptor to its earlier look. Equal sizes let one loop bound
    // serve both files.
    if (!isEntry(original, now) || !isEntry(copy, copied) || original.size() != copy.size())
        return false;
    std::vector<char> a(size_t(std::min(kPiece, std::max<qint64>(original.size(), 1))));
    std::vector<char> b(a.size());
    for (qint64 offset = 0; offset < original.size(); offset += qint64(a.size())) {
        // The last piece may be shorter: 2.5 MiB is read as 1, 1 and 0.5 MiB.
        const qint64 length = std::min<qint64>(qint64(a.size()), original.size() - offset);
        if (!original.readAt(a.data(), length, offset) || !copy.readAt(b.data(), length, offset)
            || std::memcmp(a.data(), b.data(), size_t(length)) != 0)
            return false;
    }
    return true;
}

bool sameTarget(int folder, const QByteArray &path, int copyFolder, const QByteArray &copyPath)
{
    char a[PATH_MAX];
    char b[PATH_MAX];
    const ssize_t aLength = ::readlinkat(folder, path.constData(), a, sizeof a);
    const ssize_t bLength = ::readlinkat(copyFolder, copyPath.constData(), b, sizeof b);
    // readlinkat adds no terminating null, so the lengths must agree before the bytes are
    // compared.
    return aLength >= 0 && aLength == bLength && std::memcmp(a, b, size_t(aLength)) == 0;
}

} // namespace

CopyCompare::CopyCompare(int copyFolder, const QByteArray &copy, const std::optional<timespec> &comparedFrom)
    : m_copyFolder(copyFolder)
    , m_copy(copy)
    , m_comparedFrom(comparedFrom)
{ }

bool CopyCompare::changedSince(const struct stat &now) const
{
    // With a compare begun at second 100, a change time in second 98 still counts as changed and
    // one in 97 does not. Without a known start everything counts as changed.
    return !m_comparedFrom || qint64(now.st_ctim.tv_sec) >= qint64(m_comparedFrom->tv_sec) - kStampSlack;
}

bool CopyCompare::holds(int folder, const QByteArray &original, const QByteArray &relative, const struct stat &now) const
{
    // A folder goes only once empty, so one holding a changed file stays.
    if (S_ISDIR(now.st_mode))
        return true;
    const QByteArray copyPath = relative.isEmpty() ? m_copy : m_copy + '/' + relative;
    struct stat copied;
    if (::fstatat(m_copyFolder, copyPath.constData(), &copied, AT_SYMLINK_NOFOLLOW) != 0
        || (copied.st_mode & S_IFMT) != (now.st_mode & S_IFMT) || copied.st_size != now.st_size
        || copied.st_mtim.tv_sec != now.st_mtim.tv_sec || copied.st_mtim.tv_nsec != now.st_mtim.tv_nsec)
        return false;
    if (!changedSince(now))
        return true;
    const QByteArray path = relative.isEmpty() ? original : original + '/' + relative;
    if (S_ISREG(now.st_mode))
        return sameBytes(folder, path, now, m_copyFolder, copyPath, copied);
    if (S_ISLNK(now.st_mode))
        return sameTarget(folder, path, m_copyFolder, copyPath);
    // Pipes, sockets and devices have no content to compare here, so the checks above decide.
    return true;
}
