/*
 * Leaves on disk and in the journal what three interrupted operations would leave. Each builder
 * opens the folders concerned and writes its PrivateNames record before the rename or exchange
 * that record covers. Failed steps are reported through non-fatal gtest expectations, so the
 * running test fails while the remaining steps still run. The returned paths are put together from
 * folder and name, without a look at whether anything is there.
 */
#include "support/LeftByAKill.h"

#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/MadeFile.h"
#include "platform/PrivateNames.h"
#include "support/TestFiles.h"

namespace {

// The caller closes the descriptor. On failure it is -1, and the calls that use it afterwards fail
// their own expectations too.
int openFolder(const QString &path)
{
    const int fd = ::open(FileName::encode(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path.toStdString();
    return fd;
}

// Hides the item as a removal does: written down first, then renamed.
QByteArray hide(int folder, const QByteArray &name)
{
    const QByteArray hiddenName = PrivateNames::make();
    EXPECT_FALSE(PrivateNames::record(PrivateNames::Kind::Hidden, folder, name, hiddenName).isEmpty());
    int error = 0;
    EXPECT_TRUE(FileRemover::renameNoReplace(folder, name, folder, hiddenName, &error)) << error;
    return hiddenName;
}

} // namespace

QString LeftByAKill::hidden(const QString &item)
{
    // The path is split into folder and name, so the item must be given without a trailing slash:
    // "/a/b" gives "/a" and "b", while "/a/b/" would give an empty name.
    const QFileInfo info(item);
    const int folder = openFolder(info.path());
    const QByteArray hiddenName = hide(folder, FileName::encode(info.fileName()));
    ::close(folder);
    return info.path() + QLatin1Char('/') + FileName::decode(hiddenName);
}

QString LeftByAKill::copiedAndNamed(const QString &item, const QString &folder)
{
    const QFileInfo info(item);
    // As the move reads it before its last compare.
    timespec comparedFrom{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &comparedFrom);
    const int from = openFolder(info.path());
    const QByteArray name = FileName::encode(info.fileName());
    const int to = openFolder(folder);
    const QByteArray copyName = PrivateNames::make();
    // The record is kept because it is forgotten at the end, once the copy no longer goes by its
    // private name.
    const QByteArray record = PrivateNames::record(PrivateNames::Kind::Copy, to, name, copyName);
    EXPECT_FALSE(record.isEmpty());
    const QString copyPath = folder + QLatin1Char('/') + FileName::decode(copyName);
    // cp -a keeps the times and links of everything inside a folder. A plain file gets only its
    // bytes here, so its times are set below.
    if (info.isDir())
        EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), item, copyPath}), 0) << item.toStdString();
    else
        TestFiles::write(copyPath, TestFiles::read(item));
    // A copy keeps its original's times.
    struct stat original;
    struct stat copy;
    EXPECT_EQ(::fstatat(from, name.constData(), &original, AT_SYMLINK_NOFOLLOW), 0);
    // utimensat() expects the access time first and the modification time second.
    const struct timespec times[2] = {original.st_atim, original.st_mtim};
    EXPECT_EQ(::utimensat(to, copyName.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    // Read only after the times are set, so the record below describes the copy with its final
    // times.
    EXPECT_EQ(::fstatat(to, copyName.constData(), &copy, AT_SYMLINK_NOFOLLOW), 0);
    const QByteArray going = PrivateNames::make();
    // Written before either rename, so both private names are on record while the names change.
    EXPECT_FALSE(PrivateNames::moving(from, name, going, original, to, copyName, name, copy, comparedFrom).isEmpty());
    int error = 0;
    // The original steps aside before the copy takes its name, so both are never found under the
    // item's name at once.
    EXPECT_TRUE(FileRemover::renameNoReplace(from, name, from, going, &error)) << error;
    EXPECT_TRUE(FileRemover::renameNoReplace(to, copyName, to, name, &error)) << error;
    PrivateNames::forget(record);
    ::close(from);
    ::close(to);
    return folder + QLatin1Char('/') + info.fileName();
}

// The returned private path holds `bytes` when `exchanged` is false. After an exchange it holds
// the file's old content, and `bytes` are found under the file's own name.
QString LeftByAKill::rewriteCutShort(const QString &file, const QByteArray &bytes, bool exchanged)
{
    const QFileInfo info(file);
    const int folder = openFolder(info.path());
    const QByteArray name = FileName::encode(info.fileName());
    const QByteArray fresh = PrivateNames::make();
    const QString freshPath = info.path() + QLatin1Char('/') + FileName::decode(fresh);
    // Recorded before the file is made, so there is no moment with a private file on disk that the
    // journal does not know.
    EXPECT_FALSE(PrivateNames::record(PrivateNames::Kind::Copy, folder, name, fresh).isEmpty());
    TestFiles::write(freshPath, bytes);
    struct stat original;
    struct stat made;
    EXPECT_EQ(::fstatat(folder, name.constData(), &original, AT_SYMLINK_NOFOLLOW), 0);
    // The descriptor stays on the new version whatever its name. After the exchange the private
    // name leads to the old file, so a stat by that name would describe the wrong one.
    const int madeFd = ::openat(folder, fresh.constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(madeFd, 0);
    EXPECT_EQ(::fstat(madeFd, &made), 0);
    bool bytesRead = false;
    MadeFile madeFile = MadeFile::of(madeFd, made, &bytesRead);
    EXPECT_TRUE(PrivateNames::rewriting(folder, name, fresh, original, madeFile));
    EXPECT_TRUE(bytesRead);
    if (exchanged) {
        EXPECT_EQ(::renameat2(folder, fresh.constData(), folder, name.constData(), RENAME_EXCHANGE), 0);
        // As the rewrite does: the record holds the change time its exchange left.
        EXPECT_EQ(::fstat(madeFd, &made), 0);
        madeFile.exchanged(made);
        EXPECT_TRUE(PrivateNames::rewriting(folder, name, fresh, original, madeFile));
    }
    ::close(madeFd);
    ::close(folder);
    return freshPath;
}
