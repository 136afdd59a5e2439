#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/ScannedIdentity.h"
#include "platform/TreeCopy.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// glibc before 2.28 has no wrapper; the call itself is older.
int fileRemoverSwapExchange(const QByteArray &a, const QByteArray &b)
{
    return int(::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), 2 /* RENAME_EXCHANGE */));
}

bool inodeExists(const QString &folder, ino_t inode)
{
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        struct stat st;
        if (::lstat(FileName::encode(folder + "/" + name).constData(), &st) == 0 && st.st_ino == inode)
            return true;
    }
    return false;
}

ino_t fileRemoverSwapInodeOf(const QString &path)
{
    struct stat st;
    return ::lstat(FileName::encode(path).constData(), &st) == 0 ? st.st_ino : 0;
}

struct SwapCase
{
    const char *name;
    bool trash;
};

class FileRemoverSwapTest : public ::testing::TestWithParam<SwapCase>
{
protected:
    void SetUp() override { QDir(FileRemover::trashPath()).removeRecursively(); }

    QTemporaryDir m_dir{TestEnvironment::home() + "/swap-XXXXXX"};
};

} // namespace

// Another thread keeps exchanging the scanned file with a file that was never
// scanned while the removal by identity runs. Whatever the instant, only the
// scanned file may go, and every answer must match what happened on disk.
TEST_P(FileRemoverSwapTest, AFileSwappedInByRenameExchangeIsNeverRemoved)
{
    ASSERT_TRUE(m_dir.isValid());
    const QString folder = m_dir.path() + "/work";
    const QString scannedPath = folder + "/report.txt";
    const QString otherPath = folder + "/report.txt.saving";
    const QByteArray a = FileName::encode(scannedPath);
    const QByteArray b = FileName::encode(otherPath);
    int removed = 0;
    int refused = 0;
    for (int round = 0; round < 500; ++round) {
        TestFiles::write(scannedPath, "scanned");
        TestFiles::write(otherPath, "never scanned");
        const ScannedIdentity scanned = ScannedIdentity::of(scannedPath);
        const ino_t scannedInode = fileRemoverSwapInodeOf(scannedPath);
        const ino_t otherInode = fileRemoverSwapInodeOf(otherPath);
        std::atomic<bool> started{false};
        std::atomic<bool> done{false};
        std::thread swapper([&] {
            while (!done) {
                fileRemoverSwapExchange(a, b);
                started = true;
            }
        });
        while (!started)
            std::this_thread::yield();
        QString why;
        const bool answer = GetParam().trash ? FileRemover::instance().moveScannedToTrash(scannedPath, scanned, nullptr, &why)
                                             : FileRemover::instance().removeScanned(scannedPath, scanned, &why);
        done = true;
        swapper.join();
        ASSERT_TRUE(inodeExists(folder, otherInode)) << "round " << round << ": the file never scanned was taken";
        ASSERT_EQ(answer, !inodeExists(folder, scannedInode)) << "round " << round << ": " << why.toStdString();
        // Nothing is left under a private name.
        ASSERT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), answer ? 1 : 2);
        if (GetParam().trash) {
            // The Trash holds the scanned file under its own name, or nothing.
            const QDir trash(FileRemover::trashPath());
            ASSERT_EQ(
                trash.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), answer ? QStringList{"report.txt"} : QStringList());
            ASSERT_TRUE(!answer || inodeExists(trash.path(), scannedInode));
            QDir(trash.path()).removeRecursively();
        }
        answer ? ++removed : ++refused;
        QDir(folder).removeRecursively();
    }
    EXPECT_EQ(removed + refused, 500);
    // Not a count to reach: only a sign the rounds did not all refuse.
    EXPECT_GT(removed, 0);
}

INSTANTIATE_TEST_SUITE_P(Removals, FileRemoverSwapTest, ::testing::Values(SwapCase{"Remove", false}, SwapCase{"Trash", true}),
    [](const ::testing::TestParamInfo<SwapCase> &info) { return std::string(info.param.name); });

// What a removal found: an item it took away, one that was not there, one
// whose folder was not there, one it could not reach.
TEST(FileRemoverOutcome, TellsRemovedFromAlreadyGone)
{
    QTemporaryDir dir(TestEnvironment::home() + "/outcome-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    TestFiles::write(dir.path() + "/file", "x");
    TestFiles::write(dir.path() + "/tree/inside", "x");
    TestFiles::write(dir.path() + "/elsewhere/inside", "x");
    ASSERT_TRUE(QFile::link(dir.path() + "/elsewhere", dir.path() + "/linked"));
    const struct
    {
        const char *path;
        FileRemover::Removal expected;
    } cases[] = {
        {"/file", FileRemover::Removal::Removed},
        {"/tree", FileRemover::Removal::Removed},
        {"/file", FileRemover::Removal::AlreadyGone},
        {"/never-there", FileRemover::Removal::AlreadyGone},
        {"/no-folder/no-file", FileRemover::Removal::AlreadyGone},
        {"/linked/inside", FileRemover::Removal::Failed},
        {"relative/path", FileRemover::Removal::Failed},
    };
    for (const auto &c : cases) {
        const QString path = c.path[0] == '/' ? dir.path() + c.path : QString(c.path);
        EXPECT_EQ(FileRemover::instance().remove(path), c.expected) << c.path;
    }
    EXPECT_TRUE(QFile::exists(dir.path() + "/elsewhere/inside"));
}

// The copy reads only the file that was looked at: a pipe or another file
// put in its place is refused at once, and nothing is created.
TEST(FileRemoverCopy, ASourceSwappedAfterTheCheckIsNotCopied)
{
    QTemporaryDir dir(TestEnvironment::home() + "/copy-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QByteArray source = FileName::encode(dir.path() + "/photo.jpg");
    const QByteArray target = FileName::encode(dir.path() + "/copy.jpg");
    for (const char *swapIn : {"pipe", "file"}) {
        TestFiles::write(QString::fromUtf8(source), "jpeg");
        struct stat checked;
        ASSERT_EQ(::lstat(source.constData(), &checked), 0);
        // Put aside, not unlinked, so the new file cannot reuse its inode.
        ASSERT_EQ(::rename(source.constData(), (source + ".old").constData()), 0);
        if (QByteArray(swapIn) == "pipe")
            ASSERT_EQ(::mkfifo(source.constData(), 0600), 0);
        else
            TestFiles::write(QString::fromUtf8(source), "other");
        int error = 0;
        EXPECT_FALSE(TreeCopy::copyFile(AT_FDCWD, source, checked, AT_FDCWD, target, &error)) << swapIn;
        EXPECT_EQ(error, ENOTSUP) << swapIn;
        EXPECT_FALSE(QFile::exists(QString::fromUtf8(target))) << swapIn;
        ::unlink(source.constData());
        ::unlink((source + ".old").constData());
    }
    // A pipe named as the source is refused before it is opened.
    ASSERT_EQ(::mkfifo(source.constData(), 0600), 0);
    int error = 0;
    EXPECT_FALSE(FileRemover::copyFileNoReplace(QString::fromUtf8(source), QString::fromUtf8(target), &error));
    EXPECT_EQ(error, ENOTSUP);
}
