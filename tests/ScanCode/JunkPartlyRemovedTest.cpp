#include <QDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "JunkTestHome.h"
#include "ScanCode/KypCleanManager.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "support/DiskSnapshot.h"
#include "support/LockedFolder.h"
#include "support/PartRemoval.h"
#include "support/ScopedMount.h"
#include "support/StepTrigger.h"

using namespace JunkTestHome;
using PartRemoval::Holder;

namespace {

class JunkPartlyRemovedTest : public ::testing::TestWithParam<PartRemoval::Case>
{
protected:
    void SetUp() override { reset(); }
};

const QString kApp = QStringLiteral("Library/Caches/com.example.app");

} // namespace

// The clean's total, the category's line and the row add up to what left the
// disk, measured before and after on the disk itself; the row keeps what
// stayed and says why, in the words of the console log.
TEST_P(JunkPartlyRemovedTest, WhatWentCountsAndTheRowKeepsWhatStayedAndWhy)
{
    const PartRemoval::Case c = GetParam();
    file(kApp + "/a.bin", 3'000'000);
    file(kApp + "/b.bin", 2'000'000);
    file(kApp + "/c.bin", 1'000'000);
    file(kApp + "/kept/d.bin", 700'000);
    file("Library/Caches/com.other.app/e.bin", 400'000);
    std::unique_ptr<ScopedMount> mount;
    if (c.holder == Holder::Mount) {
        mount = std::make_unique<ScopedMount>(ScopedMount::Kind::Tmpfs, path(kApp + "/shared"));
        if (!mount->mounted())
            GTEST_SKIP() << "tmpfs mounts are not allowed here";
        file(kApp + "/shared/Thesis-final.docx", 5000);
    }

    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    const ScaneOuputObjectPtr item = itemAt(engine, 0, path(kApp));
    ASSERT_TRUE(item);
    const qint64 atScan = item->fileSize();
    EXPECT_EQ(atScan, 6'700'000);

    std::unique_ptr<LockedFolder> locked;
    if (c.holder == Holder::Locked) {
        locked = std::make_unique<LockedFolder>(path(kApp + "/kept"));
        if (!locked->locked())
            GTEST_SKIP() << "folders cannot be locked here";
    }
    // Only com.example.app's removal passes the stop checks: the other item is a file.
    std::unique_ptr<StepTrigger> stop;
    if (c.holder == Holder::Stop)
        stop = std::make_unique<StepTrigger>(RemovalStep::Step::StopCheck, 3, [&engine] { engine.clearStop(); });
    itemAt(engine, 0, path("Library/Caches/com.other.app"))->setIsCheck(c.holder != Holder::Stop);

    const DiskSnapshot before(path("Library/Caches"));
    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    ASSERT_EQ(lines.size(), 1);
    testing::internal::CaptureStderr();
    const CleanReport report = engine.clearDiskFile();
    const std::string log = testing::internal::GetCapturedStderr();
    if (locked)
        locked->unlock();

    // What the disk lost: the other cache whole, and the folder but for what was held.
    const qint64 went = before.goneBytes();
    const qint64 held = c.holder == Holder::Locked ? 700'000 : 0;
    PartRemoval::expectWent(c, went, atScan + 400'000, held);
    if (c.holder == Holder::Stop) {
        EXPECT_LT(went, atScan) << "only the stopped folder was checked";
    }
    EXPECT_EQ(report.removeSize(), went);
    EXPECT_EQ(lines.first()->size(), went);
    EXPECT_TRUE(lines.first()->failed());
    EXPECT_EQ(report.canotRemove(), QStringList{path(kApp)});

    // The row stays with what is left, measured the way the scan sums it.
    ASSERT_EQ(itemAt(engine, 0, path(kApp)), item);
    EXPECT_TRUE(item->canotRemove());
    const qint64 left = c.holder == Holder::Stop ? atScan - went : held;
    EXPECT_EQ(item->fileSize(), left);
    // Its line in the log tells both figures.
    EXPECT_EQ(lines.first()->sizeLeft(), left);
    // The unchecked cache of the stop case is still listed beside it.
    EXPECT_EQ(engine.totleSizeNoCheck(0), left + (c.holder == Holder::Stop ? 400'000 : 0));
    EXPECT_EQ(item->canotRemoveWhy(), QString::fromUtf8(c.why));
    EXPECT_NE(log.find("Not removed (" + std::string(c.why) + ")"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Holders, JunkPartlyRemovedTest, PartRemoval::cases(), PartRemoval::caseName);

// A Stop while the scan sums a Trash folder: the folder is not offered with
// part of its size (the clean would take all of it and count the part), so
// the Trash category's total is what its clean takes from the disk.
TEST(JunkStoppedSumTest, TheTrashCategoryCountsWhatWentAfterAStoppedScan)
{
    reset();
    for (int i = 0; i < 40; ++i)
        file(QString(".Trash/Holiday backup/day%1/img.jpg").arg(i), 100'000);
    file(".Trash/old-report.pdf", 50'000);
    KypCleanManager engine;
    engine.initDiscPath();
    engine.askDiskScan();
    std::atomic<int> listed{0};
    const JunkFolderWalk::ListedHook stopHalfway = [&](const QString &folder) {
        if (folder.contains("/.Trash/Holiday backup/") && ++listed == 10)
            engine.stopDiskScan();
    };
    JunkFolderWalk::setListedHook(&stopHalfway);
    engine.scanDiskFile();
    JunkFolderWalk::setListedHook(nullptr);
    ASSERT_GE(listed.load(), 10);

    const ScaneOuputObjectPtr backup = itemAt(engine, 2, path(".Trash/Holiday backup"));
    if (backup) {
        EXPECT_EQ(backup->fileSize(), 4'000'000) << "offered with part of its size";
    }
    ASSERT_TRUE(itemAt(engine, 2, path(".Trash/old-report.pdf")));
    const DiskSnapshot before(path(".Trash"));
    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    ASSERT_EQ(lines.size(), 1);
    const CleanReport report = engine.clearDiskFile();
    EXPECT_GE(before.goneBytes(), 50'000);
    EXPECT_EQ(report.removeSize(), before.goneBytes());
    EXPECT_EQ(lines.first()->size(), before.goneBytes());
}
