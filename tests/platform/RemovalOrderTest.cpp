/*
 * Covers the order in which a bundle's entries are removed, first as a plain sort of name lists,
 * then through real removals interrupted at one Stop check after another. The sort holds back the
 * entries that make a folder an application, and the second test shows what this buys: a removal
 * cut short leaves something still recognisable. Each round there builds the bundle, scans it,
 * arms the Stop and removes it, in that order.
 */
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

#include "platform/FileRemover.h"
#include "platform/RemovalOrder.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "support/LargeBundle.h"
#include "support/LeftPrivateNames.h"
#include "support/StepTrigger.h"
#include "support/TestEnvironment.h"

namespace {
std::vector<QByteArray> names(std::initializer_list<const char *> list)
{
    std::vector<QByteArray> out;
    for (const char *name : list)
        out.emplace_back(name);
    return out;
}
} // namespace

TEST(RemovalOrder, WhatMarksABundleGoesLastAndTheRestKeepTheirOrder)
{
    struct Case
    {
        const char *name;
        size_t depth;
        const char *folder;
        std::vector<QByteArray> entries;
        std::vector<QByteArray> arranged;
    };
    // Position counts as well as name: Contents is held back at depth 0, MacOS and then Info.plist
    // only inside a Contents at depth 1. So Info.plist, MacOS, Resources, PkgInfo becomes
    // Resources, PkgInfo, MacOS, Info.plist, while the same names under Resources, or in a
    // Contents at depth 2, do not move.
    const Case cases[] = {
        {"the item's own entries", 0, "", names({"Contents", "Resources", "notes"}), names({"Resources", "notes", "Contents"})},
        {"Contents", 1, "Contents", names({"Info.plist", "MacOS", "Resources", "PkgInfo"}),
            names({"Resources", "PkgInfo", "MacOS", "Info.plist"})},
        {"Contents without an executable", 1, "Contents", names({"Info.plist", "_CodeSignature"}), names({"_CodeSignature", "Info.plist"})},
        {"another folder", 1, "Resources", names({"Info.plist", "MacOS", "a"}), names({"Info.plist", "MacOS", "a"})},
        {"a Contents deeper down", 2, "Contents", names({"Info.plist", "a"}), names({"Info.plist", "a"})},
        {"nothing to move", 0, "", names({"b", "a"}), names({"b", "a"})},
        {"empty", 0, "", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QByteArray> entries = c.entries;
        RemovalOrder::arrange(c.depth, c.folder, &entries);
        EXPECT_EQ(entries, c.arranged);
    }
}

// A Stop at any instant of a bundle's removal leaves it gone, or under its
// own name with its Info.plist, which the inventory keys on: never half an
// application. Its executable goes just before Info.plist, so it stays too
// unless only those two were left.
TEST(RemovalOrder, ABundleStoppedAtAnyInstantStaysWholeLookingOrIsGone)
{
    const QString folder = TestEnvironment::home() + "/Applications";
    const QString bundle = folder + "/Sprawl.app";
    constexpr int kFiles = 30;
    int partial = 0;
    bool finished = false;
    // Round n stops at the nth check, so the first round with more than enough checks to spare
    // runs to its end and closes the loop. The bound of 119 rounds only keeps a removal that never
    // finishes from looping forever.
    for (int instant = 1; instant < 4 * kFiles && !finished; ++instant) {
        SCOPED_TRACE(instant);
        QDir(bundle).removeRecursively();
        LargeBundle::make(bundle, "com.example.sprawl", kFiles);
        const ScannedIdentity scanned = ScannedIdentity::of(bundle);
        // Declared before the scope and the trigger, which both refer to it, so it outlives them.
        std::atomic<bool> stop{false};
        const FileRemover::StopScope scope(&stop);
        const StepTrigger trigger(RemovalStep::Step::StopCheck, instant, [&stop] { stop = true; });
        finished = FileRemover::instance().removeScanned(bundle, scanned);
        EXPECT_EQ(finished, !stop.load()) << "a Stop that came in time leaves the bundle";
        if (finished) {
            EXPECT_FALSE(QFileInfo::exists(bundle));
            EXPECT_GT(instant, kFiles) << "every file had its Stop check";
        } else {
            const int left = LargeBundle::filesIn(bundle);
            EXPECT_TRUE(QFileInfo(bundle + "/Contents/Info.plist").isFile()) << left << " files left";
            EXPECT_TRUE(LargeBundle::looksWhole(bundle) || left == 1) << left << " files left";
            // Rounds stopped before the first file went leave all 30 and do not count; more than
            // 15 must have stopped with some files already gone.
            partial += left < kFiles ? 1 : 0;
        }
        EXPECT_TRUE(LeftPrivateNames::under(folder).isEmpty());
    }
    EXPECT_TRUE(finished) << "the removal never ended";
    EXPECT_GT(partial, kFiles / 2) << "the Stops came inside the removal";
}
