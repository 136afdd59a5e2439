#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "duplicates/FileArray.h"
#include "public/DerivedCopyRule.h"
#include "support/PairwiseCopyRule.h"

// The Smart select-by gives, on any group, the checks of the rule that
// judges every pair of copies; a group of thousands answers at once.
namespace {

FileArrayPtr groupOf(const QStringList &paths)
{
    const FileArrayPtr group = FileArray::create();
    for (const QString &path : paths)
        group->addObject(DupFileInfo::create(path, 1000));
    return group;
}

QList<bool> smartChecks(const QStringList &paths)
{
    const FileArrayPtr group = groupOf(paths);
    // Marks left from before are no part of the answer.
    for (const DupFileInfoPtr &copy : group->array())
        copy->setIsCheck(true);
    group->setSelectWithType(FileArray::Smart);
    QList<bool> checks;
    for (const DupFileInfoPtr &copy : group->array())
        checks << copy->isCheck();
    return checks;
}

// `count` copies of a photo in folders one to `depth` deep under a backup
// folder, each folder named with one to `longest` letters a and b: nearly
// every folder name lies inside many others.
QStringList twoLetterFolders(int count, int longest, int depth, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QString path = QStringLiteral("/home/ann/Backup");
        for (int d = random.bounded(depth) + 1; d > 0; --d) {
            path += QLatin1Char('/');
            for (int letter = random.bounded(longest) + 1; letter > 0; --letter)
                path += QLatin1Char(random.bounded(2) ? 'a' : 'b');
        }
        paths << path + QStringLiteral("/photo.jpg");
    }
    return paths;
}

std::string shown(const QStringList &paths)
{
    return paths.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

TEST(DuplicateSmartRule, SmallGroupsGetTheChecksOfEveryPairJudged)
{
    const QList<QStringList> table = {
        {"/x/photo.jpg", "/x/photo copy.jpg"},
        {"/x/a.jpg", "/x/a.png", "/x/a.gif"},
        {"/x/a.png", "/x/a.jpg", "/y/a.jpg", "/x/y/a.jpg"},
        {"/A/photo.jpg", "/B/photo.jpg", "/C/photo.jpg"},
        {"/Users/alice/Trip 2012/12.jpg", "/Users/alice/Trip 2012/2.jpg", "/Users/alice/Trip 2012/1.jpg"},
        {"/h/Backup/1/p.jpg", "/h/Backup/12/p.jpg", "/h/Backup/2/p.jpg", "/h/Backup/21/p.jpg"},
        {"/x/.profile", "/x/.profile.bak", "/y/.profile"},
        {"/x.y/z", "/x.y/z.w", "/x/y.z"},
        {"/a/b/c", "/a/bc", "/ab/c", "/c/b/a"},
        {"/a/b", "a/b", "b", "/"},
        {"", "/x/a.jpg", "/"},
        {"/x//a.jpg", "/x/a.jpg", "//x/a.jpg/"},
        {"/x/Photo.jpg", "/x/photo.jpg", "/X/photo copy.jpg"},
        {"/h/Фото/снимок.jpg", "/h/Фото/снимок (1).jpg", "/h/📷/a.heic", "/h/📷 1/a.heic"},
        {"/h/é/a.jpg", "/h/é/a.jpg", "/h/é/a.jpg"},
        {"/p/a.tar.gz", "/p/a.tar.bz2", "/p/a"},
    };
    for (const QStringList &paths : table)
        EXPECT_EQ(smartChecks(paths), PairwiseCopyRule::keepingOne(PairwiseCopyRule::checks(paths))) << shown(paths);
}

// Random groups of short names that often lie inside one another, in every
// order: the checks and each pair's verdict are the reference's.
TEST(DuplicateSmartRule, RandomGroupsGetTheChecksOfEveryPairJudged)
{
    for (const QStringList &paths : PairwiseCopyRule::randomGroups(1500, 2012)) {
        ASSERT_EQ(smartChecks(paths), PairwiseCopyRule::keepingOne(PairwiseCopyRule::checks(paths))) << shown(paths);
        for (const QString &first : paths) {
            for (const QString &second : paths)
                ASSERT_EQ(FileArray::comparePath(first, second), PairwiseCopyRule::comparePath(first, second)) << shown({first, second});
        }
    }
}

// Thousands of copies answer within seconds, not the minutes of judging
// every pair afresh, with the same checks.
TEST(DuplicateSmartRule, EightThousandCopiesGetTheSameChecksAtOnce)
{
    const QStringList paths = PairwiseCopyRule::largeGroup(8000);
    QElapsedTimer timer;
    timer.start();
    const QList<bool> checks = smartChecks(paths);
    EXPECT_LT(timer.elapsed(), 5000);
    const QList<bool> expected = PairwiseCopyRule::checksCopyByCopy(paths);
    ASSERT_EQ(checks.size(), expected.size());
    for (qsizetype i = 0; i < paths.size(); ++i)
        EXPECT_EQ(checks.at(i), expected.at(i)) << paths.at(i).toStdString();
    // Only the short paths stay, and of the names that differ only in their
    // extension the last one.
    EXPECT_EQ(checks.count(false), 5);
}

// Ten thousand copies in folders named over two letters, where every copy
// offers nearly every letter and pair to every other: the checks are the
// rule's, and the look-ups made stay a few per copy besides the texts found
// inside each name, however many copies (judging pairs makes fifty million).
TEST(DuplicateSmartRule, TwoLetterFoldersGetThePairwiseChecksInLookUpsLinearInTheCopies)
{
    struct Shape
    {
        int longest;
        int depth;
    };
    const QList<Shape> shapes{{1, 8}, {3, 3}, {4, 4}, {6, 6}, {12, 4}};
    constexpr int kCopies = 10000;
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(testing::Message() << "names of up to " << shape.longest << " letters, " << shape.depth << " deep");
        const QStringList paths = twoLetterFolders(kCopies, shape.longest, shape.depth, 91);
        qint64 steps = 0;
        const QList<bool> checks = DerivedCopyRule::derivedCopies(paths, &steps);
        // A few per copy, and the texts found inside each name.
        EXPECT_LE(steps, qint64(4 + shape.longest * shape.longest) * kCopies);
        const QList<bool> expected = PairwiseCopyRule::checksCopyByCopy(paths);
        ASSERT_EQ(checks.size(), expected.size());
        for (qsizetype i = 0; i < paths.size(); ++i)
            ASSERT_EQ(checks.at(i), expected.at(i)) << paths.at(i).toStdString();
        EXPECT_EQ(smartChecks(paths), PairwiseCopyRule::keepingOne(expected));
    }
}

// Smaller groups of the same kind, every pair judged by the reference.
TEST(DuplicateSmartRule, TwoLetterGroupsGetTheChecksOfEveryPairJudged)
{
    for (quint32 seed = 0; seed < 40; ++seed) {
        const QStringList paths = twoLetterFolders(200, int(seed % 5) + 1, int(seed % 4) + 1, seed);
        ASSERT_EQ(DerivedCopyRule::derivedCopies(paths), PairwiseCopyRule::checks(paths)) << shown(paths);
    }
}
