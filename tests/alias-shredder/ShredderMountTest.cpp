/*
 * Checks that shredding stops at a mount boundary, whether the mount lies inside the chosen
 * folder, is the chosen folder itself, or covers a single chosen file. The parameterised tests run
 * once on a tmpfs and once on a bind mount: each puts a thesis behind the mount, shreds the chosen
 * path through the shared engine, then reads the thesis back and compares the reasons given for
 * what stayed. Where the system refuses the mount, the test is skipped rather than failed.
 */
#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "alias-shredder/ShredderFiles.h"
#include "support/ScopedMount.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString shredderMountHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

// The thesis either on a tmpfs mounted inside the chosen folder, or in
// ~/Documents, bind-mounted there.
class ShredderMountTest : public ::testing::TestWithParam<ScopedMount::Kind>
{
protected:
    // Hands the same paths to creatCleanData and then to shredderFiles, and runs pending events
    // before the result is looked at.
    static CleanResultPtr shred(const QStringList &paths)
    {
        ShredderFiles &engine = *ShredderFiles::shareShredder();
        engine.creatCleanData(paths);
        const CleanResultPtr result = engine.shredderFiles(paths);
        QCoreApplication::processEvents();
        return result;
    }

    // Mounts at `at`; the thesis then lies behind it. False when mounting is not allowed.
    bool mountThesisAt(const QString &at)
    {
        TestFiles::write(shredderMountHome("Documents/Thesis-final.docx"), "the thesis");
        // Documents is the bind source, so the thesis has to be written there first to show up at
        // the mount point.
        m_mount = std::make_unique<ScopedMount>(GetParam(), at, shredderMountHome("Documents"));
        if (!m_mount->mounted())
            return false;
        // A new tmpfs starts empty, so it needs its own copy, written after mounting; written
        // earlier, the copy would lie hidden underneath the mount.
        if (GetParam() == ScopedMount::Kind::Tmpfs)
            TestFiles::write(at + "/Thesis-final.docx", "the thesis");
        return true;
    }
    void TearDown() override { m_mount.reset(); }

    std::unique_ptr<ScopedMount> m_mount;
};

} // namespace

// The shredder overwrites and removes the folder's own files only; the
// mount inside stays unread and unwritten, and says why.
TEST_P(ShredderMountTest, AShreddedFolderLeavesTheMountInsideIt)
{
    TestFiles::write(shredderMountHome("Folder/notes.txt"), "notes");
    if (!mountThesisAt(shredderMountHome("Folder/shared")))
        GTEST_SKIP() << ScopedMount::name(GetParam()) << " mounts are not allowed here";

    const CleanResultPtr result = shred({shredderMountHome("Folder")});
    EXPECT_EQ(TestFiles::read(shredderMountHome("Folder/shared/Thesis-final.docx")), "the thesis");
    // For a bind mount this is the same file as the one just read; for tmpfs it is a separate
    // copy.
    EXPECT_EQ(TestFiles::read(shredderMountHome("Documents/Thesis-final.docx")), "the thesis");
    // The folder's own file must be gone, which shows that the shred ran and did not merely refuse
    // the whole folder.
    EXPECT_FALSE(QFile::exists(shredderMountHome("Folder/notes.txt")));
    EXPECT_EQ(result->cannotRemoveReason(shredderMountHome("Folder/shared")), ShredderFiles::reasonText(ShredderFiles::Reason::OtherDisk));
    EXPECT_TRUE(result->cannotRemovePaths().contains(shredderMountHome("Folder")));
}

// A chosen folder that is a mount's root is not shredded at all.
TEST_P(ShredderMountTest, AChosenMountRootStays)
{
    if (!mountThesisAt(shredderMountHome("Mounted")))
        GTEST_SKIP() << ScopedMount::name(GetParam()) << " mounts are not allowed here";

    const CleanResultPtr result = shred({shredderMountHome("Mounted")});
    EXPECT_EQ(result->fileCount(), 0);
    // Only the chosen root is listed, not the thesis inside it.
    EXPECT_EQ(result->cannotRemovePaths(), QStringList{shredderMountHome("Mounted")});
    EXPECT_EQ(result->cannotRemoveReason(shredderMountHome("Mounted")), ShredderFiles::reasonText(ShredderFiles::Reason::OtherDisk));
    EXPECT_EQ(TestFiles::read(shredderMountHome("Mounted/Thesis-final.docx")), "the thesis");
}

INSTANTIATE_TEST_SUITE_P(Mounts, ShredderMountTest, ::testing::Values(ScopedMount::Kind::Tmpfs, ScopedMount::Kind::Bind),
    [](const ::testing::TestParamInfo<ScopedMount::Kind> &info) { return std::string(ScopedMount::name(info.param)); });

// A file mounted over a chosen file is never overwritten.
TEST(ShredderMountFileTest, AFileMountedOverTheChosenOneIsNotOverwritten)
{
    TestFiles::write(shredderMountHome("Documents/Thesis-final.docx"), "the thesis");
    // A file can only be bind-mounted over an existing file, so an empty one serves as the mount
    // point.
    TestFiles::write(shredderMountHome("Desktop/old draft.docx"), "");
    const ScopedMount mount(
        ScopedMount::Kind::Bind, shredderMountHome("Desktop/old draft.docx"), shredderMountHome("Documents/Thesis-final.docx"));
    if (!mount.mounted())
        GTEST_SKIP() << "bind mounts are not allowed here";
    ShredderFiles &engine = *ShredderFiles::shareShredder();
    engine.creatCleanData({shredderMountHome("Desktop/old draft.docx")});
    const CleanResultPtr result = engine.shredderFiles({shredderMountHome("Desktop/old draft.docx")});
    // Both names lead to the same file while the mount lasts, so an overwrite through the Desktop
    // name would show here.
    EXPECT_EQ(TestFiles::read(shredderMountHome("Documents/Thesis-final.docx")), "the thesis");
    EXPECT_EQ(result->cannotRemoveReason(shredderMountHome("Desktop/old draft.docx")),
        ShredderFiles::reasonText(ShredderFiles::Reason::OtherDisk));
}
