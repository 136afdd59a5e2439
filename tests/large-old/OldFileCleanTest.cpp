#include <QSet>
#include <gtest/gtest.h>

#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "platform/FileRemover.h"
#include "platform/MetadataQuery.h"
#include "platform/UserDefaults.h"

using namespace LargeOldFixture;

namespace {

constexpr qint64 kDay = 86400;

// Leaves every item where it is.
class RefusingRemover : public FileRemover
{
public:
    bool removeItem(const QString &) override { return false; }
    bool moveToTrash(const QString &, QString *) override { return false; }
};

// Asks the engine to stop on its first removal, then removes as usual.
class StoppingRemover : public FileRemover
{
public:
    bool removeItem(const QString &path) override
    {
        OldFileScan::shareOldFileScan()->cleanStop();
        ++calls;
        return FileRemover::removeItem(path);
    }
    bool moveToTrash(const QString &path, QString *trashed) override
    {
        OldFileScan::shareOldFileScan()->cleanStop();
        ++calls;
        return FileRemover::moveToTrash(path, trashed);
    }
    int calls = 0;
};

class OldFileCleanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The real folder walk, so the records point at real files.
        MetadataQuery::setFactory([] {
            class Refusing : public MetadataQuery
            {
            public:
                bool start() override { return false; }
            };
            return std::make_shared<Refusing>();
        });
        a = file("home/a.mov", 6000000);
        b = file("home/b.mov", 7000000);
        c = file("home/c.mov", 20000000);
        d = file("home/sub/d.zip", 8000000, 400 * kDay);
        runOnWorker([] { OldFileScan::shareOldFileScan()->scanOldFile_New({path("home")}); });
        ASSERT_EQ(engine()->allCount(), 4);
    }
    void TearDown() override
    {
        FileRemover::setInstance(nullptr);
        MetadataQuery::setFactory(nullptr);
    }
    OldFileScan *engine() { return OldFileScan::shareOldFileScan(); }
    CustomFileInfoPtr record(const QString &full)
    {
        for (const CustomFileInfoPtr &file : allRecords()) {
            if (file->path() == full)
                return file;
        }
        return nullptr;
    }
    CustomFileInfoList allRecords()
    {
        CustomFileInfoList out;
        for (const OldTypePtr &age : engine()->data()) {
            for (const OldSizeFileInfoPtr &bucket : age->data())
                out += bucket->files();
        }
        return out;
    }
    void check(const QStringList &paths)
    {
        for (const QString &p : paths)
            record(p)->setIsCheck(true);
    }
    CleanResultPtr clean()
    {
        CleanResultPtr result;
        runOnWorker([&] { result = engine()->clean(); });
        return result;
    }
    QString a, b, c, d;
};

} // namespace

TEST_F(OldFileCleanTest, CheckedItemsGoToTheTrashWithNameClashesNumbered)
{
    file(".Trash/a.mov", 1);
    check({a, c});
    engine()->createCleanData();
    const CleanDataList rows = engine()->oldCleanData();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)->moduleName(), "Old Files");
    EXPECT_EQ(rows.at(0)->moduleIcon(), "leftbutton-old-normal");
    EXPECT_TRUE(rows.at(1)->moduleName().isEmpty());
    EXPECT_EQ(rows.at(0)->path(), c); // tree order: the larger size bucket first
    EXPECT_EQ(rows.at(0)->size(), 20000000);
    EXPECT_EQ(rows.at(0)->obj().value<CustomFileInfoPtr>(), record(c));

    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 2);
    EXPECT_EQ(result->totleSize(), 26000000);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(c));
    EXPECT_TRUE(exists(path(".Trash/a 2.mov")));
    EXPECT_TRUE(exists(path(".Trash/c.mov")));
    EXPECT_TRUE(exists(b));
    EXPECT_TRUE(exists(d));
    for (const CleanDataPtr &row : rows) {
        EXPECT_TRUE(row->finish());
        EXPECT_FALSE(row->failed());
    }
    // Handled records leave the tree, and so does the emptied size bucket.
    EXPECT_EQ(engine()->allCount(), 2);
    const OldTypePtr month = engine()->data().at(4);
    ASSERT_EQ(month->data().size(), 1);
    EXPECT_EQ(month->data().first()->index(), 0);
    EXPECT_EQ(engine()->data().size(), 5);
}

TEST_F(OldFileCleanTest, RemovedAtOnceWhenTheModeSaysSo)
{
    UserDefaults::standard().setBool("REMOVE_IMMEDIATE3", true);
    check({d});
    engine()->createCleanData();
    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 1);
    EXPECT_EQ(result->totleSize(), 8000000);
    EXPECT_FALSE(exists(d));
    EXPECT_FALSE(exists(path(".Trash/d.zip")));
    EXPECT_TRUE(engine()->data().at(1)->data().isEmpty());
}

TEST_F(OldFileCleanTest, WhatStaysIsMarkedListedAndNotCounted)
{
    RefusingRemover refusing;
    FileRemover::setInstance(&refusing);
    check({a, b});
    engine()->createCleanData();
    const CustomFileInfoPtr recordA = record(a);
    engine()->switchShowData(false, OldFileScan::kAllKinds);
    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->totleSize(), 0);
    const QStringList stayed = result->cannotRemovePaths();
    EXPECT_EQ(QSet<QString>(stayed.begin(), stayed.end()), (QSet<QString>{a, b}));
    EXPECT_TRUE(recordA->cannotRemoved());
    EXPECT_TRUE(exists(a));
    for (const CleanDataPtr &row : engine()->oldCleanData()) {
        EXPECT_TRUE(row->failed());
        EXPECT_TRUE(row->finish());
    }
    // They leave the tree but stay in the groups built before the clean.
    EXPECT_EQ(record(a), nullptr);
    EXPECT_TRUE(engine()->showData().first()->files().contains(recordA));
}

TEST_F(OldFileCleanTest, AStoppedCleanFinishesEveryRowAndLeavesTheRest)
{
    StoppingRemover stopping;
    FileRemover::setInstance(&stopping);
    check({a, b, c, d});
    engine()->createCleanData();
    const CleanResultPtr result = clean();
    EXPECT_EQ(stopping.calls, 1);
    EXPECT_EQ(result->fileCount(), 1);
    // Tree order: "1 year ago" first, so d went.
    EXPECT_FALSE(exists(d));
    for (const QString &p : {a, b, c}) {
        EXPECT_TRUE(exists(p));
        ASSERT_NE(record(p), nullptr);
        EXPECT_TRUE(record(p)->isCheck());
    }
    for (const CleanDataPtr &row : engine()->oldCleanData())
        EXPECT_TRUE(row->finish());
    EXPECT_EQ(engine()->allCheckCount(), 3);
}

TEST_F(OldFileCleanTest, NothingCheckedRemovesNothingAndFinishesEveryRow)
{
    check({a, b});
    engine()->createCleanData();
    record(a)->setIsCheck(false);
    record(b)->setIsCheck(false);
    const CleanResultPtr result = clean();
    EXPECT_EQ(result->fileCount(), 0);
    EXPECT_EQ(result->totleSize(), 0);
    EXPECT_TRUE(result->cannotRemovePaths().isEmpty());
    ASSERT_EQ(engine()->oldCleanData().size(), 2);
    for (const CleanDataPtr &row : engine()->oldCleanData())
        EXPECT_TRUE(row->finish());
    EXPECT_EQ(engine()->allCount(), 4);
    EXPECT_TRUE(exists(a));
}
