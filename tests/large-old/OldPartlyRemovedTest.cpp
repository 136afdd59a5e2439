/*
 * Checks a removal that can only partly succeed, run once for each case in PartRemoval::cases().
 * Each run builds a 33 MB bundle, scans it on a worker, lets the case's holder keep part of it
 * back, then cleans with immediate removal switched on. The disk is measured around the clean, and
 * the engine's result, its cleaned line and the scanned item must all agree with that measurement.
 * The engine is one shared object, so the order of scan, check, createCleanData() and clean()
 * matters.
 */
#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "large-old/LargeOldFixture.h"
#include "large-old/OldFileScan.h"
#include "platform/FileRemover.h"
#include "platform/MetadataQuery.h"
#include "platform/UserDefaults.h"
#include "support/DiskSnapshot.h"
#include "support/LockedFolder.h"
#include "support/PartRemoval.h"
#include "support/ScopedMount.h"
#include "support/StepTrigger.h"

using namespace LargeOldFixture;
using PartRemoval::Holder;

namespace {

constexpr qint64 kOldPartlyRemovedDay = 86400;

class OldPartlyRemovedTest : public ::testing::TestWithParam<PartRemoval::Case>
{
protected:
    void SetUp() override
    {
        // Folders and defaults outlive a single case, so leftovers of the previous one are cleared
        // before anything is scanned.
        for (const char *name : {"home", "Downloads", ".Trash"})
            QDir(path(name)).removeRecursively();
        UserDefaults::standard().clear();
        walkFoldersInScans();
    }
    void TearDown() override { MetadataQuery::setFactory(nullptr); }
    static OldFileScan *engine() { return OldFileScan::shareOldFileScan(); }
};

} // namespace

// Removed at once: the page's total and the bundle's line are what left the
// disk (measured on it before and after), and the line says why the rest stayed.
TEST_P(OldPartlyRemovedTest, WhatWentCountsAndTheLineSaysWhyTheRestStayed)
{
    const PartRemoval::Case c = GetParam();
    file("Downloads/Big.app/Contents/a.bin", 20'000'000, 40 * kOldPartlyRemovedDay);
    file("Downloads/Big.app/Contents/b.bin", 10'000'000, 40 * kOldPartlyRemovedDay);
    file("Downloads/Big.app/Contents/kept/c.bin", 3'000'000, 40 * kOldPartlyRemovedDay);
    std::unique_ptr<ScopedMount> mount;
    if (c.holder == Holder::Mount) {
        mount = std::make_unique<ScopedMount>(ScopedMount::Kind::Tmpfs, path("Downloads/Big.app/Contents/shared"));
        // Without the mount the document would land in the bundle itself and raise its size by
        // 3000 bytes.
        if (!mount->mounted())
            GTEST_SKIP() << "tmpfs mounts are not allowed here";
        file("Downloads/Big.app/Contents/shared/Thesis-final.docx", 3000);
    }
    const QString bundle = folder("Downloads/Big.app", 40 * kOldPartlyRemovedDay);
    runOnWorker([] { OldFileScan::shareOldFileScan()->scanOldFile_New({path("Downloads")}); });
    CustomFileInfoPtr item;
    for (const OldTypePtr &age : engine()->data()) {
        for (const OldSizeFileInfoPtr &bucket : age->data()) {
            for (const CustomFileInfoPtr &file : bucket->files())
                item = file->path() == bundle ? file : item;
        }
    }
    ASSERT_TRUE(item);
    // 20 + 10 + 3 million; the 3000 bytes on the mount are not part of it.
    ASSERT_EQ(item->size(), 33'000'000);

    // Locked only after the scan, so the size above was taken while the folder was still open.
    std::unique_ptr<LockedFolder> locked;
    if (c.holder == Holder::Locked) {
        locked = std::make_unique<LockedFolder>(path("Downloads/Big.app/Contents/kept"));
        if (!locked->locked())
            GTEST_SKIP() << "folders cannot be locked here";
    }
    std::unique_ptr<StepTrigger> stop;
    if (c.holder == Holder::Stop)
        stop = std::make_unique<StepTrigger>(RemovalStep::Step::StopCheck, 3, [] { OldFileScan::shareOldFileScan()->cleanStop(); });
    UserDefaults::standard().setBool(OldFileScan::kRemoveImmediateKey, true);
    item->setIsCheck(true);
    engine()->createCleanData();
    // Taken after the scan and the setup, so the difference holds only what clean() removes.
    const DiskSnapshot before(path("Downloads"));
    testing::internal::CaptureStderr();
    CleanResultPtr result;
    runOnWorker([&result] { result = OldFileScan::shareOldFileScan()->clean(); });
    const std::string log = testing::internal::GetCapturedStderr();
    // Opened again before goneBytes() measures the disk.
    if (locked)
        locked->unlock();

    const qint64 went = before.goneBytes();
    PartRemoval::expectWent(c, went, 33'000'000, 3'000'000);
    EXPECT_EQ(result->totleSize(), went);
    // The bytes that went count, but the bundle is still there, so no file does.
    EXPECT_EQ(result->fileCount(), 0);
    ASSERT_EQ(engine()->oldCleanData().size(), 1);
    const CleanDataPtr line = engine()->oldCleanData().first();
    EXPECT_EQ(line->size(), went);
    EXPECT_TRUE(line->failed());
    EXPECT_TRUE(item->cannotRemoved());
    // If 30,000,000 bytes went, the item must now show 3,000,000.
    EXPECT_EQ(item->size(), 33'000'000 - went);
    // The line tells what stayed beside what went, as the item's row does.
    EXPECT_EQ(line->sizeLeft(), item->size());
    EXPECT_EQ(item->cannotRemoveWhy(), QString::fromUtf8(c.why));
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{bundle});
    EXPECT_EQ(result->cannotRemoveReason(bundle), QString::fromUtf8(c.why));
    EXPECT_NE(log.find("Not removed (" + std::string(c.why) + ")"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Holders, OldPartlyRemovedTest, PartRemoval::cases(), PartRemoval::caseName);
