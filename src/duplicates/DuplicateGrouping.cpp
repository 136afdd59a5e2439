#include "duplicates/DuplicateGrouping.h"

#include <QMap>
#include <algorithm>
#include <numeric>

#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateFile.h"
#include "duplicates/DuplicateWalk.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"

namespace {

void logCandidates(qint64 count, qint64 bytes, const char *stage)
{
    ConsoleLog::log(QStringLiteral("duplicates: %1 candidates (%2 bytes) after %3").arg(count).arg(bytes).arg(QLatin1String(stage)));
}

} // namespace

DuplicateGrouping::DuplicateGrouping(const DuplicateWalk &walk, const std::atomic<bool> &stop)
    : m_walk(walk)
    , m_stop(stop)
{ }

FileArrayList DuplicateGrouping::run()
{
    logCandidates(m_walk.files().size(),
        std::accumulate(m_walk.files().cbegin(), m_walk.files().cend(), qint64(0),
            [](qint64 sum, const DuplicateWalk::File &f) { return sum + f.size; }),
        "the walk");
    return byContent(bySampledKey(bySize()));
}

QList<QList<int>> DuplicateGrouping::bySize() const
{
    QHash<qint64, QList<int>> bySize;
    const QList<DuplicateWalk::File> &files = m_walk.files();
    for (int i = 0; i < files.size(); ++i)
        bySize[files.at(i).size].append(i);
    QList<QList<int>> sets;
    qint64 count = 0;
    qint64 bytes = 0;
    for (auto it = bySize.cbegin(); it != bySize.cend(); ++it) {
        if (it.value().size() < 2)
            continue;
        sets.append(it.value());
        count += it.value().size();
        bytes += it.key() * it.value().size();
    }
    // The hash has no order of its own: walk order it is.
    std::sort(sets.begin(), sets.end(), [](const QList<int> &a, const QList<int> &b) { return a.first() < b.first(); });
    logCandidates(count, bytes, "grouping by size");
    return sets;
}

FileArrayList DuplicateGrouping::bySampledKey(const QList<QList<int>> &sizes)
{
    QList<int> candidates;
    for (const QList<int> &set : sizes)
        candidates += set;
    QHash<int, QString> keys;
    {
        QList<QString> found(candidates.size());
        QList<char> alias(candidates.size(), 0);
        Dispatch::apply(static_cast<int>(candidates.size()), [&](int i) {
            if (stopped())
                return;
            // Only files that share a size could be grouped: only they are
            // opened, and an alias among them is left out like a link.
            bool isAlias = false;
            found[i] = ContentCompare::sampledKey(m_walk.filePath(candidates.at(i)), &isAlias);
            alias[i] = isAlias ? 1 : 0;
        });
        if (stopped())
            return {};
        keys.reserve(candidates.size());
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            keys.insert(candidates.at(i), found.at(i));
            if (alias.at(i))
                m_aliases.append(candidates.at(i));
        }
    }

    FileArrayList result;
    for (const QList<int> &set : sizes) {
        FileArrayList groups;
        for (int file : set) {
            const QString key = keys.value(file);
            // An unreadable file has no key and can join nothing.
            if (key.isEmpty())
                continue;
            const DupFileInfoPtr copy = DupFileInfo::create(m_walk.filePath(file), m_walk.files().at(file).size);
            copy->setMD5Key(key);
            m_walkIndex.insert(copy.get(), file);
            DuplicateFile::compareWithDuplicate(copy, groups);
        }
        for (const FileArrayPtr &group : std::as_const(groups)) {
            if (group->count() >= 2)
                result.append(group);
        }
    }
    sortByWalk(result);
    logStage(result, "the sampled key");
    return result;
}

FileArrayList DuplicateGrouping::byContent(const FileArrayList &keyed)
{
    QList<FileArrayList> confirmed(keyed.size());
    Dispatch::apply(static_cast<int>(keyed.size()), [&](int g) {
        if (stopped())
            return;
        const FileArrayPtr &group = keyed.at(g);
        QStringList paths;
        for (const DupFileInfoPtr &copy : group->array())
            paths << copy->path();
        const QList<QList<int>> sets = ContentCompare::identicalSets(paths, group->objectAtIndex(0)->fileSize(), &m_stop);
        for (const QList<int> &set : sets) {
            const FileArrayPtr same = FileArray::create();
            for (int index : set)
                same->addObject(group->objectAtIndex(index));
            confirmed[g].append(same);
        }
    });
    FileArrayList result;
    for (const FileArrayList &groups : std::as_const(confirmed))
        result += groups;
    sortByWalk(result);
    logStage(result, "comparing whole contents");
    return result;
}

void DuplicateGrouping::sortByWalk(FileArrayList &groups) const
{
    std::sort(groups.begin(), groups.end(),
        [this](const FileArrayPtr &a, const FileArrayPtr &b) { return walkIndex(a->objectAtIndex(0)) < walkIndex(b->objectAtIndex(0)); });
}

void DuplicateGrouping::logStage(const FileArrayList &groups, const char *stage)
{
    qint64 count = 0;
    qint64 bytes = 0;
    for (const FileArrayPtr &group : groups) {
        count += group->count();
        bytes += group->count() * group->objectAtIndex(0)->fileSize();
    }
    logCandidates(count, bytes, stage);
}
