#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/ScannedIdentity.h"
#include "support/ChangeSinceScan.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString scannedIdentityHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

} // namespace

// Every name survives the trip to text and back; valid names read as UTF-8,
// the screen form of a name that is not text holds no kept bytes.
TEST(FileNameTest, EveryNameComesBackAsItsBytes)
{
    const QList<QByteArray> names{
        "plain.txt",
        "caf\xc3\xa9",
        "\xf0\x9f\x98\x80 smile",
        "\xff\xfe-secret.bin",
        "caf\xc3", // cut short
        "\xed\xb2\x80", // an encoded surrogate is no text
        "\xc0\xaf", // an overlong slash
        "\xf4\x90\x80\x80", // past U+10FFFF
        "a\x80z",
    };
    for (const QByteArray &name : names) {
        const QString text = FileName::decode(name);
        EXPECT_EQ(FileName::encode(text), name) << name.toHex().constData();
        const bool valid = QString::fromUtf8(name).toUtf8() == name;
        EXPECT_EQ(FileName::hasRawBytes(text), !valid) << name.toHex().constData();
        if (valid) {
            EXPECT_EQ(text, QString::fromUtf8(name));
        }
        EXPECT_FALSE(FileName::hasRawBytes(FileName::display(text)));
    }
}

// Listings and walks keep names that are not text, by their bytes.
TEST(FileNameTest, WalksListNamesThatAreNotText)
{
    const QString folder = scannedIdentityHome("names");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QByteArray raw = QFile::encodeName(folder) + "/\xff\xfe-secret.bin";
    TestFiles::writeRaw(raw, "secret");

    const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(folder);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(FileName::encode(folder + "/" + entries.first().name), raw);

    QStringList seen;
    JunkFolderWalk::walkTree({folder}, {}, [&seen](const QString &path, const JunkFolderWalk::Entry &) {
        seen << path;
        return JunkFolderWalk::Visit::Enter;
    });
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(FileName::encode(seen.first()), raw);
    EXPECT_TRUE(ScannedIdentity::of(seen.first()).isValid());
    EXPECT_TRUE(FileRemover::instance().removeScanned(seen.first(), ScannedIdentity::of(seen.first())));
    EXPECT_FALSE(TestFiles::existsRaw(raw));
}

class ScannedIdentityChangeTest : public ::testing::TestWithParam<ChangeSinceScan::Kind>
{
protected:
    void SetUp() override
    {
        for (const char *name : {"scanned", "spare"})
            QDir(scannedIdentityHome(name)).removeRecursively();
    }
};

// What changed since the scan is never removed, and the answer says why.
TEST_P(ScannedIdentityChangeTest, AChangedItemIsNotRemoved)
{
    const QString item = scannedIdentityHome("scanned/sub/item.bin");
    TestFiles::write(item, "as scanned");
    const ScannedIdentity scanned = ScannedIdentity::of(item);
    ASSERT_TRUE(scanned.isValid());
    EXPECT_TRUE(scanned.changeAt(item).isEmpty());

    const ChangeSinceScan change(GetParam(), item, scannedIdentityHome("spare"));
    EXPECT_FALSE(scanned.changeAt(item).isEmpty());
    QString why;
    EXPECT_FALSE(FileRemover::instance().removeScanned(item, scanned, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(FileRemover::instance().moveScannedToTrash(item, scanned, nullptr, &why));
    EXPECT_TRUE(change.untouched());
}

INSTANTIATE_TEST_SUITE_P(Changes, ScannedIdentityChangeTest, ::testing::ValuesIn(ChangeSinceScan::all()),
    [](const ::testing::TestParamInfo<ChangeSinceScan::Kind> &info) {
        return QString::fromLatin1(ChangeSinceScan::name(info.param)).replace(' ', '_').toStdString();
    });

TEST(ScannedIdentityTest, AnUnchangedItemIsRemovedAndAFolderMayChangeInside)
{
    const QString file = scannedIdentityHome("kept/file.bin");
    const QString folder = scannedIdentityHome("kept/folder");
    TestFiles::write(file, "as scanned");
    TestFiles::write(folder + "/a", "a");
    const ScannedIdentity fileId = ScannedIdentity::of(file);
    const ScannedIdentity folderId = ScannedIdentity::of(folder);
    TestFiles::write(folder + "/b", "new inside");
    EXPECT_TRUE(FileRemover::instance().removeScanned(file, fileId));
    EXPECT_TRUE(FileRemover::instance().removeScanned(folder, folderId));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(folder));
    // Gone is not removed by this call.
    QString why;
    EXPECT_FALSE(FileRemover::instance().removeScanned(file, fileId, &why));
    EXPECT_EQ(why, "it is gone");
}

namespace {
// The home's Trash and /dev/shm on different file systems, or a skip.
bool secondFileSystem()
{
    struct stat homeStat;
    struct stat shm;
    return ::stat("/dev/shm", &shm) == 0 && ::stat(QFile::encodeName(TestEnvironment::home()).constData(), &homeStat) == 0
        && homeStat.st_dev != shm.st_dev && ::access("/dev/shm", W_OK) == 0;
}
} // namespace

// Across file systems a sparse file keeps its holes: a 256 MB file with 4 KB
// of data takes a few blocks in the Trash, not 256 MB.
TEST(TrashAcrossDevices, ASparseFileKeepsItsHoles)
{
    if (!secondFileSystem())
        GTEST_SKIP() << "no second writable file system";
    QTemporaryDir other("/dev/shm/moravel-sparse-XXXXXX");
    ASSERT_TRUE(other.isValid());
    const QString item = other.path() + "/disk.img";
    const QByteArray encoded = QFile::encodeName(item);
    const int fd = ::open(encoded.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    const qint64 length = 256LL * 1024 * 1024;
    ASSERT_EQ(::pwrite(fd, "head", 4, 0), 4);
    ASSERT_EQ(::pwrite(fd, "tail", 4, length - 4), 4);
    ::close(fd);

    QString where;
    ASSERT_TRUE(FileRemover::instance().moveToTrash(item, &where));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(where).constData(), &st), 0);
    EXPECT_EQ(st.st_size, length);
    EXPECT_LT(qint64(st.st_blocks) * 512, 16LL * 1024 * 1024);
    QFile copy(where);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.read(4), "head");
    ASSERT_TRUE(copy.seek(length - 4));
    EXPECT_EQ(copy.read(4), "tail");
    ASSERT_TRUE(copy.seek(length / 2));
    EXPECT_EQ(copy.read(4), QByteArray(4, '\0'));
    EXPECT_FALSE(TestFiles::existsRaw(encoded));
    QFile::remove(where);
}

// A Trash on a disk too small for the item: nothing is copied, the item
// stays and the move fails.
TEST(TrashAcrossDevices, ATrashWithoutRoomTakesNothing)
{
    const QString trash = FileRemover::trashPath();
    QDir(trash).removeRecursively();
    QDir().mkpath(trash);
    if (::mount("tmpfs", QFile::encodeName(trash).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    const std::shared_ptr<void> unmount(nullptr, [trash](void *) { ::umount2(QFile::encodeName(trash).constData(), MNT_DETACH); });
    const QString item = scannedIdentityHome("big/data.bin");
    TestFiles::write(item, QByteArray(3 * 1024 * 1024, 'd'));

    EXPECT_FALSE(FileRemover::instance().moveToTrash(item));
    EXPECT_EQ(TestFiles::read(item).size(), 3 * 1024 * 1024);
    EXPECT_TRUE(QDir(trash).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}
