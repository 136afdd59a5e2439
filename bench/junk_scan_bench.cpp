// Times a full system-junk scan of a large cache tree against `du -s` of the
// same tree, both with a warm cache, and prints the ratio engine / du.
//
//   junk_scan_bench [apps] [folders per app] [files per folder]
//
// The default tree has 100 x 100 folders of 20 files: 200,000 files in about
// 10,000 folders, built under a temporary home that is removed afterwards.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "ScanCode/KypCleanManager.h"
#include "platform/JunkFolderWalk.h"
#include "platform/RealHome.h"

namespace {

bool writeFile(const QByteArray &path, int size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    static const QByteArray bytes(4096, 'x');
    const bool ok = size == 0 || ::write(fd, bytes.constData(), size_t(size)) == size;
    ::close(fd);
    return ok;
}

qint64 buildTree(const QString &caches, int apps, int folders, int files)
{
    qint64 count = 0;
    for (int a = 0; a < apps; ++a) {
        for (int f = 0; f < folders; ++f) {
            const QString folder = QStringLiteral("%1/com.bench.app%2/cache%3").arg(caches).arg(a).arg(f);
            if (!QDir().mkpath(folder))
                return -1;
            const QByteArray prefix = QFile::encodeName(folder) + '/';
            for (int i = 0; i < files; ++i) {
                // Mostly small files, every tenth empty.
                if (!writeFile(prefix + QByteArray::number(i), i % 10 == 0 ? 0 : (i * 37) % 4000))
                    return -1;
                ++count;
            }
        }
    }
    return count;
}

double timeDu(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-s"), folder});
    du.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int apps = argc > 1 ? std::atoi(argv[1]) : 100;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 100;
    const int files = argc > 3 ? std::atoi(argv[3]) : 20;

    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/moravel-bench-XXXXXX"));
    if (!root.isValid())
        return 2;
    const QString home = root.path() + QStringLiteral("/home");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    RealHome::setOverride(home);
    const QString caches = home + QStringLiteral("/Library/Caches");

    std::printf("building %d x %d folders of %d files under %s ...\n", apps, folders, files, qPrintable(home));
    std::fflush(stdout);
    const qint64 count = buildTree(caches, apps, folders, files);
    if (count < 0) {
        std::fprintf(stderr, "could not build the tree\n");
        return 2;
    }

    KypCleanManager *engine = KypCleanManager::shareKypCLean();
    engine->initDiscPath();
    timeDu(caches); // warm the cache
    engine->scanDiskFile();

    const int rounds = 5;
    double bestDu = 1e300;
    double bestEngine = 1e300;
    for (int round = 0; round < rounds; ++round) {
        bestDu = std::min(bestDu, timeDu(caches));
        QElapsedTimer timer;
        timer.start();
        if (!engine->scanDiskFile()) {
            std::fprintf(stderr, "the scan did not run\n");
            return 2;
        }
        bestEngine = std::min(bestEngine, double(timer.nsecsElapsed()) / 1e6);
        // Drop the notifications the scan queued for the main thread.
        QCoreApplication::processEvents();
    }

    std::printf("files: %lld, items: %lld, junk size: %lld bytes\n", count, engine->totleIssueNoCheckAllModule(),
        engine->totleSizeWithoutCheckAllModule());
    // The same items and sizes as one thread summing each folder gives.
    qint64 items = 0;
    qint64 differing = 0;
    for (const ScaneOuputObjectList &module : engine->discData()) {
        for (const ScaneOuputObjectPtr &item : module) {
            ++items;
            JunkFolderWalk::Entry entry;
            if (JunkFolderWalk::entryAt(item->path(), &entry) && entry.isDir && !entry.isLink
                && JunkFolderWalk::directorySize(item->path()) != item->fileSize())
                ++differing;
        }
    }
    std::printf("items whose size differs from the serial sum: %lld of %lld\n", differing, items);
    std::printf("engine full scan: %.1f ms (best of %d)\n", bestEngine, rounds);
    std::printf("du -s:            %.1f ms (best of %d)\n", bestDu, rounds);
    std::printf("ratio engine/du:  %.2f (goal at most 0.50)\n", bestEngine / bestDu);
    return 0;
}
