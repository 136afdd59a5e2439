#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/PrivateNames.h"
#include "platform/ScannedIdentity.h"
#include "support/LeftPrivateNames.h"
#include "support/ScopedMount.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString mountNeverTravelsHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

QStringList mountNeverTravelsEntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// An application in Downloads with something mounted inside, at a name with
// a space (the mount table writes it escaped): a tmpfs holding the user's
// thesis, or a bind mount of a folder of Documents.
class MountNeverTravelsTest : public ::testing::TestWithParam<ScopedMount::Kind>
{
protected:
    void SetUp() override
    {
        TestFiles::write(app("Contents/Info.plist"), "plist");
        TestFiles::write(app("Contents/MacOS/tool"), "binary");
        TestFiles::write(mountNeverTravelsHome("Documents/Keep/keep.txt"), "kept");
        m_mount = std::make_unique<ScopedMount>(GetParam(), app("Contents/shared files"), mountNeverTravelsHome("Documents/Keep"));
        if (!m_mount->mounted())
            GTEST_SKIP() << ScopedMount::name(GetParam()) << " mounts are not allowed here";
        m_mounted = GetParam() == ScopedMount::Kind::Tmpfs ? app("Contents/shared files/Thesis-final.docx")
                                                           : app("Contents/shared files/keep.txt");
        if (GetParam() == ScopedMount::Kind::Tmpfs)
            TestFiles::write(m_mounted, "the thesis");
        m_content = TestFiles::read(m_mounted);
    }
    void TearDown() override { m_mount.reset(); }

    static QString app(const QString &relative = QString())
    {
        const QString bundle = mountNeverTravelsHome("Downloads/Old Things/Tool.app");
        return relative.isEmpty() ? bundle : bundle + "/" + relative;
    }

    // Everything where it was, the mount still reached through its own path.
    void expectAllInPlace()
    {
        EXPECT_EQ(TestFiles::read(app("Contents/Info.plist")), "plist");
        EXPECT_EQ(TestFiles::read(m_mounted), m_content);
        EXPECT_TRUE(DiskBoundary::stopsAt(app("Contents/shared files")));
        EXPECT_TRUE(mountNeverTravelsEntriesOf(FileRemover::trashPath()).isEmpty());
        EXPECT_TRUE(mountNeverTravelsEntriesOf(mountNeverTravelsHome("Downloads/Elsewhere")).isEmpty());
        EXPECT_TRUE(LeftPrivateNames::under(mountNeverTravelsHome("Downloads")).isEmpty());
        EXPECT_TRUE(mountNeverTravelsEntriesOf(PrivateNames::folder()).isEmpty());
    }

    std::unique_ptr<ScopedMount> m_mount;
    QString m_mounted;
    QByteArray m_content;
};

} // namespace

// A rename on the same disk would carry the mount into the Trash (or
// wherever the folder goes), where emptying the Trash reaches it: the folder
// stays, every way it is asked to move, and the line says why.
TEST_P(MountNeverTravelsTest, AFolderWithAMountInsideStaysWhereItIs)
{
    QDir().mkpath(mountNeverTravelsHome("Downloads/Elsewhere"));
    QDir().mkpath(FileRemover::trashPath());
    const ScannedIdentity scanned = ScannedIdentity::of(app());
    QString why;
    EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(app(), scanned, nullptr, &why));
    EXPECT_EQ(why, DiskBoundary::insideReason());
    expectAllInPlace();

    testing::internal::CaptureStderr();
    EXPECT_FALSE(FileRemover::instance().moveToTrash(app()));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("a folder inside it is on another disk"), std::string::npos) << log;
    expectAllInPlace();

    why.clear();
    int error = -1;
    EXPECT_FALSE(
        FileRemover::instance().moveScannedTo(app(), scanned, mountNeverTravelsHome("Downloads/Elsewhere"), "Tool.app", &why, &error));
    EXPECT_EQ(why, DiskBoundary::insideReason());
    EXPECT_EQ(error, 0);
    expectAllInPlace();
}

INSTANTIATE_TEST_SUITE_P(Mounts, MountNeverTravelsTest, ::testing::Values(ScopedMount::Kind::Tmpfs, ScopedMount::Kind::Bind),
    [](const ::testing::TestParamInfo<ScopedMount::Kind> &info) { return std::string(ScopedMount::name(info.param)); });

// What the mount table tells of a folder: what lies below it, however deep
// and whatever bytes its names hold, and nothing of a sibling that only
// begins with its name.
TEST(MountedBelowTest, TheMountTableTellsWhatLiesBelowAFolder)
{
    TestFiles::write(mountNeverTravelsHome("Documents/Passwords.kdbx"), "secret");
    struct Case
    {
        const char *name;
        QString folder; // below the home
        QString mountAt; // below the home
        ScopedMount::Kind kind;
        DiskBoundary::Inside expected;
    };
    const std::vector<Case> cases{
        {"a folder deep inside", "Caches/app", "Caches/app/a/b/c", ScopedMount::Kind::Tmpfs, DiskBoundary::Inside::Folder},
        {"a single file", "Caches/app", "Caches/app/token", ScopedMount::Kind::Bind, DiskBoundary::Inside::File},
        {"names with a tab, a backslash and a line break", "Caches/odd\tname\\x", "Caches/odd\tname\\x/in\nside", ScopedMount::Kind::Tmpfs,
            DiskBoundary::Inside::Folder},
        {"a sibling whose name begins the same", "Caches/app", "Caches/app2/shared", ScopedMount::Kind::Tmpfs,
            DiskBoundary::Inside::Nothing},
        {"the folder itself", "Caches/app", "Caches/app", ScopedMount::Kind::Tmpfs, DiskBoundary::Inside::Nothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(mountNeverTravelsHome("Caches")).removeRecursively();
        QDir().mkpath(mountNeverTravelsHome(c.folder));
        if (c.kind == ScopedMount::Kind::Bind)
            TestFiles::write(mountNeverTravelsHome(c.mountAt), "");
        const ScopedMount mount(c.kind, mountNeverTravelsHome(c.mountAt), mountNeverTravelsHome("Documents/Passwords.kdbx"));
        if (!mount.mounted())
            GTEST_SKIP() << "mounts are not allowed here";
        QByteArray name;
        const int parent = FileRemover::openParent(mountNeverTravelsHome(c.folder), &name);
        ASSERT_GE(parent, 0);
        EXPECT_EQ(DiskBoundary::mountedBelow(parent, name), c.expected);
        ::close(parent);
    }
}

// A single file bind-mounted inside a cache folder (a token that is really
// the user's password store) is another disk: no size counts it, a removal
// of the folder leaves it and says a file inside is on another disk, and
// chosen itself it is neither removed nor moved.
TEST(MountedFileTest, ABindMountedFileIsNeitherCountedNorRemoved)
{
    TestFiles::write(mountNeverTravelsHome("Documents/Passwords.kdbx"), QByteArray(5000, 'p'));
    TestFiles::write(mountNeverTravelsHome("Caches/app/cache.db"), QByteArray(100, 'c'));
    TestFiles::write(mountNeverTravelsHome("Caches/app/deep/more.bin"), QByteArray(50, 'm'));
    TestFiles::write(mountNeverTravelsHome("Caches/app/deep/token"), "");
    const ScopedMount mount(
        ScopedMount::Kind::Bind, mountNeverTravelsHome("Caches/app/deep/token"), mountNeverTravelsHome("Documents/Passwords.kdbx"));
    if (!mount.mounted())
        GTEST_SKIP() << "bind mounts are not allowed here";

    EXPECT_EQ(JunkFolderWalk::directorySize(mountNeverTravelsHome("Caches/app")), 150);
    EXPECT_EQ(JunkFolderWalk::packageSize(mountNeverTravelsHome("Caches/app")), 150);
    EXPECT_EQ(JunkFolderWalk::directorySizes({mountNeverTravelsHome("Caches/app"), mountNeverTravelsHome("Caches/app/deep")}),
        (QList<qint64>{150, 50}));

    const QString token = mountNeverTravelsHome("Caches/app/deep/token");
    QString why;
    EXPECT_FALSE(FileRemover::instance().removeScanned(token, ScannedIdentity::of(token), &why));
    EXPECT_EQ(why, DiskBoundary::itemReason());
    why.clear();
    EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(token, ScannedIdentity::of(token), nullptr, &why));
    EXPECT_EQ(why, DiskBoundary::itemReason());
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileRemover::instance().remove(token), FileRemover::Removal::Failed);
    const std::string itemLog = testing::internal::GetCapturedStderr();
    EXPECT_NE(itemLog.find("(it is on another disk)"), std::string::npos) << itemLog;

    why.clear();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(FileRemover::instance().removeScanned(
        mountNeverTravelsHome("Caches/app"), ScannedIdentity::of(mountNeverTravelsHome("Caches/app")), &why));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(why, DiskBoundary::fileInsideReason());
    EXPECT_NE(log.find("Not removed (a file inside it is on another disk)"), std::string::npos) << log;
    EXPECT_EQ(log.find("a folder inside it"), std::string::npos) << log;
    EXPECT_EQ(TestFiles::read(mountNeverTravelsHome("Documents/Passwords.kdbx")), QByteArray(5000, 'p'));
    EXPECT_EQ(TestFiles::read(token), QByteArray(5000, 'p'));
    EXPECT_FALSE(QFile::exists(mountNeverTravelsHome("Caches/app/cache.db")));
    EXPECT_FALSE(QFile::exists(mountNeverTravelsHome("Caches/app/deep/more.bin")));
    // What is left counts nothing: the folder is no longer worth offering.
    EXPECT_EQ(JunkFolderWalk::directorySize(mountNeverTravelsHome("Caches/app")), 0);
}
