/*
 * Narrows the files of a walk down to confirmed groups, each stage taking the sets the one before
 * it left. Sets travel as lists of walk file indices; only the last stage turns them into copies
 * that carry a path, an identity and a key. The stages that read files give each parallel call a
 * slot of its own and merge the slots afterwards in one thread, so the result does not depend on
 * which read ends first. The caller runs candidates() first and hands its sets to confirm();
 * aliases() and walkIndex() are filled along the way.
 */
#include "duplicates/DuplicateGrouping.h"

#include <algorithm>
#include <mutex>
#include <numeric>
#include <optional>
#include <vector>

#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateWalk.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"

namespace {

void logCandidates(qint64 count, qint64 bytes, const char *stage)
{
    ConsoleLog::log(QStringLiteral("duplicates: %1 candidates (%2 bytes) after %3").arg(count).arg(bytes).arg(QLatin1String(stage)));
}

// Puts sets back in walk order: [[4,9],[1,7]] becomes [[1,7],[4,9]]. A set must not be empty, as
// first() is read. The sets made here share no file, so two first indices never tie and the
// unstable sort still gives one order.
void sortByFirst(QList<QList<int>> &sets)
{
    std::sort(sets.begin(), sets.end(), [](const QList<int> &a, const QList<int> &b) { return a.first() < b.first(); });
}

std::mutex g_keyObserverLock;
DuplicateGrouping::KeyObserver g_keyObserver;

// Hands out a copy made under the lock, so the observer can be replaced while a stage still calls
// the one it took.
DuplicateGrouping::KeyObserver keyObserver()
{
    const std::lock_guard<std::mutex> lock(g_keyObserverLock);
    return g_keyObserver;
}

} // namespace

void DuplicateGrouping::setKeyObserver(KeyObserver observer)
{
    const std::lock_guard<std::mutex> lock(g_keyObserverLock);
    g_keyObserver = std::move(observer);
}

DuplicateGrouping::DuplicateGrouping(const DuplicateWalk &walk, const std::atomic<bool> &stop, const std::atomic<bool> *abandon)
    : m_walk(walk)
    , m_stop(stop)
    , m_abandon(abandon)
{ }

QList<QList<int>> DuplicateGrouping::candidates()
{
    // The qint64(0) fixes the type std::accumulate sums in; a plain 0 would add the sizes up in an
    // int and overflow on large scans.
    logCandidates(m_walk.files().size(),
        std::accumulate(m_walk.files().cbegin(), m_walk.files().cend(), qint64(0),
            [](qint64 sum, const DuplicateWalk::File &f) { return sum + f.size; }),
        "the walk");
    return byHead(bySize());
}

FileArrayList DuplicateGrouping::confirm(const QList<QList<int>> &candidates)
{
    return withSampledKeys(byContent(candidates));
}

QList<QList<int>> DuplicateGrouping::bySize() const
{
    // Sorted by size, walk order within a size: runs of one size are the sets.
    const QList<DuplicateWalk::File> &files = m_walk.files();
    std::vector<int> order(size_t(files.size()));
    std::iota(order.begin(), order.end(), 0);
    // The sort must be stable: it keeps indices of one size ascending, so the first index of a run
    // is its earliest file, which sortByFirst relies on.
    std::stable_sort(order.begin(), order.end(), [&files](int a, int b) { return files.at(a).size < files.at(b).size; });
    QList<QList<int>> sets;
    for (size_t start = 0, end = 0; start < order.size(); start = end) {
        const qint64 size = files.at(order[start]).size;
        // Moves end to the first file of another size, where the outer loop goes on. Sizes 5, 7,
        // 5, 9, 7 give the order 0, 2, 1, 4, 3 and the sets [0,2] and [1,4]; the single 9 is
        // dropped.
        for (end = start + 1; end < order.size() && files.at(order[end]).size == size; ++end) { }
        if (end - start >= 2)
            sets.append(QList<int>(order.cbegin() + qsizetype(start), order.cbegin() + qsizetype(end)));
    }
    sortByFirst(sets);
    logSets(sets, "grouping by size");
    return sets;
}

// Reads in parallel into flat slots, then splits each set in one thread, which is why m_aliases
// needs no lock.
QList<QList<int>> DuplicateGrouping::byHead(const QList<QList<int>> &sets)
{
    // One slot per candidate, set after set.
    std::vector<int> candidates;
    for (const QList<int> &set : sets)
        candidates.insert(candidates.end(), set.cbegin(), set.cend());
    enum : char { Unread, Read, Alias };
    std::vector<quint64> heads(candidates.size(), 0);
    // The state tells a failed read from a hash that happens to be 0. The element is char because
    // std::vector<bool> packs several flags into one byte, which parallel calls could not write
    // independently.
    std::vector<char> states(candidates.size(), Unread);
    Dispatch::apply(static_cast<int>(candidates.size()), [&](int i) {
        if (stopped())
            return;
        // Only files that share a size could be grouped: only they are
        // opened, and an alias among them is left out like a link.
        const int file = candidates.at(size_t(i));
        bool isAlias = false;
        const std::optional<quint64> head
            = ContentCompare::headHash(m_walk.filePath(file), m_walk.files().at(file).size, &isAlias, &m_stop);
        heads[size_t(i)] = head.value_or(0);
        states[size_t(i)] = isAlias ? Alias : head ? Read : Unread;
    });
    // After a stop an Unread slot may be a file nobody tried, so no set can be split correctly:
    // the whole stage gives nothing and records no aliases.
    if (stopped())
        return {};

    QList<QList<int>> result;
    size_t slot = 0;
    for (const QList<int> &set : sets) {
        QList<QList<int>> parts;
        // Made anew for each set, so equal hashes of files with different sizes never meet. It
        // holds positions in parts, not pointers, because appending can move the parts.
        QHash<quint64, qsizetype> partOf;
        for (int file : set) {
            // The slot must advance for every file, skipped ones too, to stay in step with the
            // flat list built above.
            const size_t i = slot++;
            if (states[i] == Alias)
                m_aliases.append(file);
            // An unreadable file can join nothing.
            if (states[i] != Read)
                continue;
            // Files 2, 5, 8 and 11 with hashes A, B, A, C give the parts [2,8], [5] and [11]; only
            // [2,8] goes on.
            const auto it = partOf.constFind(heads[i]);
            if (it == partOf.cend()) {
                partOf.insert(heads[i], parts.size());
                parts.append(QList<int>{file});
            } else {
                parts[*it].append(file);
            }
        }
        for (QList<int> &part : parts) {
            if (part.size() >= 2)
                result.append(std::move(part));
        }
    }
    sortByFirst(result);
    logSets(result, "the first block");
    return result;
}

QList<QList<int>> DuplicateGrouping::byContent(const QList<QList<int>> &sets)
{
    QList<QList<QList<int>>> confirmed(sets.size());
    // Each call writes only confirmed[s]. The outer list must stay unshared while the calls run:
    // with a second copy of it alive, the non-const [] would detach inside the workers.
    Dispatch::apply(static_cast<int>(sets.size()), [&](int s) {
        if (stopped())
            return;
        const QList<int> &set = sets.at(s);
        QStringList paths;
        QList<ScannedIdentity> seen;
        paths.reserve(set.size());
        seen.reserve(set.size());
        // paths, seen and set line up by position, so an index from identicalSets leads back to
        // its file through set.at(index).
        for (int file : set) {
            paths << m_walk.filePath(file);
            seen << m_walk.identityOf(file);
        }
        // A file compared is the one the walk saw, whose identity its copy
        // keeps for the removal.
        for (const QList<int> &same : ContentCompare::identicalSets(paths, m_walk.files().at(set.first()).size, &m_stop, seen)) {
            QList<int> files;
            files.reserve(same.size());
            for (int index : same)
                files.append(set.at(index));
            confirmed[s].append(files);
        }
    });
    // Only abandon empties the result here; after a plain stop the sets already stored go on to
    // become groups.
    if (abandoned())
        return {};
    QList<QList<int>> result;
    for (const QList<QList<int>> &parts : std::as_const(confirmed))
        result += parts;
    sortByFirst(result);
    logSets(result, "comparing whole contents");
    return result;
}

FileArrayList DuplicateGrouping::withSampledKeys(const QList<QList<int>> &sets)
{
    // The groups are confirmed: a stop keeps them all, but ends the reads
    // of their keys, which a stopped scan of many small groups would
    // otherwise spend seconds on. A group left without a key gets it when
    // one is asked for (DuplicateFile::compareWithDuplicate).
    QList<QString> keys(sets.size());
    std::vector<char> keyed(size_t(sets.size()), 0);
    const KeyObserver observer = keyObserver();
    Dispatch::apply(static_cast<int>(sets.size()), [&](int s) {
        if (stopped())
            return;
        if (observer)
            observer(s);
        QString key;
        // One key serves the whole set, so the first file that yields one ends the loop; the later
        // files are tried only when the earlier ones gave none.
        for (int file : sets.at(s)) {
            key = ContentCompare::sampledKey(m_walk.filePath(file), nullptr, &m_stop);
            if (!key.isEmpty() || stopped())
                break;
        }
        // No key because of the stop is not no key at all: the set stays
        // a group, without one.
        if (key.isEmpty() && stopped())
            return;
        keys[s] = key;
        keyed[size_t(s)] = 1;
    });
    if (abandoned())
        return {};
    FileArrayList groups;
    for (qsizetype s = 0; s < sets.size(); ++s) {
        // Three outcomes meet here: a key found makes a keyed group, a key tried for in vain drops
        // the set, and a set the stop left untried (keyed 0) becomes a group without a key.
        if (keyed[size_t(s)] && keys.at(s).isEmpty())
            continue;
        const FileArrayPtr group = FileArray::create();
        for (int file : sets.at(s)) {
            const DupFileInfoPtr copy = DupFileInfo::create(m_walk.filePath(file), m_walk.files().at(file).size);
            copy->setScanned(m_walk.identityOf(file));
            if (keyed[size_t(s)])
                copy->setMD5Key(keys.at(s));
            // The raw pointer serves as a look-up key and keeps nothing alive; the group's list
            // holds the copy. An entry means something only as long as its copy exists.
            m_walkIndex.insert(copy.get(), file);
            group->addObject(copy);
        }
        groups.append(group);
    }
    return groups;
}

void DuplicateGrouping::logSets(const QList<QList<int>> &sets, const char *stage) const
{
    qint64 count = 0;
    qint64 bytes = 0;
    for (const QList<int> &set : sets) {
        count += set.size();
        // Multiplies by the first file's size, so every set must be non-empty and of one size:
        // three files of 2,000 bytes count as 6,000.
        bytes += set.size() * m_walk.files().at(set.first()).size;
    }
    logCandidates(count, bytes, stage);
}
