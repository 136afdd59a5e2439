// Times a full system-junk scan of a large cache tree against `du -s` of the
// same tree, both with a warm cache, and prints the ratio engine / du.
//
//   junk_scan_bench [apps] [folders per app] [files per folder]
//
// The default tree has 100 x 100 folders of 20 files: 200,000 files in about
// 10,000 folders, built under a temporary home that is removed afterwards.

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

#include "ScanCode/KypCleanManager.h"
#include "platform/JunkFolderWalk.h"
#include "support/BenchFiles.h"
#include "support/BenchHome.h"
#include "support/BenchProgram.h"
#include "support/BenchTimer.h"

namespace {

double timeDu(const QString &folder)
{
    return BenchProgram::run(QStringLiteral("du"), {QStringLiteral("-s"), folder}).ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int apps = argc > 1 ? std::atoi(argv[1]) : 100;
    const int folders = argc > 2 ? std::atoi(argv[2]) : 100;
    const int files = argc > 3 ? std::atoi(argv[3]) : 20;

    const BenchHome bench;
    if (!bench.isValid())
        return 2;
    const QString home = bench.home();
    const QString caches = home + QStringLiteral("/Library/Caches");

    std::printf("building %d x %d folders of %d files under %s ...\n", apps, folders, files, qPrintable(home));
    std::fflush(stdout);
    // Mostly small files, every tenth empty.
    const qint64 count = BenchFiles::buildCaches(caches, apps, folders, files, 4000);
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
        const BenchTimer timer;
        if (!engine->scanDiskFile()) {
            std::fprintf(stderr, "the scan did not run\n");
            return 2;
        }
        bestEngine = std::min(bestEngine, timer.ms());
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
