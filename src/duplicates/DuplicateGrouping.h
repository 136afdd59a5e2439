#pragma once

#include <QHash>
#include <QList>
#include <atomic>
#include <functional>

#include "duplicates/FileArray.h"

class DuplicateWalk;

// The stages that turn the files of a walk into groups of identical files,
// cheapest reads first: by size, by the first block, by whole content. The
// sampled key is then read once per confirmed group: identical contents have
// one key (not after a stop). Each stage writes a console line with what is left ("N candidates
// (B bytes) after ...") and keeps the walk order: groups by their first copy,
// copies as met.
class DuplicateGrouping
{
public:
    // `stop` ends the first-block reads and the confirmation early: groups
    // whose confirmation had not finished are dropped, those confirmed are
    // kept. `abandon` (when given, turned true with `stop`) ends every
    // stage with nothing: a scan whose result is not wanted builds no group.
    DuplicateGrouping(const DuplicateWalk &walk, const std::atomic<bool> &stop, const std::atomic<bool> *abandon = nullptr);

    // The stages up to the first block: sets of walk file indices that may
    // hold one content.
    QList<QList<int>> candidates();
    // The stages after it: the confirmed groups, each of two or more files.
    FileArrayList confirm(const QList<QList<int>> &candidates);

    // Sets of walk file indices sharing one size, two or more each.
    QList<QList<int>> bySize() const;
    // Each set split by a hash of the first 4,096 bytes (one read per file):
    // the sets of two or more that agree.
    QList<QList<int>> byHead(const QList<QList<int>> &sets);
    // Each set split into sets of identical content, compared whole on the
    // files the walk saw, none changing meanwhile. Sets finished before a
    // stop are kept.
    QList<QList<int>> byContent(const QList<QList<int>> &sets);
    // The confirmed sets as groups of copies carrying their sampled key; a
    // set none of whose files can be keyed any more is dropped. After a
    // stop no more keys are read: the sets not keyed yet are kept as
    // groups without a key.
    FileArrayList withSampledKeys(const QList<QList<int>> &sets);

    // Tests: called on a worker with the index of each confirmed set just
    // before its key is read (never once the stop is seen); an empty
    // function takes it away.
    using KeyObserver = std::function<void(int set)>;
    static void setKeyObserver(KeyObserver observer);

    // Alias files met among the candidates (walk file indices): they join no
    // group, and the folders holding them are not compared whole.
    const QList<int> &aliases() const { return m_aliases; }

    // The walk index of a copy made by these stages.
    int walkIndex(const DupFileInfoPtr &copy) const { return m_walkIndex.value(copy.get(), -1); }

private:
    bool stopped() const { return m_stop.load(std::memory_order_relaxed); }
    bool abandoned() const { return m_abandon && m_abandon->load(std::memory_order_relaxed); }
    void logSets(const QList<QList<int>> &sets, const char *stage) const;

    const DuplicateWalk &m_walk;
    const std::atomic<bool> &m_stop;
    const std::atomic<bool> *m_abandon;
    QHash<const DupFileInfo *, int> m_walkIndex;
    QList<int> m_aliases;
};
