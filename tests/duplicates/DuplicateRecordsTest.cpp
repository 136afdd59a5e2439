/*
 * Checks the records behind the duplicate list without running a scan: groups of copies, the rules
 * that check copies for removal, the order of groups, and the comparison of folder records. Groups
 * are built by hand, often with paths that do not exist, and a selection rule is then applied and
 * the check marks read back. Dates come from a reader function that the tests replace, and the
 * sort choice from the shared setting model. Both are shared state, so a test that depends on one
 * sets it first.
 */
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>

#include "DuplicateTestTree.h"
#include "duplicates/DirObj.h"
#include "duplicates/FileArray.h"
#include "public/SettingModel.h"

namespace {

class DuplicateRecordsTest : public DuplicateTestTree
{
protected:
    static QList<bool> checks(const FileArrayPtr &group)
    {
        QList<bool> marks;
        for (const DupFileInfoPtr &copy : group->array())
            marks << copy->isCheck();
        return marks;
    }
    static void check(const FileArrayPtr &group, const QList<bool> &marks)
    {
        for (qsizetype i = 0; i < marks.size(); ++i)
            group->objectAtIndex(i)->setIsCheck(marks.at(i));
    }
    // Birth times by file name, in seconds; files not listed have none.
    static void birthTimes(const QHash<QString, qint64> &seconds)
    {
        // The table is captured by value because the reader is kept by FileArray and outlives this
        // call. A null date stands for a birth time that is not known.
        FileArray::setBirthTimeReader([seconds](const QString &path) {
            const QString name = path.section(QLatin1Char('/'), -1);
            return seconds.contains(name) ? QDateTime::fromSecsSinceEpoch(seconds.value(name)) : QDateTime();
        });
    }
};

} // namespace

TEST_F(DuplicateRecordsTest, GroupCountsChecksAndSpaceFreed)
{
    // A group without copies answers 0 to everything instead of failing on a missing first
    // element.
    const FileArrayPtr empty = FileArray::create();
    EXPECT_EQ(empty->checkStatus(), 0);
    EXPECT_EQ(empty->noCheckSize(), 0);
    EXPECT_EQ(empty->kind(), 0);
    EXPECT_EQ(empty->selectType(), 0);

    const FileArrayPtr one = group({"a"}, 500);
    // A single copy frees nothing, since one copy has to stay.
    EXPECT_EQ(one->noCheckSize(), 0);
    one->objectAtIndex(0)->setIsCheck(true);
    EXPECT_EQ(one->checkStatus(), 2);

    const FileArrayPtr three = FileArray::create();
    for (qint64 size : {100, 200, 300})
        three->addObject(DupFileInfo::create(path(QString::number(size)), size));
    // 100 + 200: the 300-byte copy counts as the one that stays.
    EXPECT_EQ(three->noCheckSize(), 300); // every copy but the last
    EXPECT_EQ(three->objectAtIndex(1)->array(), three);
    EXPECT_EQ(three->checkStatus(), 0);
    // The status is 0 with no copy checked, 1 with some and 2 with all of them. A group of one
    // goes straight from 0 to 2.
    check(three, {false, true, false});
    EXPECT_EQ(three->checkCount(), 1);
    EXPECT_EQ(three->checkStatus(), 1);
    check(three, {true, true, true});
    EXPECT_EQ(three->checkStatus(), 2);

    const DupFileInfoPtr middle = three->objectAtIndex(1);
    EXPECT_EQ(three->indexOfObject(middle), 1);
    three->removeObject(middle);
    // A removed copy is reported as -1, so callers must test the index before using it.
    EXPECT_EQ(three->indexOfObject(middle), -1);
    three->removeObjectsInArray({three->objectAtIndex(0)});
    EXPECT_EQ(three->count(), 1);
}

TEST_F(DuplicateRecordsTest, CopiesDoNotKeepTheirGroupAlive)
{
    DupFileInfoPtr copy;
    {
        // The inner scope holds the only strong reference to the group. A strong link back from
        // the copy would form a cycle and neither would ever be freed; with a weak one `array()`
        // turns null, which callers have to expect.
        const FileArrayPtr pair = group({"a", "b"});
        copy = pair->objectAtIndex(0);
        ASSERT_EQ(copy->array(), pair);
        EXPECT_EQ(copy->previewItemTitle(), path("a"));
        EXPECT_EQ(copy->previewItemURL().toLocalFile(), path("a"));
    }
    EXPECT_EQ(copy->array(), nullptr);
}

TEST_F(DuplicateRecordsTest, PathVerdictsOfTheSmartRule)
{
    struct Case
    {
        const char *path1;
        const char *path2;
        int verdict;
    };
    // The verdict names the path to check for removal: 1 the first, 2 the second, 0 neither.
    // Swapping a pair swaps 1 and 2, as the first four rows show.
    const Case cases[] = {
        {"/x/photo copy.jpg", "/x/photo.jpg", 1},
        {"/x/photo.jpg", "/x/photo copy.jpg", 2},
        {"/Users/u/Pictures/a.jpg", "/Users/u/Pictures/Old/a.jpg", 2},
        {"/Users/u/Pictures/Old/a.jpg", "/Users/u/Pictures/a.jpg", 1},
        {"/A/photo.jpg", "/B/photo.jpg", 0},
        {"/x/a.jpg", "/x/a.png", 1},
        {"/x/.profile", "/y/other", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileArray::comparePath(c.path1, c.path2), c.verdict) << c.path1 << " / " << c.path2;

    EXPECT_TRUE(FileArray::arrayContain({}, {}));
    EXPECT_FALSE(FileArray::arrayContain({"a"}, {}));
    // Part of a name is enough: "12" is found within "Trip 2012". A first list with an entry that
    // the second lacks, such as "Old", is not contained.
    EXPECT_TRUE(FileArray::arrayContain({"/", "12"}, {"/", "Trip 2012"}));
    EXPECT_FALSE(FileArray::arrayContain({"Old", "a"}, {"a"}));
}

TEST_F(DuplicateRecordsTest, SmartRuleChecksTheDerivedCopiesAndKeepsOne)
{
    struct Case
    {
        QStringList paths;
        QList<bool> checked;
    };
    const QList<Case> cases = {
        {{"/x/photo.jpg", "/x/photo copy.jpg"}, {false, true}},
        {{"/Users/u/Pictures/a.jpg", "/Users/u/Pictures/Old/a.jpg"}, {false, true}},
        {{"/x/a.jpg", "/x/a.png"}, {true, false}},
        {{"/A/photo.jpg", "/B/photo.jpg"}, {false, false}},
        // Every pair checks one of the three: the first stays.
        {{"/Users/alice/Trip 2012/12.jpg", "/Users/alice/Trip 2012/2.jpg", "/Users/alice/Trip 2012/1.jpg"}, {false, true, true}},
    };
    // The paths need not exist, as the Smart rule goes by their text alone.
    for (const Case &c : cases) {
        const FileArrayPtr copies = group(c.paths);
        copies->setSelectWithType(FileArray::Smart);
        EXPECT_EQ(checks(copies), c.checked) << c.paths.join(", ").toStdString();
        EXPECT_EQ(copies->selectType(), FileArray::Smart);
    }
}

TEST_F(DuplicateRecordsTest, NoneAfterSmartUnchecksEverything)
{
    const FileArrayPtr copies = group({"/x/photo.jpg", "/x/photo copy.jpg"});
    copies->setSelectWithType(FileArray::Smart);
    ASSERT_EQ(copies->checkCount(), 1);
    copies->setSelectWithType(FileArray::None);
    EXPECT_EQ(copies->checkCount(), 0);
    EXPECT_EQ(copies->selectType(), 0);

    check(copies, {true, true});
    // A number that is no known rule still clears the marks and is stored as the type. Both copies
    // are checked beforehand so that the clearing shows.
    copies->setSelectWithType(42);
    EXPECT_EQ(copies->checkCount(), 0);
    EXPECT_EQ(copies->selectType(), 42);
}

TEST_F(DuplicateRecordsTest, OldestAndNewestByBirthTime)
{
    struct Case
    {
        QList<qint64> births; // one per copy; -1: cannot be read
        // Oldest checks only the copies with the latest date, and Newest only those with the
        // earliest. For 300, 100, 200 that is the first copy and then the second; the one in
        // between is never checked. When all dates are equal there is nothing to tell the copies
        // apart, so none is checked.
        QList<bool> oldest;
        QList<bool> newest;
    };
    const QList<Case> cases = {
        {{100, 200, 200}, {false, true, true}, {true, false, false}},
        {{300, 100, 200}, {true, false, false}, {false, true, false}},
        {{100, 100, 100}, {false, false, false}, {false, false, false}},
        {{100}, {false}, {false}},
        // A copy whose date cannot be read is neither judged nor checked.
        {{100, -1, 200}, {false, false, true}, {true, false, false}},
    };
    for (const Case &c : cases) {
        QHash<QString, qint64> seconds;
        QStringList names;
        for (qsizetype i = 0; i < c.births.size(); ++i) {
            const QString name = QStringLiteral("copy%1").arg(i);
            write(name, "same");
            names << name;
            // The file is deleted when its date should be unreadable, because otherwise its
            // modification time would stand in for the missing birth time.
            if (c.births.at(i) >= 0)
                seconds.insert(name, c.births.at(i));
            else
                QFile::remove(path(name));
        }
        birthTimes(seconds);
        const FileArrayPtr copies = group(names);
        copies->setSelectWithType(FileArray::Oldest);
        EXPECT_EQ(checks(copies), c.oldest);
        // The second rule is applied to the same group on purpose: marks left by the first must
        // not survive.
        copies->setSelectWithType(FileArray::Newest);
        EXPECT_EQ(checks(copies), c.newest);
        EXPECT_EQ(copies->selectType(), FileArray::Newest);
    }
}

TEST_F(DuplicateRecordsTest, WithoutBirthTimesTheModificationTimeDecides)
{
    // An empty table leaves every copy without a birth time, which forces the fallback.
    birthTimes({});
    write("old", "same");
    write("new", "same");
    const QDateTime now = QDateTime::currentDateTime();
    // One file is an hour old and the other a minute. Setting a file time needs an open file, and
    // nothing is written to it, so the contents stay the same.
    for (const auto &[name, age] : {std::pair{"old", 3600}, std::pair{"new", 60}}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
    }
    const FileArrayPtr copies = group({"new", "old"});
    copies->setSelectWithType(FileArray::Oldest);
    EXPECT_EQ(checks(copies), (QList<bool>{true, false}));
    copies->setSelectWithType(FileArray::Newest);
    EXPECT_EQ(checks(copies), (QList<bool>{false, true}));
}

TEST_F(DuplicateRecordsTest, GroupOrderFollowsTheSortChoice)
{
    // Each copy gets a folder of its own, /d0, /d1 and so on, so that all share one name; the
    // first `checked` of them are marked.
    const auto sized = [](const QString &name, qint64 size, int copies, int checked) {
        const FileArrayPtr made = FileArray::create();
        for (int i = 0; i < copies; ++i) {
            const DupFileInfoPtr copy = DupFileInfo::create(QStringLiteral("/d%1/%2").arg(i).arg(name), size);
            copy->setIsCheck(i < checked);
            made->addObject(copy);
        }
        return made;
    };
    // Three 10 MB copies free 20 MB, two 15 MB copies free 15 MB.
    const FileArrayPtr three = sized("b.jpg", 10000000, 3, 0);
    const FileArrayPtr two = sized("a.jpg", 15000000, 2, 1);
    const FileArrayPtr twin = sized("b.jpg", 10000000, 3, 0);

    struct Case
    {
        qint64 type;
        qint64 asc;
        int threeAgainstTwo;
    };
    // Size weighs 20 MB against 15 MB, Name "b.jpg" against "a.jpg", and Selection no checked copy
    // against one. The second number turns the order round, and Date finds these two groups equal.
    const Case cases[] = {
        {DataSource::Size, 0, -1},
        {DataSource::Size, 1, 1},
        {DataSource::Name, 0, 1},
        {DataSource::Name, 1, -1},
        {DataSource::Selection, 0, 1},
        {DataSource::Selection, 1, -1},
        {DataSource::Date, 0, 0},
    };
    for (const Case &c : cases) {
        const auto source = std::make_shared<DataSource>(c.type, c.asc);
        // The comparison takes no sort argument and reads the choice from the shared model, so it
        // has to be set before each case.
        SettingModel::shareSettingModel().setSource(source);
        EXPECT_EQ(three->compareWithSort(*two), c.threeAgainstTwo) << c.type << "/" << c.asc;
        // Swapping the sides must flip the sign, and equal groups must give 0, or sorting by this
        // comparison would have no consistent order.
        EXPECT_EQ(two->compareWithSort(*three), -c.threeAgainstTwo) << c.type << "/" << c.asc;
        EXPECT_EQ(three->compareWithSort(*twin), 0);
    }
}

TEST_F(DuplicateRecordsTest, FolderRecordsCompareByContentsOnly)
{
    const auto record = [](const QStringList &identities, qint64 each) {
        auto made = std::make_unique<DirObj>();
        for (const QString &identity : identities)
            made->addFile(each, identity);
        return made;
    };
    // `b` holds the contents of `a` in another order. `d` has two files of 40001 bytes, 80002
    // against 80000 in total, while `e` reaches the same 80000 with a single file, so the total
    // alone cannot decide.
    auto a = record({"g1\n", "g2\n"}, 40000);
    auto b = record({"g2\n", "g1\n"}, 40000);
    auto c = record({"g1\n", "g3\n"}, 40000);
    auto d = record({"g1\n", "g2\n"}, 40001);
    auto e = record({"g1\n"}, 80000);
    // The comparison comes before the fingerprints are read, since asking for `md5()` does not
    // work one out: that of `d` is still null at the end.
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->md5(), b->md5());
    EXPECT_EQ(a->files(), b->files()); // sorted in place
    EXPECT_FALSE(a->isEqual(*c));
    EXPECT_FALSE(a->isEqual(*d));
    EXPECT_TRUE(d->md5().isNull()); // sizes differ: no fingerprint needed
    EXPECT_FALSE(e->isEqual(*a));
    EXPECT_EQ(a->imageFiles().size(), 0);
}
