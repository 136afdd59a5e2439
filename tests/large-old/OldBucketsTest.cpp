/*
 * Checks how large files are grouped by size, how a group totals its records and tracks which are
 * checked, and how records are ordered. The records exist only in memory, so the paths need no
 * files on disk. A size goes through OldType::fileInfo to its bucket, while a display group or a
 * single bucket takes records directly through addFile. Comparing and sorting take no order
 * argument: they follow the source held by the shared SettingModel, so a SortChoice must be alive
 * around those calls.
 */
#include <gtest/gtest.h>
#include <memory>

#include "large-old/CustomFileInfo.h"
#include "large-old/OldSizeFileInfo.h"
#include "large-old/OldType.h"
#include "public/DataSource.h"
#include "public/SettingModel.h"

namespace {

CustomFileInfoPtr record(const QString &path, qint64 size, bool checked = false)
{
    CustomFileInfoPtr info = CustomFileInfo::create();
    info->setPath(path);
    info->setSize(size);
    info->setIsCheck(checked);
    return info;
}

// The sort choice a list makes current just before it sorts.
class SortChoice
{
public:
    // Installs the choice in the shared SettingModel, where compareWithSort and sortData pick it
    // up.
    SortChoice(qint64 type, qint64 asc)
        : m_source(std::make_shared<DataSource>(type, asc))
    {
        SettingModel::shareSettingModel().setSource(m_source);
    }
    // Clears the source instead of restoring an earlier one, so keep the lifetimes of two choices
    // from overlapping: the inner one's end would leave the outer without its order.
    ~SortChoice() { SettingModel::shareSettingModel().setSource(nullptr); }

private:
    std::shared_ptr<DataSource> m_source;
};

} // namespace

TEST(OldBuckets, SizeBucketsInOrderWithTheirBounds)
{
    const OldType age;
    ASSERT_EQ(age.data().size(), 5);
    // Largest first, so list position runs against index: at(0) holds index 4. Each upper bound
    // equals the lower bound of the next larger bucket, which leaves no gap between them.
    const struct
    {
        qint64 index;
        const char *name;
        qint64 lower;
        qint64 upper;
    } expected[] = {
        {4, "More than 1GB", 1000000000LL, 1000000000000LL},
        {3, "300MB - 1GB", 300000000LL, 1000000000LL},
        {2, "100MB - 300MB", 100000000LL, 300000000LL},
        {1, "10MB - 100MB", 10000000LL, 100000000LL},
        {0, "5MB - 10MB", 5000000LL, 10000000LL},
    };
    for (int i = 0; i < 5; ++i) {
        const OldSizeFileInfoPtr &bucket = age.data().at(i);
        EXPECT_EQ(bucket->index(), expected[i].index);
        EXPECT_EQ(bucket->name(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(bucket->mixSize(), expected[i].lower);
        EXPECT_EQ(bucket->maxSize(), expected[i].upper);
        EXPECT_TRUE(bucket->data().isEmpty());
    }
}

TEST(OldBuckets, EachSizeFindsItsBucket)
{
    const OldType age;
    // The sizes sit on both sides of each bound: the lower one is included, the upper one is not.
    // So 9999999 gives index 0 and 10000000 gives index 1, while sizes below 5000000 or from 1 TB
    // up give no bucket.
    const struct
    {
        qint64 size;
        qint64 index; // -1: no bucket
    } cases[] = {
        {0, -1},
        {4999999, -1},
        {5000000, 0},
        {9999999, 0},
        {10000000, 1},
        {99999999, 1},
        {100000000, 2},
        {299999999, 2},
        {300000000, 3},
        {999999999, 3},
        {1000000000, 4},
        {999999999999LL, 4},
        {1000000000000LL, -1}, // 1 TB
        {-5, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const OldSizeFileInfoPtr bucket = age.fileInfo(c.size);
        if (c.index < 0) {
            EXPECT_EQ(bucket, nullptr);
        } else {
            ASSERT_NE(bucket, nullptr);
            EXPECT_EQ(bucket->index(), c.index);
        }
    }
}

TEST(OldBuckets, InitDataGivesNewEmptyBuckets)
{
    OldType age;
    const OldSizeFileInfoPtr before = age.fileInfo(5000000);
    before->addFile(record("/a", 5000000));
    // The smallest bucket is last in the list, so this drops the very one that was just filled;
    // initData must bring the list back to five.
    age.mutableData().removeLast();
    age.initData();
    ASSERT_EQ(age.data().size(), 5);
    EXPECT_NE(age.fileInfo(5000000), before);
    EXPECT_TRUE(age.fileInfo(5000000)->data().isEmpty());
}

TEST(OldBuckets, DisplayGroupTotalsAndCheckStates)
{
    const OldTypePtr group = OldType::createGroup("All Files", "all-file-icon");
    EXPECT_TRUE(group->data().isEmpty());
    EXPECT_EQ(group->checkStatus(), 0);
    EXPECT_EQ(group->fileSize(), 0);
    EXPECT_EQ(group->fileCount(), 0);
    EXPECT_EQ(group->fileSizeWithCheck(), 0);
    EXPECT_EQ(group->fileCountWithCheck(), 0);

    group->addFile(record("/a", 6000000));
    group->addFile(record("/b", 7000000, true));
    group->addFile(record("/c", 8000000));
    EXPECT_EQ(group->fileSize(), 21000000);
    EXPECT_EQ(group->fileCount(), 3);
    EXPECT_EQ(group->fileSizeWithCheck(), 7000000);
    EXPECT_EQ(group->fileCountWithCheck(), 1);
    // The state is 0 when nothing is checked, also for an empty group, 1 when some records are and
    // 2 when all are. Here one of three is checked.
    EXPECT_EQ(group->checkStatus(), 1);
    group->setCheck(true);
    EXPECT_EQ(group->checkStatus(), 2);
    EXPECT_EQ(group->fileCountWithCheck(), 3);
    group->setCheck(false);
    EXPECT_EQ(group->checkStatus(), 0);

    // A size bucket has the same operations.
    OldSizeFileInfo bucket;
    bucket.addFile(record("/d", 5000000, true));
    EXPECT_EQ(bucket.checkStatus(), 2);
    EXPECT_EQ(bucket.fileSizeWithCheck(), 5000000);
}

TEST(OldBuckets, ComparatorsFollowTheSortChoiceAtEveryCall)
{
    // The two paths sort the other way round as whole strings, /a before /x, so the name cases
    // pass only if the last component, apple against banana, decides.
    const CustomFileInfoPtr a = record("/x/zeta/apple.mov", 6000000);
    const CustomFileInfoPtr b = record("/a/banana.mov", 9000000, true);
    struct Case
    {
        const char *what;
        qint64 type;
        qint64 asc;
        // The expected sign of a against b: 1 puts a after b. With larger first, 6000000 against
        // 9000000 gives 1.
        int aToB;
    } cases[] = {
        {"size, larger first", DataSource::Size, 0, 1},
        {"size, smaller first", DataSource::Size, 1, -1},
        {"name (last component), A to Z", DataSource::Name, 0, -1},
        {"name, Z to A", DataSource::Name, 1, 1},
        {"selection, checked first", DataSource::Selection, 0, 1},
        {"selection, unchecked first", DataSource::Selection, 1, -1},
        {"date is not a key here", DataSource::Date, 0, 0},
        {"risky cookie is not a key here", DataSource::RiskyCookie, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SortChoice choice(c.type, c.asc);
        EXPECT_EQ(a->compareWithSort(*b), c.aToB);
        EXPECT_EQ(b->compareWithSort(*a), -c.aToB);
    }
    SortChoice bySelection(DataSource::Selection, 0);
    const CustomFileInfoPtr c = record("/c", 1, true);
    // Sizes 9000000 and 1 differ, yet the result is a tie: no second key steps in.
    EXPECT_EQ(b->compareWithSort(*c), 0); // both checked

    EXPECT_EQ(a->sortBySize(*b), 1);
    EXPECT_EQ(b->sortBySize(*a), -1);
    EXPECT_EQ(a->sortBySize(*a), 0);
}

TEST(OldBuckets, SortDataOrdersByTheChoice)
{
    OldSizeFileInfo bucket;
    // Added in name order, while the sizes run smallest, largest, middle, so both sorts below have
    // to move records.
    bucket.addFile(record("/f/a-small", 6000000));
    bucket.addFile(record("/f/b-large", 9000000));
    bucket.addFile(record("/f/c-middle", 7000000));
    {
        SortChoice largestFirst(DataSource::Size, 0);
        bucket.sortData();
        EXPECT_EQ(bucket.data().first()->path(), "/f/b-large");
        EXPECT_EQ(bucket.data().last()->path(), "/f/a-small");
    }
    {
        SortChoice zToA(DataSource::Name, 1);
        bucket.sortData();
        // b before a with Z to A.
        EXPECT_EQ(bucket.data().at(0)->path(), "/f/c-middle");
        EXPECT_EQ(bucket.data().at(1)->path(), "/f/b-large");
        EXPECT_EQ(bucket.data().at(2)->path(), "/f/a-small");
    }
}
