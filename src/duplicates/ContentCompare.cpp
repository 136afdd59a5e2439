#include "duplicates/ContentCompare.h"

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <numeric>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "platform/AliasRecord.h"
#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/OutsideFile.h"
#include "public/QaWebUtility.h"

namespace {

// Small enough that a set of many files compared side by side holds
// little memory, large enough that reads stay few.
constexpr qint64 kChunk = 64 * 1024;
// Past this many files in one set, whole-content digests stand in for the
// side-by-side reads so the set does not hold that many files open.
constexpr qsizetype kMostOpen = 32;

// Whether the process (or the system) has no descriptor to spare now.
bool descriptorsShort()
{
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        return false;
    }
    return errno == EMFILE || errno == ENFILE;
}

OutsideFile::Handle openContent(const QString &path, const std::atomic<bool> *stop = nullptr)
{
    // A file that could not be opened for want of a descriptor is not
    // unreadable: it is tried again once others were let go, for about
    // five seconds at most, and never after a stop.
    constexpr int kAttempts = 500;
    for (int attempt = 1;; ++attempt) {
        OutsideFile::Result failure;
        // Links are never followed: the walk left them out, and one that
        // appeared since names another file.
        OutsideFile::Handle file = OutsideFile::open(path, OutsideFile::NoLinks, &failure);
        if (file.isOpen() || failure.missing || attempt == kAttempts || (stop && stop->load(std::memory_order_relaxed)))
            return file;
        // The shortage may have passed already: one more try at once.
        if (descriptorsShort())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        else if (attempt > 1)
            return file;
    }
}

// What says a file was left alone while it was read: taken on its open
// descriptor before and after.
struct Stamp
{
    bool valid = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {};
    struct timespec changed = {};

    bool operator==(const Stamp &other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

Stamp stampOf(const struct stat &st)
{
    return Stamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

Stamp stampOf(const OutsideFile::Handle &file)
{
    struct stat st;
    if (!file.isOpen() || ::fstat(file.descriptor(), &st) != 0)
        return {};
    return stampOf(st);
}

// What the name holds now (a link as itself), read without a descriptor:
// a set of any size is checked without holding one per member. Another
// file under the name has another device or inode. Empty, with why, when
// nothing can be read there.
Stamp stampAt(const QString &path, QString *why)
{
    struct stat st;
    if (::fstatat(AT_FDCWD, FileName::encode(path).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        *why = ScannedIdentity::lookupFailure(errno);
        return {};
    }
    return stampOf(st);
}

// The file, open, while it still holds `size` bytes and is what the walk
// saw; a changed one is named in the log.
OutsideFile::Handle openAsSeen(const QString &path, qint64 size, const ScannedIdentity *seen, const std::atomic<bool> *stop)
{
    OutsideFile::Handle file = openContent(path, stop);
    if (!file.isOpen())
        return file;
    QString change;
    if (file.size() != size) {
        change = QStringLiteral("it holds %1 bytes now, not %2").arg(file.size()).arg(size);
    } else if (seen) {
        struct stat st;
        change = ::fstat(file.descriptor(), &st) != 0 ? ScannedIdentity::lookupFailure(errno)
                                                      : seen->changeFrom(ScannedIdentity::fromStat(st));
    }
    if (!change.isEmpty()) {
        ConsoleLog::log(QStringLiteral("duplicates: not comparing %1: %2").arg(FileName::display(path), change));
        file.close();
    }
    return file;
}

std::mutex g_observerLock;
ContentCompare::ReadObserver g_observer;

ContentCompare::ReadObserver readObserver()
{
    const std::lock_guard<std::mutex> lock(g_observerLock);
    return g_observer;
}

struct Member
{
    int index = -1;
    OutsideFile::Handle file;
    Stamp before;
    std::vector<char> buffer;
};

// One comparison of the files at `which` (indices into paths): the sets
// found and which of their files changed while it ran.
struct Comparison
{
    QList<QList<int>> sets;
    QList<int> changed;
};

class Comparer
{
public:
    Comparer(const QStringList &paths, qint64 size, const std::atomic<bool> *stop, const QList<ScannedIdentity> &seen)
        : m_paths(paths)
        , m_size(size)
        , m_stop(stop)
        , m_seen(seen)
        , m_observer(readObserver())
    { }

    Comparison compare(const QList<int> &which)
    {
        std::vector<Member> members;
        members.reserve(size_t(which.size()));
        const std::vector<std::vector<size_t>> sets = which.size() > kMostOpen ? byDigest(which, members) : sideBySide(which, members);
        if (stopped())
            return {};

        // Read whole, and still as they were when opened.
        Comparison result;
        for (const std::vector<size_t> &set : sets) {
            QList<int> indices;
            for (size_t m : set) {
                const Member &member = members[m];
                const QString &path = m_paths.at(member.index);
                // Files hashed one at a time were closed after their read.
                QString why;
                const Stamp after = member.file.isOpen() ? stampOf(member.file) : stampAt(path, &why);
                if (!after.valid && !why.isEmpty()) {
                    // Not a change that a second comparison could settle.
                    ConsoleLog::log(QStringLiteral("duplicates: %1 could not be looked at again: %2").arg(FileName::display(path), why));
                    continue;
                }
                if (!(after == member.before)) {
                    ConsoleLog::log(QStringLiteral("duplicates: %1 changed while it was compared").arg(FileName::display(path)));
                    result.changed.append(member.index);
                }
                indices.append(member.index);
            }
            if (indices.size() >= 2)
                result.sets.append(indices);
        }
        return result;
    }

private:
    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }
    void observe(const Member &member, qint64 readSoFar) const
    {
        if (m_observer)
            m_observer(m_paths.at(member.index), readSoFar);
    }

    bool open(int i, Member *member) const
    {
        member->index = i;
        member->file = openAsSeen(m_paths.at(i), m_size, m_seen.isEmpty() ? nullptr : &m_seen.at(i), m_stop);
        member->before = stampOf(member->file);
        return member->file.isOpen();
    }

    // Past kMostOpen files, whole-content digests stand in for the
    // side-by-side reads: one file is open at a time.
    std::vector<std::vector<size_t>> byDigest(const QList<int> &which, std::vector<Member> &members) const
    {
        QHash<QString, size_t> setOf;
        std::vector<std::vector<size_t>> sets;
        for (int i : which) {
            if (stopped())
                return {};
            Member member;
            if (!open(i, &member))
                continue;
            const QString digest = QaWebUtility::hashOpenFile(member.file, QaWebUtility::SHA256, m_stop);
            if (stopped())
                return {};
            observe(member, m_size);
            member.file.close();
            if (digest.isEmpty())
                continue;
            const size_t m = members.size();
            members.push_back(std::move(member));
            const auto at = setOf.constFind(digest);
            if (at == setOf.cend()) {
                setOf.insert(digest, sets.size());
                sets.push_back({m});
            } else {
                sets[*at].push_back(m);
            }
        }
        std::erase_if(sets, [](const std::vector<size_t> &set) { return set.size() < 2; });
        return sets;
    }

    std::vector<std::vector<size_t>> sideBySide(const QList<int> &which, std::vector<Member> &members) const
    {
        const qint64 chunk = std::min(kChunk, std::max<qint64>(m_size, 1));
        std::vector<std::vector<size_t>> sets(1);
        for (int i : which) {
            Member member;
            if (!open(i, &member))
                continue;
            ::posix_fadvise(member.file.descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
            member.buffer.resize(size_t(chunk));
            sets[0].push_back(members.size());
            members.push_back(std::move(member));
        }
        for (qint64 offset = 0; offset < m_size; offset += chunk) {
            if (stopped())
                return {};
            const qint64 length = std::min(chunk, m_size - offset);
            std::vector<std::vector<size_t>> next;
            for (const std::vector<size_t> &set : sets) {
                std::vector<std::vector<size_t>> parts;
                for (size_t m : set) {
                    Member &member = members[m];
                    if (!member.file.readAt(member.buffer.data(), length, offset))
                        continue;
                    observe(member, offset + length);
                    auto same = std::find_if(parts.begin(), parts.end(), [&](const std::vector<size_t> &part) {
                        return std::memcmp(members[part.front()].buffer.data(), member.buffer.data(), size_t(length)) == 0;
                    });
                    if (same == parts.end())
                        parts.push_back({m});
                    else
                        same->push_back(m);
                }
                for (std::vector<size_t> &part : parts) {
                    if (part.size() >= 2)
                        next.push_back(std::move(part));
                    else
                        members[part.front()].file.close();
                }
            }
            sets = std::move(next);
            if (sets.empty())
                return {};
        }
        std::erase_if(sets, [](const std::vector<size_t> &set) { return set.size() < 2; });
        return sets;
    }

    const QStringList &m_paths;
    const qint64 m_size;
    const std::atomic<bool> *m_stop;
    const QList<ScannedIdentity> &m_seen;
    const ContentCompare::ReadObserver m_observer;
};

bool isAliasHead(const char *bytes, qint64 length)
{
    const QByteArray &magic = AliasRecord::magic();
    return length >= magic.size() && std::memcmp(bytes, magic.constData(), size_t(magic.size())) == 0;
}

} // namespace

std::optional<quint64> ContentCompare::headHash(const QString &path, qint64 size, bool *isAlias, const std::atomic<bool> *stop)
{
    if (isAlias)
        *isAlias = false;
    if (size <= 0)
        return std::nullopt;
    const OutsideFile::Handle file = openContent(path, stop);
    if (!file.isOpen())
        return std::nullopt;
    char buffer[kSample];
    const qint64 length = std::min<qint64>(kSample, size);
    if (!file.readAt(buffer, length, 0))
        return std::nullopt;
    if (isAlias && isAliasHead(buffer, length)) {
        *isAlias = true;
        return std::nullopt;
    }
    return quint64(qHash(QByteArrayView(buffer, length), 0));
}

QString ContentCompare::sampledKey(const QString &path, bool *isAlias, const std::atomic<bool> *stop)
{
    if (isAlias)
        *isAlias = false;
    QByteArray first;
    const QString key = QaWebUtility::sampledMd5(openContent(path, stop), &first);
    if (isAlias && isAliasHead(first.constData(), first.size())) {
        *isAlias = true;
        return {};
    }
    return key;
}

QList<QList<int>> ContentCompare::identicalSets(
    const QStringList &paths, qint64 size, const std::atomic<bool> *stop, const QList<ScannedIdentity> &seen)
{
    if (paths.size() < 2 || (!seen.isEmpty() && seen.size() != paths.size()))
        return {};
    Comparer comparer(paths, size, stop, seen);
    QList<int> all(paths.size());
    std::iota(all.begin(), all.end(), 0);
    const Comparison first = comparer.compare(all);

    QList<QList<int>> result;
    for (const QList<int> &set : first.sets) {
        const bool steady = std::none_of(set.cbegin(), set.cend(), [&first](int i) { return first.changed.contains(i); });
        if (steady) {
            result.append(set);
            continue;
        }
        // Something was written while it was read: once more, and what
        // changes again is left out.
        const Comparison again = comparer.compare(set);
        for (QList<int> same : again.sets) {
            same.removeIf([&again](int i) { return again.changed.contains(i); });
            if (same.size() >= 2)
                result.append(same);
        }
    }
    if (stop && stop->load(std::memory_order_relaxed))
        return {};
    std::sort(result.begin(), result.end(), [](const QList<int> &a, const QList<int> &b) { return a.first() < b.first(); });
    return result;
}

void ContentCompare::setReadObserver(ReadObserver observer)
{
    const std::lock_guard<std::mutex> lock(g_observerLock);
    g_observer = std::move(observer);
}
