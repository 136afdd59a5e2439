#include "duplicates/ContentCompare.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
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

OutsideFile::Handle openContent(const QString &path)
{
    // Links are never followed: the walk left them out, and one that
    // appeared since names another file.
    return OutsideFile::open(path, OutsideFile::NoLinks);
}

// The file, open, while it still holds `size` bytes; a changed one is named in the log.
OutsideFile::Handle openOfSize(const QString &path, qint64 size)
{
    OutsideFile::Handle file = openContent(path);
    if (file.isOpen() && file.size() != size) {
        ConsoleLog::log(QStringLiteral("duplicates: not comparing %1: it holds %2 bytes now, not %3")
                            .arg(FileName::display(path))
                            .arg(file.size())
                            .arg(size));
        file.close();
    }
    return file;
}

struct Member
{
    int index;
    OutsideFile::Handle file;
    std::vector<char> buffer;
};

QList<QList<int>> setsByDigest(const QStringList &paths, qint64 size, const std::atomic<bool> *stop)
{
    QList<QPair<QString, int>> digests;
    for (int i = 0; i < paths.size(); ++i) {
        if (stop && stop->load(std::memory_order_relaxed))
            return {};
        const OutsideFile::Handle file = openOfSize(paths.at(i), size);
        if (!file.isOpen())
            continue;
        const QString digest = QaWebUtility::hashOpenFile(file, QaWebUtility::SHA256, stop);
        if (stop && stop->load(std::memory_order_relaxed))
            return {};
        if (!digest.isEmpty())
            digests.append({digest, i});
    }
    QList<QList<int>> sets;
    QList<QString> keys;
    for (const auto &[digest, index] : std::as_const(digests)) {
        const qsizetype at = keys.indexOf(digest);
        if (at < 0) {
            keys.append(digest);
            sets.append(QList<int>{index});
        } else {
            sets[at].append(index);
        }
    }
    sets.removeIf([](const QList<int> &set) { return set.size() < 2; });
    return sets;
}

bool isAliasHead(const char *bytes, qint64 length)
{
    const QByteArray &magic = AliasRecord::magic();
    return length >= magic.size() && std::memcmp(bytes, magic.constData(), size_t(magic.size())) == 0;
}

} // namespace

std::optional<quint64> ContentCompare::headHash(const QString &path, qint64 size, bool *isAlias)
{
    if (isAlias)
        *isAlias = false;
    if (size <= 0)
        return std::nullopt;
    const OutsideFile::Handle file = openContent(path);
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

QString ContentCompare::sampledKey(const QString &path, bool *isAlias)
{
    if (isAlias)
        *isAlias = false;
    QByteArray first;
    const QString key = QaWebUtility::sampledMd5(openContent(path), &first);
    if (isAlias && isAliasHead(first.constData(), first.size())) {
        *isAlias = true;
        return {};
    }
    return key;
}

QList<QList<int>> ContentCompare::identicalSets(const QStringList &paths, qint64 size, const std::atomic<bool> *stop)
{
    if (paths.size() < 2)
        return {};
    if (paths.size() > kMostOpen)
        return setsByDigest(paths, size, stop);

    const qint64 chunk = std::min(kChunk, std::max<qint64>(size, 1));
    std::vector<Member> members;
    members.reserve(size_t(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        OutsideFile::Handle file = openOfSize(paths.at(i), size);
        if (!file.isOpen())
            continue;
        ::posix_fadvise(file.descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
        members.push_back(Member{i, std::move(file), std::vector<char>(size_t(chunk))});
    }

    // Each set holds positions in `members`; a set of one is done.
    std::vector<std::vector<size_t>> sets(1);
    for (size_t m = 0; m < members.size(); ++m)
        sets[0].push_back(m);
    for (qint64 offset = 0; offset < size; offset += chunk) {
        if (stop && stop->load(std::memory_order_relaxed))
            return {};
        const qint64 length = std::min(chunk, size - offset);
        std::vector<std::vector<size_t>> next;
        for (const std::vector<size_t> &set : sets) {
            std::vector<std::vector<size_t>> parts;
            for (size_t m : set) {
                Member &member = members[m];
                if (!member.file.readAt(member.buffer.data(), length, offset))
                    continue;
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

    QList<QList<int>> result;
    for (const std::vector<size_t> &set : sets) {
        QList<int> indices;
        for (size_t m : set)
            indices.append(members[m].index);
        result.append(indices);
    }
    std::sort(result.begin(), result.end(), [](const QList<int> &a, const QList<int> &b) { return a.first() < b.first(); });
    return result;
}
