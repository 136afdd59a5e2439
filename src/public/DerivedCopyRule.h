#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

// The rule by which the Smart select-by picks, among copies of one content,
// the ones whose path looks derived from another's (a longer name, a deeper
// folder). Both the duplicates and the look-alike photos use it.
class DerivedCopyRule
{
public:
    // The verdict on two paths: 1 the first looks like the derived copy, 2
    // the second does, 0 neither.
    static int comparePath(const QString &path1, const QString &path2);
    // Every string of the first list is a substring of some string of the second.
    static bool arrayContain(const QStringList &array1, const QStringList &array2);

    // Which copies the rule checks: every pair (i, j), i < j, is judged with
    // comparePath; 1 checks i, 2 checks j. The same checks found without
    // judging pairs: each distinct component is read once and given an id,
    // components inside components are found by one pass over each distinct
    // one, paths inside paths by one pass over each path's ids, and copies
    // are compared by exact keys (a text, the set of outer components), so
    // the cost follows the paths' length whatever their depth and names.
    // `steps`, when given, counts the look-ups made, to show that. When
    // `stop` is set it gives up and answers an empty list.
    static QList<bool> derivedCopies(const QStringList &paths, qint64 *steps = nullptr, const std::atomic_bool *stop = nullptr);
};
