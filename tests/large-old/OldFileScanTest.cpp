/*
 * Checks how a scan turns found files into a tree of five age buckets, each holding size buckets
 * of records, and how that tree is shown, marked and stopped. Most tests install a fake query
 * through the factory, so sizes and dates are exact and no disk is needed; others use the real
 * query or make it fail, which sends the engine to its folder walk. scan() asks for a scan, runs
 * it on a worker and returns when the tree can be read. The engine is shared, and a stop holds
 * until the next askScan(), so the order of asking, stopping and running matters.
 */
#include <QDeadlineTimer>
#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "platform/MetadataQuery.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

using namespace LargeOldFixture;

namespace {

// A query that answers a given list, or cannot start.
class FakeQuery : public MetadataQuery
{
public:
    // With canStart false, start() fails and the engine has to walk the folders instead.
    explicit FakeQuery(const QList<Item> &answer, bool canStart = true)
        : m_answer(answer)
        , m_canStart(canStart)
    { }
    bool start() override
    {
        if (!m_canStart)
            return false;
        // Runs before the answer is delivered, so a stop made in it reaches the engine while it is
        // still gathering.
        if (onStart)
            onStart();
        finishGathering(m_answer);
        return true;
    }
    std::function<void()> onStart;

private:
    QList<Item> m_answer;
    bool m_canStart;
};

class OldFileScanTest : public ::testing::Test
{
protected:
    // Some factories capture the fixture, so they must be dropped before it is destroyed.
    void TearDown() override { MetadataQuery::setFactory(nullptr); }

    OldFileScan *engine() { return OldFileScan::shareOldFileScan(); }

    // The factory keeps its own copy of the list and answers each later scan with it until another
    // factory is set.
    void answer(const QList<MetadataQuery::Item> &items)
    {
        MetadataQuery::setFactory([items] { return std::make_shared<FakeQuery>(items); });
    }
    void refuseToStart()
    {
        MetadataQuery::setFactory([] { return std::make_shared<FakeQuery>(QList<MetadataQuery::Item>(), false); });
    }
    void scan(const QStringList &folders)
    {
        // Asking comes first because it forgets an earlier stop; a test of a stop made before the
        // worker starts therefore cannot use this helper.
        engine()->askScan();
        runOnWorker([&] { engine()->scanOldFile_New(folders); });
        EXPECT_TRUE(engine()->done());
        EXPECT_FALSE(engine()->isScanning());
    }

    // Every listed path with its size, in tree order.
    QList<std::pair<QString, qint64>> listed()
    {
        QList<std::pair<QString, qint64>> out;
        for (const OldTypePtr &age : engine()->data()) {
            for (const OldSizeFileInfoPtr &bucket : age->data()) {
                for (const CustomFileInfoPtr &file : bucket->files())
                    out.append({file->path(), file->size()});
            }
        }
        return out;
    }
    // For tests where the order does not matter. A set hides order and repeats, so listed() is the
    // one to use where those count.
    QSet<QString> listedSet()
    {
        const QStringList paths = listedPaths();
        return QSet<QString>(paths.begin(), paths.end());
    }
    QStringList listedPaths()
    {
        QStringList out;
        for (const auto &entry : listed())
            out.append(entry.first);
        return out;
    }
    CustomFileInfoPtr record(const QString &full)
    {
        for (const OldTypePtr &age : engine()->data()) {
            for (const OldSizeFileInfoPtr &bucket : age->data()) {
                for (const CustomFileInfoPtr &file : bucket->files()) {
                    if (file->path() == full)
                        return file;
                }
            }
        }
        return nullptr;
    }
    // The age bucket position that holds the record.
    int agePosition(const QString &full)
    {
        // Positions run from 0, "2 years ago", to 4, "1 month ago"; -1 means the path is in no
        // bucket.
        const OldTypeList tree = engine()->data();
        for (int i = 0; i < tree.size(); ++i) {
            for (const OldSizeFileInfoPtr &bucket : tree.at(i)->data()) {
                for (const CustomFileInfoPtr &file : bucket->files()) {
                    if (file->path() == full)
                        return i;
                }
            }
        }
        return -1;
    }
    // After every scan: empty size buckets are gone, the rest larger first.
    void expectPrunedAndSorted()
    {
        const OldTypeList tree = engine()->data();
        // Five age buckets are expected even when they are empty. A failure here ends only this
        // helper, not the test that called it.
        ASSERT_EQ(tree.size(), 5);
        for (const OldTypePtr &age : tree) {
            for (const OldSizeFileInfoPtr &bucket : age->data()) {
                EXPECT_FALSE(bucket->files().isEmpty());
                // Starts at 1 to compare each record with the one before it; equal sizes may stand
                // in either order.
                for (qsizetype i = 1; i < bucket->files().size(); ++i)
                    EXPECT_GE(bucket->files().at(i - 1)->size(), bucket->files().at(i)->size());
            }
        }
    }
    // The age is in seconds before now, so a negative one gives a date in the future. Without a
    // last use the engine files the item by its change date.
    static MetadataQuery::Item item(const QString &p, qint64 size, qint64 age, const QDateTime &lastUsed = QDateTime())
    {
        return MetadataQuery::Item(p, size, QDateTime::currentDateTime().addSecs(-age), lastUsed);
    }
};

constexpr qint64 kDay = 86400;
// 365 days. The bucket borders are fractions and multiples of it: a quarter is 7,884,000, a half
// 15,768,000 and two years 63,072,000.
constexpr qint64 kYear = 31536000;

} // namespace

TEST_F(OldFileScanTest, AgeBucketsAndTheirBoundaries)
{
    engine()->initData();
    const OldTypeList tree = engine()->data();
    ASSERT_EQ(tree.size(), 5);
    const char *names[] = {"2 years ago", "1 year ago", "6 months ago", "3 months ago", "1 month ago"};
    // Seconds before now of each bucket's newer and older edge. One bucket's older edge is the
    // next older bucket's newer edge, so the ranges meet without a gap.
    const qint64 newer[] = {63072000, 31536000, 15768000, 7884000, 0};
    const qint64 older[] = {1009152000, 63072000, 31536000, 15768000, 7884000};
    // The newest bucket starts at the moment the tree was built. Taking the time from there, not
    // from the clock, lets the borders be tested to the second.
    const QDateTime now = tree.last()->frontDate();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(tree.at(i)->name(), names[i]);
        EXPECT_EQ(tree.at(i)->frontDate(), now.addSecs(-newer[i]));
        EXPECT_EQ(tree.at(i)->lastDate(), now.addSecs(-older[i]));
        EXPECT_EQ(tree.at(i)->data().size(), 5);
        // A bucket's own front date and one second older go to it.
        EXPECT_EQ(engine()->findOldType(now.addSecs(-newer[i])), tree.at(i));
        EXPECT_EQ(engine()->findOldType(now.addSecs(-newer[i] - 1)), tree.at(i));
    }
    EXPECT_EQ(tree.at(4)->icon(), "1month-icon");
    EXPECT_EQ(tree.at(0)->icon140(), "2year-icon(140)");
    EXPECT_EQ(tree.at(1)->icon(), "1year-cion");

    // The newer edge belongs to a bucket and the older edge does not: 7,884,000 s ago is position
    // 3, one second less is position 4, and exactly 1,009,152,000 s is already outside.
    const struct
    {
        const char *what;
        qint64 secondsAgo;
        int position; // -1: no bucket
    } cases[] = {
        {"now", 0, 4},
        {"one second in the future", -1, -1},
        {"exactly 7,884,000 s ago", 7884000, 3},
        {"one second newer than that", 7883999, 4},
        {"1,009,151,999 s ago", 1009151999, 0},
        {"1,009,152,000 s ago", 1009152000, -1},
        {"older still", 1009152001, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const OldTypePtr found = engine()->findOldType(now.addSecs(-c.secondsAgo));
        EXPECT_EQ(found, c.position < 0 ? nullptr : tree.at(c.position));
    }
    // An invalid date belongs to no bucket.
    EXPECT_EQ(engine()->findOldType(QDateTime()), nullptr);

    // Unlike initData(), this leaves the five age buckets without any size buckets.
    engine()->createEmptyData();
    ASSERT_EQ(engine()->data().size(), 5);
    for (const OldTypePtr &age : engine()->data())
        EXPECT_TRUE(age->data().isEmpty());
}

TEST_F(OldFileScanTest, QueryResultsAreFiledByDateAndSize)
{
    UserDefaults::standard().setValue("OldIgnoreList", QStringList{"/q/ignored.mov", "/q/folder"});
    UserDefaults::standard().setValue("oldExtensionKey", QStringList{"ISO"});
    // 63,158,400 s ago, one day past the border of the oldest bucket.
    const QDateTime twoYearsAgo = QDateTime::currentDateTime().addSecs(-2 * kYear - kDay);
    // Of eleven items five are kept. The others fall to the exact ignored path, the ignored
    // extension, 4,999,999 bytes being one too few, a date ahead of now, a date past the oldest
    // border, and a size above the largest bucket.
    answer({
        item("/q/ignored.mov", 6000000, kDay),
        item("/q/folder/inside.mov", 7000000, kDay), // only the exact path is ignored
        item("/q/disc.iso", 8000000, kDay), // upper-case list, lower-case file
        item("/q/used.mov", 9000000, kDay, twoYearsAgo), // last use wins over the change date
        item("/q/small.bin", 4999999, kDay),
        item("/q/future.bin", 6000000, -10),
        item("/q/ancient.bin", 6000000, 1009152000 + kDay),
        item("/q/tera.bin", 1000000000000LL, kDay),
        item("/q/edge.zip", 10000000, kYear / 4), // exactly on both lower bounds
        item("/q/photo.jpg", 5000000, kDay),
        item("/q/Big.app", 1000000000, 3 * kYear / 4),
    });
    scan({"/q"});
    expectPrunedAndSorted();
    EXPECT_EQ(listedSet(), (QSet<QString>{"/q/folder/inside.mov", "/q/used.mov", "/q/edge.zip", "/q/photo.jpg", "/q/Big.app"}));
    EXPECT_EQ(agePosition("/q/used.mov"), 0);
    // The record carries the date it was filed by, here the last use.
    EXPECT_EQ(record("/q/used.mov")->lastDate(), twoYearsAgo);
    // Its age is exactly 7,884,000 s when the item is made; time passing before the scan only
    // makes it older, so it cannot slip into the newer bucket.
    EXPECT_EQ(agePosition("/q/edge.zip"), 3);
    // Three quarters of a year is 23,652,000 s, between 15,768,000 and 31,536,000.
    EXPECT_EQ(agePosition("/q/Big.app"), 2);
    EXPECT_EQ(agePosition("/q/photo.jpg"), 4);

    // Size buckets and kinds.
    const OldTypePtr month = engine()->data().at(4);
    ASSERT_EQ(month->data().size(), 1); // only 5MB - 10MB holds a record
    EXPECT_EQ(month->data().at(0)->index(), 0);
    EXPECT_EQ(month->data().at(0)->files().first()->path(), "/q/folder/inside.mov"); // larger first
    EXPECT_EQ(record("/q/folder/inside.mov")->kind(), OldFileScan::kMovie);
    EXPECT_EQ(record("/q/photo.jpg")->kind(), OldFileScan::kPicture);
    EXPECT_EQ(record("/q/edge.zip")->kind(), OldFileScan::kArchive);
    EXPECT_EQ(record("/q/Big.app")->kind(), OldFileScan::kOther);
    // Exactly 1,000,000,000 bytes already belongs to the top size bucket.
    EXPECT_EQ(engine()->data().at(2)->data().first()->index(), 4);
    EXPECT_FALSE(record("/q/photo.jpg")->isCheck());
    // The query keeps all it was given; leaving items out is the engine's work, done while filing.
    EXPECT_EQ(engine()->query()->results().size(), 11);
}

TEST_F(OldFileScanTest, TheRealQueryFindsLargeItemsAndBundles)
{
    // The query wants more than 5,000,000 bytes, so this file is missed by one byte, while the
    // folder walk does list a file of exactly that size.
    file("home/exact.bin", 5000000, 10 * kDay);
    const QString above = file("home/docs/above.pdf", 5000001, 100 * kDay);
    file("home/Small.app/Contents/MacOS/small", 10, kDay);
    // Dated after its contents were written, since creating entries inside a folder renews the
    // folder's own date.
    folder("home/Small.app", kDay);
    file("home/Large.app/Contents/MacOS/large", 20000000, kDay);
    folder("home/Large.app", 400 * kDay);
    file("home/.secret.bin", 9000000);
    link(above, "home/link.pdf");
    scan({path("home")});
    expectPrunedAndSorted();
    // The small bundle comes back from the query but fits no size bucket.
    EXPECT_EQ(engine()->query()->resultCount(), 3);
    // Tree order puts the older item first: 400 days is "1 year ago", while 100 days, 8,640,000 s,
    // is "3 months ago".
    EXPECT_EQ(listed(), (QList<std::pair<QString, qint64>>{{path("home/Large.app"), 20000000}, {above, 5000001}}));
    EXPECT_EQ(agePosition(path("home/Large.app")), 1);
    EXPECT_EQ(record(above)->kind(), OldFileScan::kDocument);
}

TEST_F(OldFileScanTest, TheFolderWalkRunsWhenTheQueryCannotStart)
{
    refuseToStart();
    const QString exact = file("home/exact.bin", 5000000, 10 * kDay);
    // A package: one item whose empty files count 1000 bytes each.
    file("home/Kit.framework/Versions/A/Kit", 5000000 - 2000, kDay);
    // Three empty files in all, counting inner.bin below, so they add 3,000 bytes to the package.
    file("home/Kit.framework/Versions/A/empty1", 0, kDay);
    file("home/Kit.framework/Versions/A/empty2", 0, kDay);
    file("home/Kit.framework/Versions/A/inner.bin", 0, kDay);
    file("home/Kit.framework/big-inside.bin", 6000000, kDay);
    // 200 days is 17,280,000 s, just past the half year, hence position 2.
    folder("home/Kit.framework", 200 * kDay);
    file("home/Old.app/Contents/data.bin", 7000000, kDay);
    folder("home/Old.app", 1009152000 + kDay); // no age bucket: not listed
    file("home/.hidden/big.bin", 7000000);
    file("home/.big.bin", 7000000);
    file("home/visible/deep/er/film.mkv", 12000000, 800 * kDay);
    file("outside/big.bin", 8000000);
    // Following these links would list files outside the chosen folder, and the one back to home
    // would lead the walk round in a circle.
    link(path("outside"), "home/toOutside");
    link(path("outside/big.bin"), "home/toBig.bin");
    link(path("home"), "home/visible/loop");
    file("home/skipped/big.bin", 8000000);
    // The walk does not enter an ignored folder, so what is inside goes too. With query results
    // only the exact path is dropped.
    UserDefaults::standard().setValue("OldIgnoreList", QStringList{path("home/skipped")});
    // The walk does not use the extension list.
    UserDefaults::standard().setValue("oldExtensionKey", QStringList{"BIN"});

    scan({path("home")});
    expectPrunedAndSorted();
    EXPECT_EQ(listedSet(), (QSet<QString>{exact, path("home/Kit.framework"), path("home/visible/deep/er/film.mkv")}));
    // 4,998,000 + 3,000 + 6,000,000 = 11,001,000; the large file inside is part of this sum and
    // gets no record of its own.
    EXPECT_EQ(record(path("home/Kit.framework"))->size(), 5000000 - 2000 + 3 * 1000 + 6000000);
    EXPECT_EQ(record(exact)->size(), 5000000);
    EXPECT_EQ(agePosition(path("home/visible/deep/er/film.mkv")), 0);
    EXPECT_EQ(agePosition(path("home/Kit.framework")), 2);
    EXPECT_EQ(record(path("home/Kit.framework"))->kind(), OldFileScan::kOther);
    EXPECT_EQ(record(path("home/visible/deep/er/film.mkv"))->kind(), OldFileScan::kMovie);

    // A chosen folder that is itself a link is not entered.
    scan({path("home/toOutside")});
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(OldFileScanTest, PathNoticesStartWithTheEngineText)
{
    refuseToStart();
    file("home/a/big.bin", 6000000);
    QObject owner;
    QStringList notices;
    NotificationCenter::defaultCenter().addObserver(
        &owner, "oldPathScanModuleFinsh", [&notices](const Notification &note) { notices.append(note.object.toString()); });
    scan({path("home")});
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_EQ(notices.first(), "Initialize the engine...");
    // Starts at 1 because only the first notice is the engine's text; the later ones carry the
    // path being looked at.
    for (int i = 1; i < notices.size(); ++i)
        EXPECT_TRUE(notices.at(i).startsWith(path("home"))) << qPrintable(notices.at(i));
}

TEST_F(OldFileScanTest, DisplayGroupsTotalsAndCheckStates)
{
    // With nothing found: one empty "All Files" by size, no group by age.
    answer({});
    scan({"/q"});
    // The first argument chooses the grouping, false by size and true by age; the second limits
    // the groups to one kind of file.
    engine()->switchShowData(false, OldFileScan::kAllKinds);
    ASSERT_EQ(engine()->showData().size(), 1);
    EXPECT_EQ(engine()->showData().first()->name(), "All Files");
    EXPECT_EQ(engine()->showData().first()->icon(), "all-file-icon");
    EXPECT_EQ(engine()->showData().first()->fileCount(), 0);
    engine()->switchShowData(true, OldFileScan::kAllKinds);
    EXPECT_TRUE(engine()->showData().isEmpty());
    // 0 means nothing checked, 1 some and 2 all. checkStatus() looks at the shown groups,
    // checkStatus2() at the whole tree.
    EXPECT_EQ(engine()->checkStatus(), 0);
    EXPECT_EQ(engine()->checkStatus2(), 0);
    EXPECT_EQ(engine()->allSize(), 0);

    answer({
        item("/q/a.mov", 6000000, kDay),
        item("/q/b.jpg", 2000000000, kDay),
        item("/q/c.mov", 50000000, 2 * kYear + kDay),
        item("/q/d.mov", 7000000, kYear + kDay),
    });
    scan({"/q"});
    engine()->switchShowData(true, OldFileScan::kAllKinds);
    OldTypeList groups = engine()->showData();
    // Age buckets without a matching record get no group, so positions here are not the tree's
    // positions.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups.at(0)->name(), "2 years ago");
    EXPECT_EQ(groups.at(0)->icon(), "2year-icon");
    EXPECT_EQ(groups.at(1)->name(), "1 year ago");
    EXPECT_EQ(groups.at(2)->name(), "1 month ago");
    EXPECT_EQ(groups.at(2)->fileCount(), 2);
    EXPECT_EQ(groups.at(2)->files().first()->path(), "/q/b.jpg"); // larger size bucket first

    engine()->switchShowData(false, OldFileScan::kMovie);
    groups = engine()->showData();
    ASSERT_EQ(groups.size(), 3); // All Files, 5MB - 10MB, 10MB - 100MB
    EXPECT_EQ(groups.at(0)->fileCount(), 3);
    // d.mov and a.mov share size index 0; d.mov comes first because its age bucket is older. c.mov
    // follows with the next size index.
    EXPECT_EQ(groups.at(0)->files().at(0)->size(), 7000000); // index 0 first, in tree order
    EXPECT_EQ(groups.at(0)->files().at(1)->size(), 6000000);
    EXPECT_EQ(groups.at(1)->name(), "5MB - 10MB");
    EXPECT_EQ(groups.at(1)->icon(), "1-50MB-icon");
    EXPECT_EQ(groups.at(2)->name(), "10MB - 100MB");
    engine()->switchShowData(false, OldFileScan::kMusic);
    // No music was found, yet "All Files" is still there, empty.
    EXPECT_EQ(engine()->showData().size(), 1);

    // 6,000,000 + 2,000,000,000 + 50,000,000 + 7,000,000. The sum is over the tree, whatever kind
    // is being shown.
    EXPECT_EQ(engine()->allSize(), 2063000000);
    EXPECT_EQ(engine()->allCount(), 4);
    EXPECT_EQ(engine()->allCheckCount(), 0);

    // The groups hold the tree's own records.
    engine()->switchShowData(false, OldFileScan::kAllKinds);
    engine()->showData().first()->files().first()->setIsCheck(true); // d.mov or a.mov
    record("/q/b.jpg")->setIsCheck(true);
    EXPECT_EQ(engine()->allCheckCount(), 2);
    EXPECT_EQ(engine()->allCheckSize(), 2000000000 + engine()->showData().first()->files().first()->size());
    EXPECT_EQ(engine()->checkStatus(), 1);
    EXPECT_EQ(engine()->checkStatus2(), 1);
    const QStringList selected = engine()->getSelectFiles();
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(engine()->cleanData().size(), 2);
    // Checking a group marks its records, and "All Files" holds all of them, so the whole tree
    // ends up checked.
    for (const OldTypePtr &group : engine()->showData())
        group->setCheck(true);
    EXPECT_EQ(engine()->checkStatus(), 2);
    EXPECT_EQ(engine()->checkStatus2(), 2);
    // Only movies shown, all checked: the state is over what is shown.
    engine()->switchShowData(false, OldFileScan::kMovie);
    record("/q/b.jpg")->setIsCheck(false);
    EXPECT_EQ(engine()->checkStatus(), 2);
    EXPECT_EQ(engine()->checkStatus2(), 1);

    EXPECT_EQ(OldFileScan::nameWithSize(4), "> 1GB");
    EXPECT_EQ(OldFileScan::imageWithSize(3), "500MB-1G-icon");
    // An index outside 0 to 4 falls back to the first size bucket, for the name and for the icon.
    EXPECT_EQ(OldFileScan::nameWithSize(9), "5MB - 10MB");
    EXPECT_EQ(OldFileScan::imageWithSize(-1), "1-50MB-icon");
}

TEST_F(OldFileScanTest, IgnoreDataTakesTheRecordOutOfItsAgeBucket)
{
    answer({item("/q/a.mov", 6000000, kDay), item("/q/b.mov", 7000000, kDay), item("/q/c.mov", 20000000, kDay)});
    scan({"/q"});
    // Held across the calls below, which edit this same age bucket in place.
    const OldTypePtr month = engine()->data().at(4);
    ASSERT_EQ(month->data().size(), 2);
    engine()->ignoreData(record("/q/c.mov"), 3); // wrong age bucket: nothing happens
    EXPECT_EQ(engine()->allCount(), 3);
    engine()->ignoreData(record("/q/c.mov"), 4);
    EXPECT_EQ(month->data().size(), 1); // its size bucket is gone
    engine()->ignoreData(record("/q/a.mov"), 4);
    EXPECT_EQ(listedPaths(), QStringList{"/q/b.mov"});
    // A position outside the tree is ignored, so the record is still there for the next call.
    engine()->ignoreData(record("/q/b.mov"), 99);
    engine()->ignoreData(record("/q/b.mov"), 4);
    EXPECT_TRUE(month->data().isEmpty());
    EXPECT_EQ(engine()->data().size(), 5);
    // ignoreData() changes only the tree; it does not add the path to the stored ignore list.
    EXPECT_FALSE(UserDefaults::standard().contains("OldIgnoreList"));
}

TEST_F(OldFileScanTest, ASecondScanReplacesTheFirst)
{
    answer({item("/q/a.mov", 6000000, kDay)});
    scan({"/q"});
    ASSERT_EQ(engine()->allCount(), 1);
    // Keeps the old buckets alive. Were they freed, a new bucket could get the same address and
    // the comparison below would prove nothing.
    const OldTypeList first = engine()->data();
    answer({});
    scan({"/q"});
    EXPECT_EQ(engine()->allCount(), 0);
    EXPECT_NE(engine()->data().first(), first.first());
    // bFinish() reports that a scan was stopped, not that it came to its normal end.
    EXPECT_FALSE(engine()->bFinish());
}

TEST_F(OldFileScanTest, AStopWhileGatheringEndsTheScanWithAnEmptyTree)
{
    MetadataQuery::setFactory([this] {
        auto query = std::make_shared<FakeQuery>(QList<MetadataQuery::Item>{item("/q/a.mov", 6000000, kDay)});
        // The fake still delivers a.mov after this stop, so the empty tree shows that results
        // arriving late are not filed.
        query->onStart = [this] { engine()->stop(); };
        return query;
    });
    scan({"/q"});
    EXPECT_TRUE(engine()->bFinish());
    EXPECT_EQ(engine()->allCount(), 0);
    // A stopped scan still leaves a tree that can be shown, with its five age buckets in place.
    expectPrunedAndSorted();
    EXPECT_TRUE(engine()->query()->isStopped());
}

TEST_F(OldFileScanTest, AStopRightAfterTheScanWasAskedForEndsIt)
{
    answer({item("/q/a.mov", 6000000, kDay)});
    // The screen asks on its thread; STOP comes before the worker begins.
    engine()->askScan();
    engine()->stop();
    // Called directly, because scan() would ask again and so forget the stop under test.
    runOnWorker([&] { engine()->scanOldFile_New({"/q"}); });
    EXPECT_TRUE(engine()->done());
    EXPECT_FALSE(engine()->isScanning());
    EXPECT_TRUE(engine()->bFinish());
    EXPECT_EQ(engine()->allCount(), 0);
    // The next scan asked for lists in full.
    scan({"/q"});
    EXPECT_FALSE(engine()->bFinish());
    EXPECT_EQ(engine()->allCount(), 1);
}

TEST_F(OldFileScanTest, AStopEndsAScanWhoseQueryTheBusyMainThreadHasNotStarted)
{
    answer({item("/q/a.mov", 6000000, kDay)});
    engine()->askScan();
    // Written by the worker and read by the main thread, hence atomic.
    std::atomic<bool> returned{false};
    // Started without waiting, so that the main thread stays free to press Stop while the scan is
    // waiting for it.
    Dispatch::async([this, &returned] {
        engine()->scanOldFile_New({"/q"});
        returned = true;
    });
    // The main thread does not turn its event loop here, as while it waits
    // for the workers at the application's end.
    QDeadlineTimer deadline(10000);
    while (!engine()->isScanning() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    ASSERT_TRUE(engine()->isScanning());
    engine()->stop();
    // This wait does not turn the event loop either, so a stopped scan that still needed the main
    // thread would run into the 10 seconds.
    EXPECT_TRUE(Dispatch::globalQueue()->waitForDone(10000)) << "the stopped scan waited for the main thread";
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(engine()->done());
    EXPECT_FALSE(engine()->isScanning());
    EXPECT_EQ(engine()->allCount(), 0);
    // What the main thread had queued for that scan starts no query later.
    EXPECT_TRUE(QTest::qWaitFor([&returned] { return returned.load(); }, 10000));
    // Runs whatever the scan had queued for the main thread; it must notice that its scan is over
    // and create no query.
    QCoreApplication::processEvents();
    EXPECT_EQ(engine()->query(), nullptr);
    EXPECT_TRUE(engine()->done());
    // The next scan asked for lists in full.
    scan({"/q"});
    EXPECT_EQ(engine()->allCount(), 1);
}

TEST_F(OldFileScanTest, AStopWhileFilingReturnsAPrunedSortedTree)
{
    QList<MetadataQuery::Item> many;
    // Sizes run from 5,000,000 to 480,132,081 and ages from 0 to 699 days. Both jump about, so the
    // records do not arrive sorted; item 1, for example, has 5,007,919 bytes and is one day old.
    for (int i = 0; i < 60000; ++i)
        many.append(item(QStringLiteral("/q/f%1.mov").arg(i), 5000000 + (i * 7919) % 500000000, (i % 700) * kDay));
    answer(many);
    QObject owner;
    NotificationCenter::defaultCenter().addObserver(&owner, "oldPathScanModuleFinsh", [this](const Notification &note) {
        // Waits for the first notice that names a file, so the stop falls into the filing and not
        // into the start of the scan.
        if (note.object.toString().startsWith("/q/"))
            engine()->stop();
    });
    scan({"/q"});
    EXPECT_TRUE(engine()->bFinish());
    // How many records were filed before the stop depends on timing, so only the upper limit is
    // certain; the order of what was filed is the real check.
    EXPECT_LE(engine()->allCount(), 60000);
    expectPrunedAndSorted();
}

TEST_F(OldFileScanTest, KindsByName)
{
    // The kinds are written as plain numbers, so renumbering the engine's constants would show up
    // here.
    const struct
    {
        const char *name;
        int kind;
    } cases[] = {
        {"a.png", 0},
        {"a.HEIC", 0},
        {"a.txt", 1},
        {"a.pdf", 1},
        {"a.docx", 1},
        {"a.rtf", 1},
        {"a.zip", 2},
        {"a.tar.xz", 2},
        {"a.7z", 2},
        {"a.rar", 2},
        {"a.dmg", 2},
        {"a.iso", 2},
        {"a.pkg", 2},
        {"a.mp4", 3},
        {"a.mkv", 3},
        {"a.mp3", 4},
        {"a.m4a", 4},
        {"a.flac", 4},
        {"a.unknownthing", 7},
        {"noextension", 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The path does not exist, so the kind has to come from the name alone, in upper or lower
        // case.
        EXPECT_EQ(OldFileScan::fileType(QStringLiteral("/nowhere/") + c.name), c.kind);
    }
    EXPECT_EQ(OldFileScan::fileType(folder("Some.app")), 7);
    EXPECT_TRUE(OldFileScan::customHidden("/a/.b"));
    // A dot inside a folder's name does not hide what lies below it.
    EXPECT_FALSE(OldFileScan::customHidden("/a.b/c"));
    const QString dated = file("dated.bin", 1, 1000);
    EXPECT_EQ(OldFileScan::lastOpenDate(dated).toSecsSinceEpoch(), QDateTime::currentDateTime().addSecs(-1000).toSecsSinceEpoch());
    // A missing file gives an invalid date, which findOldType() files in no bucket.
    EXPECT_FALSE(OldFileScan::lastOpenDate(path("missing")).isValid());
}

TEST_F(OldFileScanTest, RefusedOnTheMainThread)
{
    answer({item("/q/a.mov", 6000000, kDay)});
    engine()->scanOldFile_New({"/q"});
    // The refused call leaves no tree at all, not even the five empty age buckets a stopped scan
    // leaves.
    EXPECT_TRUE(engine()->data().isEmpty());
}
