// Times a duplicate scan of one set of many identical small files under the
// 1,024 open files of a desktop session, and checks that the scan finds the
// set whole and names no copy as changed or unopenable.
//
//   duplicate_copies_bench [files]
//
// The tree (100,000 files of 300 bytes by default, 1,000 to a folder beside
// a file of the folder's own) is
// removed afterwards. Exits 0 when every copy is in one group.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

#include "duplicates/DuplicateFile.h"
#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"
#include "support/BenchFiles.h"
#include "support/BenchHome.h"
#include "support/BenchTimer.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 fileCount = argc > 1 ? std::atoll(argv[1]) : 100000;
    const BenchHome work(QStringLiteral("moravel-copies-bench"));
    if (!work.isValid())
        return 2;
    const QString root = work.home() + QStringLiteral("/Copies");
    const QByteArray content(300, 'c');
    std::printf("writing %lld copies under %s ...\n", fileCount, qPrintable(root));
    std::fflush(stdout);
    for (qint64 i = 0; i < fileCount; ++i) {
        const QString folder = QStringLiteral("%1/f%2").arg(root).arg(i / 1000);
        // A file of its own in each folder: no two folders are copies.
        if (i % 1000 == 0
            && (!QDir().mkpath(folder) || !BenchFiles::writeBytes(folder + QStringLiteral("/own.bin"), QByteArray::number(i).repeated(50))))
            return 2;
        if (!BenchFiles::writeBytes(QStringLiteral("%1/copy%2.bin").arg(folder).arg(i), content))
            return 2;
    }

    UserDefaults::standard().setValue(QStringLiteral("DuplicateSizeManual"), true);
    UserDefaults::standard().setValue(QStringLiteral("DuplicateSize"), 0.0);
    const QString log = work.root() + QStringLiteral("/console.log");
    const int terminal = ::dup(STDERR_FILENO);
    ConsoleLog::redirectTo(log);

    struct rlimit limit;
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t saved = limit.rlim_cur;
    limit.rlim_cur = 1024;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    DuplicateFile engine;
    engine.askScan();
    const BenchTimer timer;
    engine.listDupFile_new({root});
    const double ms = timer.ms();
    const double cpu = timer.cpuSeconds();
    limit.rlim_cur = saved;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::dup2(terminal, STDERR_FILENO);

    qint64 largest = 0;
    const FileArrayList groups = engine.data();
    for (const FileArrayPtr &group : groups)
        largest = std::max<qint64>(largest, group->count());
    // The folders' own files are of a size no copy has.
    QFile logFile(log);
    const QByteArray written = logFile.open(QIODevice::ReadOnly) ? logFile.readAll() : QByteArray();
    const qint64 changed = written.count("changed while it was compared");
    const qint64 unopened = written.count("Too many open files");
    std::printf("scan: %.0f ms wall, %.2f s processor\n", ms, cpu);
    std::printf("groups: %lld, largest %lld of %lld copies\n", qint64(groups.size()), largest, fileCount);
    std::printf("\"changed\" lines: %lld, \"Too many open files\" lines: %lld\n", changed, unopened);
    return groups.size() == 1 && largest == fileCount && changed == 0 && unopened == 0 ? 0 : 1;
}
