#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>

#include "public/DerivedCopyRule.h"
#include "support/PairwiseCopyRule.h"

// The Smart rule found over component ids gives the checks of the rule that
// judges every pair, on groups of every shape a disk or a person makes:
// deep folders, paths near the length limit, siblings, numbered copies,
// mixed names and components made to lie inside one another.
namespace {

QString shapesName(QRandomGenerator &random, const QStringList &letters, int shortest, int longest)
{
    QString name;
    for (int n = random.bounded(shortest, longest + 1); n > 0; --n)
        name += letters.at(random.bounded(int(letters.size())));
    return name;
}

// Copies under a common start, `levels` folders deep (give or take a few),
// each folder named from `letters`.
QStringList shapesDeep(QRandomGenerator &random, int copies, int levels, const QStringList &letters, int shortest, int longest)
{
    QStringList paths;
    for (int i = 0; i < copies; ++i) {
        QString path = QStringLiteral("/home/ann");
        for (int d = levels - random.bounded(3); d > 0; --d)
            path += QLatin1Char('/') + shapesName(random, letters, shortest, longest);
        paths << path + QStringLiteral("/IMG_0001.jpg");
    }
    return paths;
}

// Paths of about `length` letters that share most of their folders, as a
// tree of deep folders does.
QStringList shapesLong(QRandomGenerator &random, int copies, int length)
{
    const QStringList vocabulary = {"Archive", "2019", "Archive 2019", "chive", "Backup", "old", "Old", "backup.old", "Фото", "📷", "a"};
    QString trunk = QStringLiteral("/home/ann");
    while (trunk.size() < length / 2)
        trunk += QLatin1Char('/') + vocabulary.at(random.bounded(int(vocabulary.size())));
    QStringList paths;
    for (int i = 0; i < copies; ++i) {
        QString path = trunk.left(trunk.indexOf(QLatin1Char('/'), random.bounded(qsizetype(10), trunk.size() / 2)));
        while (path.size() < length - 20)
            path += QLatin1Char('/') + vocabulary.at(random.bounded(int(vocabulary.size())));
        paths << path + (random.bounded(2) ? QStringLiteral("/photo.jpg") : QStringLiteral("/photo copy.jpg"));
    }
    return paths;
}

QStringList shapesSiblings(int copies)
{
    QStringList paths;
    for (int i = 0; i < copies; ++i)
        paths << QStringLiteral("/home/ann/project/node_modules/pkg-%1/LICENSE").arg(i);
    return paths;
}

QStringList shapesNumbered(int copies)
{
    QStringList paths{QStringLiteral("/home/ann/Pictures/IMG_0001.jpg")};
    for (int i = 1; i < copies; ++i)
        paths << (i % 2 ? QStringLiteral("/home/ann/Pictures/IMG_0001 copy %1.jpg")
                        : QStringLiteral("/home/ann/Pictures/IMG_0001 (%1).jpg"))
                     .arg(i);
    return paths;
}

// Components chosen to lie inside one another, across slashes too: runs of
// one letter, relative twins of absolute paths, paths ending or starting in
// the middle of another's components, empty and doubled slashes.
QStringList shapesAdversarial(QRandomGenerator &random, int copies)
{
    const QStringList parts = {"a", "aa", "aaa", "ab", "b", "ba", "a.a", "", "x", "xa", "ax", "a a", "é", "aé"};
    QStringList paths;
    for (int i = 0; i < copies; ++i) {
        QString path = random.bounded(4) == 0 ? QString() : QStringLiteral("/");
        for (int d = random.bounded(1, 7); d > 0; --d)
            path += parts.at(random.bounded(int(parts.size()))) + (d > 1 || random.bounded(8) == 0 ? QStringLiteral("/") : QString());
        if (random.bounded(3) == 0)
            path += QStringLiteral(".jpg");
        paths << path;
    }
    // A path and the same path cut at either end, with and without its root.
    const QString whole = paths.first();
    paths << whole.mid(1) << whole.left(whole.size() - 1) << whole.mid(1, whole.size() - 2);
    std::shuffle(paths.begin(), paths.end(), random);
    return paths;
}

std::string shapesShown(const QStringList &paths)
{
    std::string text;
    for (const QString &path : paths)
        text += " | " + path.left(120).toStdString();
    return text;
}

} // namespace

TEST(DerivedCopyShapes, EveryShapeGetsTheChecksOfEveryPairJudged)
{
    const QStringList twoLetters = {"a", "b"};
    const QStringList words = {"ab", "Backup", "b", "2019", "ba", "photo", "a"};
    for (quint32 seed = 1; seed <= 12; ++seed) {
        QRandomGenerator random(seed);
        const QList<QPair<const char *, QStringList>> table = {
            {"deep, names over three letters", shapesDeep(random, 60, 30, twoLetters, 3, 6)},
            {"deep, names of words", shapesDeep(random, 60, 30, words, 1, 2)},
            {"deep, one letter", shapesDeep(random, 40, 12, {"a"}, 1, 5)},
            {"long", shapesLong(random, 24, 3900)},
            {"siblings", shapesSiblings(40)},
            {"numbered", shapesNumbered(40)},
            {"mixed", PairwiseCopyRule::randomGroups(1, seed).first() + PairwiseCopyRule::largeGroup(30)},
            {"adversarial", shapesAdversarial(random, 40)},
        };
        for (const auto &[shape, paths] : table) {
            SCOPED_TRACE(testing::Message() << shape << ", seed " << seed);
            ASSERT_EQ(DerivedCopyRule::derivedCopies(paths), PairwiseCopyRule::checks(paths)) << shapesShown(paths);
        }
    }
}

// Whole paths inside other paths across slashes, which only component ids
// that keep the empty parts between doubled or trailing slashes can tell.
TEST(DerivedCopyShapes, PathsInsidePathsAcrossSlashesGetTheChecksOfEveryPairJudged)
{
    const QList<QStringList> table = {
        {"/a/ab/c/d", "b/c/d", "/x/y"},
        {"b/c/d", "/a/ab/c/d", "/x/y"},
        {"/a/b", "a/b", "/q/a/b"},
        {"a/b", "/a/b", "x/a/b"},
        {"/a//b", "a/", "/b", "//b"},
        {"/a/b/", "b/", "/a/b", "a/b/c"},
        {"/", "/a", "a", ""},
        {"/p/xa/b", "a/bc", "/p/xa/bc/d"},
        {"/p/xa/bc", "xa/b", "/z/xa/bcd"},
        {"/a/a/a/a/z", "/a/a/z", "a/a/a/z", "/a/z", "/a/a/a/a/a/y"},
        {"/m/ab/cd/ef", "/m/b/cd/e", "b/cd/e", "/n/b/cd/efg"},
    };
    for (const QStringList &paths : table) {
        QStringList order = paths;
        // Every rotation: which copy comes first decides between equals.
        for (qsizetype turn = 0; turn < order.size(); ++turn) {
            std::rotate(order.begin(), order.begin() + 1, order.end());
            ASSERT_EQ(DerivedCopyRule::derivedCopies(order), PairwiseCopyRule::checks(order)) << shapesShown(order);
        }
    }
}

// Random deep groups of a few short names over one to three letters, where
// nearly every component and path lies inside others.
TEST(DerivedCopyShapes, RandomDeepGroupsOfShortNamesGetTheChecksOfEveryPairJudged)
{
    for (quint32 seed = 100; seed < 400; ++seed) {
        QRandomGenerator random(seed);
        QStringList paths;
        for (int i = random.bounded(2, 20); i > 0; --i) {
            QString path = random.bounded(3) ? QStringLiteral("/") : QString();
            for (int d = random.bounded(1, 9); d > 0; --d)
                path += shapesName(random, {"a", "b", "/"}, 1, 3) + QLatin1Char('/');
            path.chop(random.bounded(2));
            paths << path + (random.bounded(2) ? QStringLiteral(".jpg") : QString());
        }
        ASSERT_EQ(DerivedCopyRule::derivedCopies(paths), PairwiseCopyRule::checks(paths)) << shapesShown(paths);
    }
}

TEST(DerivedCopyShapes, AStopGivesUpWithAnEmptyAnswer)
{
    QRandomGenerator random(5);
    const QStringList paths = shapesDeep(random, 200, 30, {"a", "b"}, 3, 6);
    std::atomic_bool stop{true};
    EXPECT_TRUE(DerivedCopyRule::derivedCopies(paths, nullptr, &stop).isEmpty());
    stop = false;
    EXPECT_EQ(DerivedCopyRule::derivedCopies(paths, nullptr, &stop).size(), paths.size());
}
