/*
 * Decides which copies in a group get checked by comparing their paths two at a time, and makes
 * groups of paths to try that on. comparePath() judges one pair. checks() goes through the pairs
 * once, while checksCopyByCopy() searches for each copy separately and stops at the first pair
 * that checks it; both arrive at the same list. keepingOne() can be applied to either result. The
 * group makers use seeded generators, so a run can be repeated.
 */
#include "support/PairwiseCopyRule.h"

#include <QRandomGenerator>
#include <algorithm>
#include <numeric>

namespace {

QString withoutExtension(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the first character of the last component: "/a/b.x" becomes "/a/b",
    // but "/a/.x" stays whole. Without a slash, lastIndexOf() gives -1 and the same test holds.
    return dot > slash + 1 ? path.left(dot) : path;
}

QStringList pathComponents(const QString &path)
{
    QStringList components;
    // Splitting drops the empty part before a leading slash, so the root is added by hand: "/a/b"
    // gives "/", "a" and "b". This keeps an absolute path from being contained in a relative one.
    if (path.startsWith(QLatin1Char('/')))
        components << QStringLiteral("/");
    components << path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return components;
}

bool arrayContain(const QStringList &array1, const QStringList &array2)
{
    // Each entry of array1 must be a substring of some entry of array2, not equal to it: "a" is
    // found in "ba". Order and repeats do not count, and an empty array1 is always contained.
    for (const QString &needle : array1) {
        if (std::none_of(array2.cbegin(), array2.cend(), [&needle](const QString &s) { return s.contains(needle); }))
            return false;
    }
    return true;
}

// Whether the pair of copies `other` and `index`, judged in index order,
// checks `index`.
bool pairChecks(const QStringList &paths, qsizetype index, qsizetype other)
{
    // The order of the arguments can decide the verdict: two paths that are equal without their
    // extensions give 1 either way round. Sorting the indexes makes this pick the same copy as
    // checks() does.
    const qsizetype i = std::min(index, other);
    const qsizetype j = std::max(index, other);
    const int verdict = PairwiseCopyRule::comparePath(paths.at(i), paths.at(j));
    return (verdict == 1 && i == index) || (verdict == 2 && j == index);
}

} // namespace

int PairwiseCopyRule::comparePath(const QString &path1, const QString &path2)
{
    const QString a1 = withoutExtension(path1);
    const QString a2 = withoutExtension(path2);
    // The result names the path to check: 1 for the first, 2 for the second, 0 for neither. "/a/b
    // copy.jpg" against "/a/b.jpg" gives 1, because "/a/b copy" contains "/a/b".
    if (a1.contains(a2))
        return 1;
    if (a2.contains(a1))
        return 2;
    const QStringList c1 = pathComponents(a1);
    const QStringList c2 = pathComponents(a2);
    // Here the path whose components are all found in the other is the one checked. "/a/b.jpg"
    // against "/a/x/b.jpg" gives 2, since "/", "a" and "b" all occur in the second, so the path
    // with fewer demands is kept unchecked.
    if (arrayContain(c1, c2))
        return 2;
    if (arrayContain(c2, c1))
        return 1;
    return 0;
}

QList<bool> PairwiseCopyRule::checks(const QStringList &paths)
{
    QList<bool> checked(paths.size(), false);
    // Each pair is judged once, and a later verdict does not clear an earlier check. For p.jpg,
    // p.png and p.jpeg in one folder, the pairs check the first copy twice and the second once,
    // leaving the last unchecked.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        for (qsizetype j = i + 1; j < paths.size(); ++j) {
            const int verdict = comparePath(paths.at(i), paths.at(j));
            if (verdict == 1)
                checked[i] = true;
            else if (verdict == 2)
                checked[j] = true;
        }
    }
    return checked;
}

QList<bool> PairwiseCopyRule::checksCopyByCopy(const QStringList &paths)
{
    // Shorter paths are the likelier cause: they are tried first.
    QList<qsizetype> order(paths.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    // The order affects only how soon any_of() finds a pair, not the answer.
    std::stable_sort(order.begin(), order.end(), [&paths](qsizetype a, qsizetype b) { return paths[a].size() < paths[b].size(); });
    QList<bool> checked;
    for (qsizetype index = 0; index < paths.size(); ++index)
        checked << std::any_of(
            order.cbegin(), order.cend(), [&](qsizetype other) { return other != index && pairChecks(paths, index, other); });
    return checked;
}

QList<bool> PairwiseCopyRule::keepingOne(QList<bool> checks)
{
    // If every copy is checked, the first is released so that one remains. An empty list is
    // returned as it is.
    if (!checks.isEmpty() && !checks.contains(false))
        checks.first() = false;
    return checks;
}

QStringList PairwiseCopyRule::largeGroup(int count)
{
    // Short paths that the numbered ones below all derive from; the three
    // photo names differ only in their extension.
    QStringList paths = {
        QStringLiteral("/home/ann/Backup/photo.jpg"),
        QStringLiteral("/home/ann/Pictures/p.jpg"),
        QStringLiteral("/home/ann/Pictures/p.png"),
        QStringLiteral("/home/ann/Pictures/p.jpeg"),
        QStringLiteral("/home/ann/.cache/photo"),
        QStringLiteral("/home/ann/Фото/снимок.jpg"),
        QStringLiteral("/home/ann/📷/photo.heic"),
    };
    const QStringList shapes = {
        QStringLiteral("/home/ann/Backup/%1/photo.jpg"),
        QStringLiteral("/home/ann/Pictures/p copy %1.jpg"),
        QStringLiteral("/home/ann/.cache/thumbs.v%1/photo"),
        QStringLiteral("/home/ann/Фото/%1/снимок.jpg"),
        QStringLiteral("/home/ann/📷 %1/photo.heic"),
    };
    // The number goes up after each round of five shapes: n = 0 to 4 fill in 1, and n = 5 gives
    // "/home/ann/Backup/2/photo.jpg".
    for (int n = 0; paths.size() < count; ++n)
        paths << shapes.at(n % shapes.size()).arg(n / shapes.size() + 1);
    // Matters when `count` is below the seven fixed paths: a count of 3 keeps the first three.
    paths.resize(count);
    std::shuffle(paths.begin(), paths.end(), QRandomGenerator(8000));
    return paths;
}

QList<QStringList> PairwiseCopyRule::randomGroups(int count, quint32 seed)
{
    // Many parts contain one another, such as "a" in "ab" and "aba", so random paths often meet
    // the containment rules. Others place dots where the extension rule has to decide.
    const QStringList parts = {"a", "b", "ab", "ba", "aba", "a b", "1", "12", "21", "é", "éa", "📷", "📷1", ".x", "a.b", "x.", "..", "A"};
    const QStringList extensions = {"", "", ".jpg", ".png", ".b", ".", ".tar.gz"};
    const QStringList odd = {"", "/", "//", "a//b/", "/a/", "."};
    QRandomGenerator random(seed);
    QList<QStringList> groups;
    for (int g = 0; g < count; ++g) {
        QStringList group;
        // The upper bound is excluded, so a group has 2 to 14 paths, and the depth below is 1 to
        // 4.
        const int size = random.bounded(2, 15);
        for (int p = 0; p < size; ++p) {
            if (random.bounded(20) == 0) {
                group << odd.at(random.bounded(int(odd.size())));
                continue;
            }
            QString path = random.bounded(5) == 0 ? QString() : QStringLiteral("/");
            const int depth = random.bounded(1, 5);
            for (int d = 0; d < depth; ++d)
                path += (d ? QStringLiteral("/") : QString()) + parts.at(random.bounded(int(parts.size())));
            group << path + extensions.at(random.bounded(int(extensions.size())));
        }
        groups << group;
    }
    return groups;
}
