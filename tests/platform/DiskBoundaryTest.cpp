#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/DiskBoundary.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/ScannedIdentity.h"
#include "support/ScopedMount.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString diskBoundaryHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

bool contains(const std::string &log, const char *text)
{
    return log.find(text) != std::string::npos;
}

// A cache folder "app" holding two files of its own and, at "shared", a
// mount: a tmpfs holding the user's thesis, or a bind mount of the unchecked
// sibling folder "other".
class DiskBoundaryTest : public ::testing::TestWithParam<ScopedMount::Kind>
{
protected:
    void SetUp() override
    {
        TestFiles::write(diskBoundaryHome("Caches/app/a.bin"), QByteArray(100, 'a'));
        TestFiles::write(diskBoundaryHome("Caches/app/deep/b.bin"), QByteArray(50, 'b'));
        TestFiles::write(diskBoundaryHome("Caches/other/keep.bin"), QByteArray(70, 'k'));
        m_mount = std::make_unique<ScopedMount>(GetParam(), app("shared"), diskBoundaryHome("Caches/other"));
        if (!m_mount->mounted())
            GTEST_SKIP() << ScopedMount::name(GetParam()) << " mounts are not allowed here";
        // What only the mount holds: the thesis on the tmpfs, the sibling's file through the bind.
        if (GetParam() == ScopedMount::Kind::Tmpfs)
            TestFiles::write(app("shared/Thesis-final.docx"), QByteArray(3000, 't'));
        m_mounted = GetParam() == ScopedMount::Kind::Tmpfs ? app("shared/Thesis-final.docx") : diskBoundaryHome("Caches/other/keep.bin");
    }
    void TearDown() override { m_mount.reset(); }

    static QString app(const QString &relative = QString())
    {
        return relative.isEmpty() ? diskBoundaryHome("Caches/app") : diskBoundaryHome("Caches/app/" + relative);
    }

    // Nothing behind the mount went, nor the sibling; the folder's own files did.
    void expectOnlyTheFolderOwnFilesWent()
    {
        EXPECT_TRUE(QFile::exists(m_mounted));
        EXPECT_EQ(TestFiles::read(diskBoundaryHome("Caches/other/keep.bin")), QByteArray(70, 'k'));
        EXPECT_FALSE(QFile::exists(app("a.bin")));
        EXPECT_FALSE(QFile::exists(app("deep")));
        EXPECT_TRUE(QFile::exists(app("shared")));
    }

    std::unique_ptr<ScopedMount> m_mount;
    QString m_mounted;
};

} // namespace

// The removal of a folder goes around a mount inside it: the rest goes, the
// folder stays (it cannot become empty) and the answer says why.
TEST_P(DiskBoundaryTest, ARemovalLeavesWhatIsMountedInsideAndSaysWhy)
{
    QString why;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(FileRemover::instance().removeScanned(app(), ScannedIdentity::of(app()), &why));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(why, DiskBoundary::insideReason());
    EXPECT_TRUE(contains(log, "on another disk")) << log;
    expectOnlyTheFolderOwnFilesWent();

    testing::internal::CaptureStderr();
    EXPECT_EQ(FileRemover::instance().remove(app()), FileRemover::Removal::Failed);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "a folder inside it is on another disk"));
    expectOnlyTheFolderOwnFilesWent();
}

// A mount's root chosen itself is neither removed nor moved, whatever way.
TEST_P(DiskBoundaryTest, AMountRootItselfStays)
{
    const QString shared = app("shared");
    QString why;
    EXPECT_FALSE(FileRemover::instance().removeScanned(shared, ScannedIdentity::of(shared), &why));
    EXPECT_EQ(why, DiskBoundary::itemReason());
    why.clear();
    EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(shared, ScannedIdentity::of(shared), nullptr, &why));
    EXPECT_EQ(why, DiskBoundary::itemReason());
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileRemover::instance().remove(shared), FileRemover::Removal::Failed);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(), "it is on another disk"));
    EXPECT_TRUE(QFile::exists(m_mounted));
    EXPECT_TRUE(QFile::exists(diskBoundaryHome("Caches/other/keep.bin")));
    EXPECT_TRUE(QDir(FileRemover::trashPath()).isEmpty());
}

// Sums count the folder's own files only; walks show the mount, never enter it.
TEST_P(DiskBoundaryTest, SizesAndWalksStopAtTheMount)
{
    EXPECT_EQ(JunkFolderWalk::directorySize(app()), 150);
    EXPECT_EQ(JunkFolderWalk::packageSize(app()), 150);
    EXPECT_EQ(JunkFolderWalk::directorySizes({app(), diskBoundaryHome("Caches/other")}), (QList<qint64>{150, 70}));

    QMutex lock;
    QSet<QString> seen;
    JunkFolderWalk::walkTree(
        {diskBoundaryHome("Caches")}, JunkFolderWalk::WalkOptions(), [&](const QString &path, const JunkFolderWalk::Entry &) {
            EXPECT_EQ(DiskBoundary::stopsAt(path), path == app("shared")) << path.toStdString();
            QMutexLocker locker(&lock);
            seen.insert(path);
            return JunkFolderWalk::Visit::Enter;
        });
    EXPECT_TRUE(seen.contains(app("shared")));
    EXPECT_TRUE(seen.contains(app("deep/b.bin")));
    for (const QString &path : seen)
        EXPECT_FALSE(path.startsWith(app("shared/"))) << path.toStdString();
}

// The Trash on another disk: the copy never carries what is mounted inside,
// so nothing moves and the original stays whole.
TEST_P(DiskBoundaryTest, AMoveToTheTrashOnAnotherDiskLeavesTheItemWhole)
{
    const ScopedMount trash(ScopedMount::Kind::Tmpfs, FileRemover::trashPath());
    if (!trash.mounted())
        GTEST_SKIP() << "no Trash of its own can be mounted here";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(FileRemover::instance().moveToTrash(app()));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(log, "on another disk")) << log;
    EXPECT_TRUE(QDir(FileRemover::trashPath()).isEmpty());
    EXPECT_EQ(TestFiles::read(app("a.bin")), QByteArray(100, 'a'));
    EXPECT_EQ(TestFiles::read(app("deep/b.bin")), QByteArray(50, 'b'));
    EXPECT_TRUE(QFile::exists(m_mounted));
}

INSTANTIATE_TEST_SUITE_P(Mounts, DiskBoundaryTest, ::testing::Values(ScopedMount::Kind::Tmpfs, ScopedMount::Kind::Bind),
    [](const ::testing::TestParamInfo<ScopedMount::Kind> &info) { return std::string(ScopedMount::name(info.param)); });

// A file mounted over a file of the folder (a bind mount of a single file)
// stays with its folder, and the answer says why: a file, not a folder.
TEST(DiskBoundaryFileTest, AFileMountedOverAFileStays)
{
    TestFiles::write(diskBoundaryHome("Documents/Thesis-final.docx"), "the thesis");
    TestFiles::write(diskBoundaryHome("Caches/app/a.bin"), "cache");
    TestFiles::write(diskBoundaryHome("Caches/app/view.docx"), "");
    const ScopedMount mount(
        ScopedMount::Kind::Bind, diskBoundaryHome("Caches/app/view.docx"), diskBoundaryHome("Documents/Thesis-final.docx"));
    if (!mount.mounted())
        GTEST_SKIP() << "bind mounts are not allowed here";
    QString why;
    EXPECT_FALSE(
        FileRemover::instance().removeScanned(diskBoundaryHome("Caches/app"), ScannedIdentity::of(diskBoundaryHome("Caches/app")), &why));
    EXPECT_EQ(why, DiskBoundary::fileInsideReason());
    EXPECT_EQ(TestFiles::read(diskBoundaryHome("Documents/Thesis-final.docx")), "the thesis");
    EXPECT_FALSE(QFile::exists(diskBoundaryHome("Caches/app/a.bin")));
}
