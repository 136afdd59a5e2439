#pragma once

#include <QHash>
#include <QList>
#include <atomic>

#include "duplicates/FileArray.h"

class DuplicateWalk;

// The stages that turn the files of a walk into groups of identical files,
// cheapest reads first: by size, by the sampled key, by whole content. Each
// stage writes a console line with what is left ("N candidates (B bytes)
// after ...") and keeps the walk order: groups by their first copy, copies
// as met.
class DuplicateGrouping
{
public:
    // `stop` ends the keying and the confirmation early: groups whose
    // confirmation had not finished are dropped.
    DuplicateGrouping(const DuplicateWalk &walk, const std::atomic<bool> &stop);

    // Runs all three stages; the confirmed groups, each of two or more files.
    FileArrayList run();

    // Sets of walk file indices sharing one size, two or more each.
    QList<QList<int>> bySize() const;
    // Groups of copies whose sampled keys agree, within each size.
    FileArrayList bySampledKey(const QList<QList<int>> &sizes);
    // Each keyed group split into sets of identical content.
    FileArrayList byContent(const FileArrayList &keyed);

    // Alias files met among the candidates (walk file indices): they join no
    // group, and the folders holding them are not compared whole.
    const QList<int> &aliases() const { return m_aliases; }

    // The walk index of a copy made by these stages.
    int walkIndex(const DupFileInfoPtr &copy) const { return m_walkIndex.value(copy.get(), -1); }

private:
    bool stopped() const { return m_stop.load(std::memory_order_relaxed); }
    void sortByWalk(FileArrayList &groups) const;
    static void logStage(const FileArrayList &groups, const char *stage);

    const DuplicateWalk &m_walk;
    const std::atomic<bool> &m_stop;
    QHash<const DupFileInfo *, int> m_walkIndex;
    QList<int> m_aliases;
};
