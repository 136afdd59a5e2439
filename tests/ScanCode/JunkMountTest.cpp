/*
 * Checks that the junk scan and clean stay on the disk a cache folder belongs to. Each test runs
 * once with a tmpfs and once with a bind mount, placed either inside a cache folder or as one. The
 * scan must leave the mounted content out of its sizes, and the clean must remove the folder's own
 * files while everything behind the mount survives. Where mounting is not permitted, the tests are
 * skipped.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "JunkTestHome.h"
#include "ScanCode/KypCleanManager.h"
#include "support/ScopedMount.h"
#include "support/TestFiles.h"

using namespace JunkTestHome;

namespace {

// A cache folder with a mount inside at "shared": a tmpfs holding the
// user's thesis, or a bind mount of the unchecked sibling cache folder.
class JunkMountTest : public ::testing::TestWithParam<ScopedMount::Kind>
{
protected:
    void SetUp() override { reset(); }
};

} // namespace

// The clean removes the checked cache folder's own files and nothing behind
// the mount; the scan never counted them, and the line says why it failed.
TEST_P(JunkMountTest, TheCleanNeverReachesThroughAMountInACacheFolder)
{
    const ScopedMount::Kind kind = GetParam();
    file("Library/Caches/com.example.app/cache.db", 100);
    file("Library/Caches/com.example.app/deep/more.bin", 50);
    const QString sibling = file("Library/Caches/com.other.app/keep.bin", 70);
    const ScopedMount mount(kind, path("Library/Caches/com.example.app/shared"), path("Library/Caches/com.other.app"));
    if (!mount.mounted())
        GTEST_SKIP() << ScopedMount::name(kind) << " mounts are not allowed here";
    // The tmpfs starts empty, so its file has to be written after mounting; written earlier it
    // would lie hidden under the mount. With a bind mount the file at risk is the sibling's, which
    // also shows up under shared.
    const QString thesis
        = kind == ScopedMount::Kind::Tmpfs ? file("Library/Caches/com.example.app/shared/Thesis-final.docx", 3000) : sibling;

    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    const ScaneOuputObjectPtr item = itemAt(engine, 0, path("Library/Caches/com.example.app"));
    ASSERT_TRUE(item);
    // 100 + 50 bytes of the folder's own; the 3000 or 70 bytes behind the mount are left out.
    EXPECT_EQ(item->fileSize(), 150);
    ASSERT_TRUE(itemAt(engine, 0, path("Library/Caches/com.other.app")));
    // With the sibling unchecked, the only way the clean could reach keep.bin is through the
    // mount.
    itemAt(engine, 0, path("Library/Caches/com.other.app"))->setIsCheck(false);

    engine.createCleanData();
    const CleanDataList lines = engine.cleanData();
    testing::internal::CaptureStderr();
    const CleanReport report = engine.clearDiskFile();
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(QFile::exists(thesis));
    EXPECT_EQ(TestFiles::read(sibling), QByteArray(70, 'x'));
    EXPECT_FALSE(QFile::exists(path("Library/Caches/com.example.app/cache.db")));
    EXPECT_FALSE(QFile::exists(path("Library/Caches/com.example.app/deep")));
    // The folder's own files are gone, but the folder itself stays as the mount's parent, so it
    // counts as not removed.
    EXPECT_EQ(report.removeCount(), 0);
    EXPECT_EQ(report.canotRemove(), QStringList{item->path()});
    EXPECT_TRUE(item->canotRemove());
    EXPECT_NE(log.find("Not removed (a folder inside it is on another disk)"), std::string::npos) << log;
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first()->failed());
}

// A cache folder that is itself a mount's root is not offered, nor counted.
TEST_P(JunkMountTest, AMountedCacheFolderIsNotOffered)
{
    const ScopedMount::Kind kind = GetParam();
    file("Library/Caches/com.example.app/cache.db", 100);
    // For the bind mount, ramdisk shows the same files as com.example.app, so offering it would
    // list the same 100 bytes twice.
    const ScopedMount mount(kind, path("Library/Caches/ramdisk"), path("Library/Caches/com.example.app"));
    if (!mount.mounted())
        GTEST_SKIP() << ScopedMount::name(kind) << " mounts are not allowed here";
    if (kind == ScopedMount::Kind::Tmpfs)
        file("Library/Caches/ramdisk/Thesis-final.docx", 3000);

    KypCleanManager engine;
    engine.initDiscPath();
    ASSERT_TRUE(engine.scanDiskFile());
    EXPECT_EQ(itemAt(engine, 0, path("Library/Caches/ramdisk")), nullptr);
    ASSERT_TRUE(itemAt(engine, 0, path("Library/Caches/com.example.app")));
    EXPECT_EQ(itemAt(engine, 0, path("Library/Caches/com.example.app"))->fileSize(), 100);
}

// The generator puts the mount kind into each test's name, where gtest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Mounts, JunkMountTest, ::testing::Values(ScopedMount::Kind::Tmpfs, ScopedMount::Kind::Bind),
    [](const ::testing::TestParamInfo<ScopedMount::Kind> &info) { return std::string(ScopedMount::name(info.param)); });
