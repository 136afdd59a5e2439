#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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
    // comparePath; 1 checks i, 2 checks j. Each path is taken apart once and
    // compared only with the copies that offer what it would need to lie
    // inside them, so a group of a hundred thousand copies takes about a
    // second.
    static QList<bool> derivedCopies(const QStringList &paths);
};
