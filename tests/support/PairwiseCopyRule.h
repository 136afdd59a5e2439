#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The Smart select-by rule written out plainly, as a reference for the
// quick one: every pair of paths judged afresh, each path split each time.
class PairwiseCopyRule
{
public:
    // 1 the first path looks like the derived copy, 2 the second, 0 neither.
    static int comparePath(const QString &path1, const QString &path2);
    // The copies every pair (i, j), i < j, checks: 1 checks i, 2 checks j.
    static QList<bool> checks(const QStringList &paths);
    // The same, found copy by copy: a copy is checked when some pair checks
    // it, and the search for that pair stops at the first. Quick where each
    // copy that is checked is checked by a pair with a short path.
    static QList<bool> checksCopyByCopy(const QStringList &paths);
    // What a select-by leaves checked: never every copy, the first then stays.
    static QList<bool> keepingOne(QList<bool> checks);

    // A group of `count` copies in shuffled order whose names (numbered
    // folders and copies, dots, other scripts, the same name with other
    // extensions) each relate to a few short paths of the group.
    static QStringList largeGroup(int count);
    // `count` random groups of 2 to 14 paths made of a few short components
    // that often lie inside one another.
    static QList<QStringList> randomGroups(int count, quint32 seed);
};
