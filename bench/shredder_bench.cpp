// Times the shredder on a set of files (a few large, many small) against
// coreutils `shred -n 1 -u` on an identical copy, and prints the ratio of
// times (engine / shred) and both rates in MB/s. Both overwrite every byte
// once, sync and remove; the bench checks that both copies are gone.
//
//   shredder_bench [large files] [MB each] [small files]
//
// The default set is 4 files of 64 MB and 2,000 files of up to 16 KB, made
// twice under a temporary folder that is removed afterwards.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "alias-shredder/ShredderFiles.h"
#include "support/BenchFiles.h"
#include "support/BenchProgram.h"
#include "support/BenchTimer.h"

namespace {

// The set in `folder`; the paths made, empty on failure.
QStringList makeSet(const QString &folder, int large, qint64 largeBytes, int small, qint64 *total)
{
    QStringList paths;
    QDir().mkpath(folder);
    *total = 0;
    for (int i = 0; i < large + small; ++i) {
        const QString path = QStringLiteral("%1/f%2").arg(folder).arg(i);
        const qint64 size = i < large ? largeBytes : (i * 97) % 16384;
        if (!BenchFiles::writeFilled(QFile::encodeName(path), size, BenchFiles::Flush::ToDisk))
            return {};
        paths.append(path);
        *total += size;
    }
    return paths;
}

bool allGone(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (QFileInfo::exists(path))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int large = argc > 1 ? atoi(argv[1]) : 4;
    const qint64 largeBytes = (argc > 2 ? atoll(argv[2]) : 64) * 1000 * 1000;
    const int small = argc > 3 ? atoi(argv[3]) : 2000;

    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    qint64 total = 0;
    const QStringList ours = makeSet(root.path() + QStringLiteral("/ours"), large, largeBytes, small, &total);
    const QStringList theirs = makeSet(root.path() + QStringLiteral("/theirs"), large, largeBytes, small, &total);
    if (ours.isEmpty() || theirs.isEmpty()) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    std::printf("%lld files, %.1f MB per copy\n", static_cast<long long>(ours.size()), total / 1e6);

    const BenchTimer timer;
    ShredderFiles::shareShredder()->creatCleanData(ours);
    const CleanResultPtr result = ShredderFiles::shareShredder()->shredderFiles(ours);
    const double oursSeconds = timer.seconds();

    const BenchProgram::Run shred
        = BenchProgram::run(QStringLiteral("shred"), QStringList{QStringLiteral("-n"), QStringLiteral("1"), QStringLiteral("-u")} + theirs);
    const double theirsSeconds = shred.ms / 1000;

    const bool agree = allGone(ours) && allGone(theirs) && result->cannotRemovePaths().isEmpty() && result->fileCount() == ours.size()
        && shred.exitCode == 0;
    std::printf("moravel: %.2f s (%.1f MB/s)\nshred -n 1 -u: %.2f s (%.1f MB/s)\nratio moravel/shred: %.2f\n%s\n", oursSeconds,
        total / 1e6 / oursSeconds, theirsSeconds, total / 1e6 / theirsSeconds, oursSeconds / theirsSeconds,
        agree ? "both removed every file" : "MISMATCH");
    return agree ? 0 : 1;
}
