// Times a move of a folder of many small files to a Trash on another disk
// against `mv` into a folder on that same disk followed by `sync -f` there,
// on identical folders, and prints the ratio of times (moravel / mv + sync).
// Both leave the folder whole on the disk and nothing where it was; the
// bench checks that both copies hold the same names and sizes.
//
//   cross_disk_move_bench [files] [source folder]
//
// The default is 50,000 files of up to 8 KB in 100 folders, made under
// /dev/shm (a tmpfs), moved to a home under the temporary folder (its
// disk); the output names both file systems.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/FileRemover.h"
#include "platform/JournalLock.h"
#include "platform/MoveLeftovers.h"
#include "platform/ScannedIdentity.h"
#include "support/BenchFiles.h"
#include "support/BenchHome.h"
#include "support/BenchProgram.h"
#include "support/BenchTimer.h"

namespace {

bool makeFolder(const QString &folder, int files)
{
    for (int i = 0; i < files; ++i) {
        const QString path = QStringLiteral("%1/part %2/file %3.txt").arg(folder).arg(i % 100).arg(i);
        if (i < 100 && !QDir().mkpath(QFileInfo(path).path()))
            return false;
        if (!BenchFiles::writeFilled(QFile::encodeName(path), (i * 37) % 8192))
            return false;
    }
    return true;
}

// Every file below the folder with its size.
QMap<QString, qint64> contentsOf(const QString &folder)
{
    QMap<QString, qint64> found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found.insert(path.mid(folder.size()), QFileInfo(path).size());
    }
    return found;
}

QString fileSystemOf(const QString &path)
{
    struct statfs fs;
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return QStringLiteral("unknown");
    switch (fs.f_type) {
    case TMPFS_MAGIC:
        return QStringLiteral("tmpfs");
    case EXT4_SUPER_MAGIC:
        return QStringLiteral("ext4");
    case XFS_SUPER_MAGIC:
        return QStringLiteral("xfs");
    case BTRFS_SUPER_MAGIC:
        return QStringLiteral("btrfs");
    default:
        return QStringLiteral("type 0x%1").arg(qulonglong(fs.f_type), 0, 16);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? atoi(argv[1]) : 50000;
    const QString sourceRoot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/dev/shm");
    if (!BenchProgram::ensure(QStringLiteral("mv"), QStringLiteral("coreutils"))
        || !BenchProgram::ensure(QStringLiteral("sync"), QStringLiteral("coreutils")))
        return 1;
    const BenchHome work(QStringLiteral("moravel-move-bench"));
    QTemporaryDir source(sourceRoot + QStringLiteral("/moravel-move-bench-XXXXXX"));
    if (!work.isValid() || !source.isValid()) {
        std::fprintf(stderr, "cannot make the folders\n");
        return 1;
    }
    const QString trash = FileRemover::trashPath();
    const QString peerFolder = work.home() + QStringLiteral("/moved");
    QDir().mkpath(trash);
    QDir().mkpath(peerFolder);
    struct stat from;
    struct stat to;
    if (::stat(QFile::encodeName(source.path()).constData(), &from) != 0 || ::stat(QFile::encodeName(trash).constData(), &to) != 0
        || from.st_dev == to.st_dev) {
        std::fprintf(stderr, "%s and %s are on the same file system; pass a source folder on another one\n", qPrintable(source.path()),
            qPrintable(trash));
        return 1;
    }
    const QString ours = source.path() + QStringLiteral("/Project");
    const QString theirs = source.path() + QStringLiteral("/Project copy");
    if (!makeFolder(ours, files) || !makeFolder(theirs, files)) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    if (!JournalLock::hold()) {
        std::fprintf(stderr, "cannot hold the journal\n");
        return 1;
    }
    std::printf("%d files from %s (%s) to %s (%s)\n", files, qPrintable(source.path()), qPrintable(fileSystemOf(source.path())),
        qPrintable(work.home()), qPrintable(fileSystemOf(work.home())));

    // Both start from a disk with nothing waiting to be written.
    ::sync();
    BenchTimer timer;
    QString why;
    QString trashed;
    const bool moved = FileRemover::instance().moveScannedToTrash(ours, ScannedIdentity::of(ours), &trashed, &why);
    MoveLeftovers::waitUntilDone(600000);
    const double oursSeconds = timer.seconds();

    ::sync();
    timer.restart();
    const BenchProgram::Run mv = BenchProgram::run(QStringLiteral("mv"), QStringList{theirs, peerFolder});
    const BenchProgram::Run sync = BenchProgram::run(QStringLiteral("sync"), QStringList{QStringLiteral("-f"), peerFolder});
    const double theirsSeconds = timer.seconds();

    const QMap<QString, qint64> oursNow = contentsOf(trashed);
    const QMap<QString, qint64> theirsNow = contentsOf(peerFolder + QStringLiteral("/Project copy"));
    const bool agree = moved && mv.exitCode == 0 && sync.exitCode == 0 && !QFileInfo::exists(ours) && !QFileInfo::exists(theirs)
        && oursNow.size() == files && oursNow == theirsNow;
    std::printf("moravel: %.2f s\nmv + sync -f: %.2f s (mv %.2f s, sync -f %.2f s)\nratio moravel/(mv + sync -f): %.2f\n%s\n", oursSeconds,
        theirsSeconds, mv.ms / 1000, sync.ms / 1000, oursSeconds / theirsSeconds,
        agree ? "both moved every file whole" : qPrintable(QStringLiteral("MISMATCH %1").arg(why)));
    return agree ? 0 : 1;
}
