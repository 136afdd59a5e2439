// Times the large and old files engine's full scan (scanOldFile_New through
// the real MetadataQuery) against `gdu -n -p -s -a` and
// `du -s --apparent-size -B1` on one generated tree, all with a warm cache,
// and prints the times, entries per second, the ratios ours/gdu and ours/du,
// and the growth of peak resident size per entry walked.
//
//   large_old_bench [top folders] [sub-folders each] [files per sub-folder]
//
// The default tree has 1,000 x 100 folders of 4 files (the top folders in
// parts of a hundred): about 100,000 folders and 400,000 files under a
// temporary home that is removed afterwards. One
// file in 200 is a sparse file of 5 MB to several GB (ftruncate) dated across
// the five age buckets and outside them; a few packages, hidden files and
// links are added. The bench checks that the engine lists exactly the items
// placed in the buckets with their bytes, and that du and gdu agree.
//
// gdu is a peer, run as a program only: when it is missing the bench installs
// the Debian package with `apt-get install -y gdu` and says so.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "large-old/OldFileScan.h"
#include "platform/Dispatch.h"
#include "platform/JunkFolderWalk.h"
#include "support/BenchHome.h"
#include "support/BenchMemory.h"
#include "support/BenchProgram.h"
#include "support/BenchTimer.h"

namespace {

constexpr qint64 kYear = 31536000;

struct Tree
{
    // Every entry below the root, and the folders among them.
    qint64 entries = 0;
    qint64 folders = 0;
    // What the engine must list: path -> bytes.
    QHash<QString, qint64> expected;
};

bool makeFile(const QByteArray &path, qint64 size, qint64 mtime)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = size == 0 || ::ftruncate(fd, size) == 0;
    if (mtime != 0) {
        struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ok = ok && ::futimens(fd, times) == 0;
    }
    ::close(fd);
    return ok;
}

bool setTime(const QByteArray &path, qint64 mtime)
{
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    return ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// The age of the n-th large file: inside each of the five buckets, then a
// day in the future and beyond the oldest bucket.
qint64 ageOf(int n)
{
    static const qint64 ages[] = {86400 * 10, kYear / 4 + 86400, kYear / 2 + 86400, kYear + 86400, 3 * kYear, -86400, 33 * kYear};
    return ages[n % 7];
}

qint64 sizeOf(int n)
{
    static const qint64 sizes[] = {5000000, 5000001, 9999999, 10000000, 250000000, 999999999, 1000000000, 4000000000LL, 4999999};
    return sizes[n % 9];
}

bool listed(qint64 size, qint64 age)
{
    // The query returns sizes above 5,000,000; buckets end below 1 TB and 1,009,152,000 s back.
    return size > 5000000 && size < 1000000000000LL && age >= 0 && age < 1009152000;
}

bool buildTree(const QString &root, int tops, int subs, int files, qint64 now, Tree *tree)
{
    int big = 0;
    for (int t = 0; t < tops; ++t) {
        for (int s = 0; s < subs; ++s) {
            // A hundred top folders per part: gdu counts the folder it is
            // given as one 4096-byte block whatever its size, so the root
            // stays small enough to take one block and the totals compare.
            const QString folder = QStringLiteral("%1/part%2/top%3/sub%4").arg(root).arg(t / 100).arg(t).arg(s);
            if (!QDir().mkpath(folder))
                return false;
            const QByteArray prefix = QFile::encodeName(folder) + '/';
            for (int f = 0; f < files; ++f) {
                const qint64 index = (qint64(t) * subs + s) * files + f;
                QByteArray name = prefix + "file" + QByteArray::number(f);
                qint64 size = (index * 37) % 4000;
                qint64 mtime = 0;
                if (index % 200 == 7) {
                    const int n = big++;
                    size = sizeOf(n);
                    const qint64 age = ageOf(n / 9);
                    mtime = now - age;
                    name += n % 5 == 0 ? ".mov" : ".bin";
                    if (listed(size, age))
                        tree->expected.insert(QFile::decodeName(name), size);
                }
                if (!makeFile(name, size, mtime))
                    return false;
            }
        }
    }

    // Packages: listed as one item with their total; their insides never.
    const QByteArray extras = QFile::encodeName(root) + "/extras";
    QDir().mkpath(QFile::decodeName(extras + "/Big.app/Contents/MacOS"));
    makeFile(extras + "/Big.app/Contents/MacOS/big", 300000000, 0);
    makeFile(extras + "/Big.app/Contents/Info.plist", 0, 0);
    setTime(extras + "/Big.app", now - 2 * kYear);
    tree->expected.insert(QFile::decodeName(extras + "/Big.app"), 300000000 + 1000);
    QDir().mkpath(QFile::decodeName(extras + "/Tiny.app/Contents"));
    makeFile(extras + "/Tiny.app/Contents/tiny", 100, 0); // a bundle below every size bucket
    QDir().mkpath(QFile::decodeName(extras + "/Plugin.bundle/Contents"));
    makeFile(extras + "/Plugin.bundle/Contents/a", 3000000, 0);
    makeFile(extras + "/Plugin.bundle/Contents/b", 4000000, 0);
    setTime(extras + "/Plugin.bundle", now - kYear / 3);
    tree->expected.insert(QFile::decodeName(extras + "/Plugin.bundle"), 7000000);
    // Hidden items and links are never listed.
    QDir().mkpath(QFile::decodeName(extras + "/.hidden"));
    makeFile(extras + "/.hidden/big", 50000000, now - 86400);
    makeFile(extras + "/.big", 50000000, now - 86400);
    if (::symlink("../part0/top0", (extras + "/toTop").constData()) != 0
        || ::symlink("Big.app/Contents/MacOS/big", (extras + "/toBig").constData()) != 0
        || ::symlink(".", (extras + "/loop").constData()) != 0)
        return false;
    return true;
}

double runPeer(const QString &program, const QStringList &arguments, qint64 *bytes)
{
    const BenchProgram::Run run = BenchProgram::run(program, arguments);
    *bytes = run.output.trimmed().split('\t').first().split(' ').first().toLongLong();
    return run.ms;
}

double runEngine(const QString &root)
{
    QEventLoop loop;
    const BenchTimer timer;
    Dispatch::async([&loop, &root] {
        OldFileScan::shareOldFileScan()->scanOldFile_New({root});
        Dispatch::mainAsync([&loop] { loop.quit(); });
    });
    loop.exec();
    const double ms = timer.ms();
    QCoreApplication::processEvents();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int tops = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int subs = argc > 2 ? std::atoi(argv[2]) : 100;
    const int files = argc > 3 ? std::atoi(argv[3]) : 4;
    if (!BenchProgram::ensure(QStringLiteral("gdu"), QStringLiteral("gdu"))) {
        std::fprintf(stderr, "gdu could not be installed\n");
        return 2;
    }

    const BenchHome base;
    if (!base.isValid())
        return 2;
    const QString root = base.home() + QStringLiteral("/Documents");

    std::printf("building %d x %d folders of %d files under %s ...\n", tops, subs, files, qPrintable(root));
    std::fflush(stdout);
    Tree tree;
    const BenchTimer building;
    if (!buildTree(root, tops, subs, files, QDateTime::currentSecsSinceEpoch(), &tree)) {
        std::fprintf(stderr, "could not build the tree\n");
        return 2;
    }
    std::atomic<qint64> entries{0};
    std::atomic<qint64> folders{0};
    JunkFolderWalk::walkTree({root}, {}, [&](const QString &, const JunkFolderWalk::Entry &entry) {
        ++entries;
        if (entry.isDir)
            ++folders;
        return JunkFolderWalk::Visit::Enter;
    });
    tree.entries = entries;
    tree.folders = folders;
    std::printf("built %lld entries (%lld folders) in %.1f s; %lld items to list\n", tree.entries, tree.folders, building.seconds(),
        qint64(tree.expected.size()));

    const QStringList duArgs{QStringLiteral("-s"), QStringLiteral("--apparent-size"), QStringLiteral("-B1"), root};
    const QStringList gduArgs{
        QStringLiteral("-n"), QStringLiteral("-p"), QStringLiteral("-s"), QStringLiteral("-a"), QStringLiteral("--no-prefix"), root};
    qint64 duBytes = 0;
    qint64 gduBytes = 0;
    runPeer(QStringLiteral("du"), duArgs, &duBytes); // warm the cache

    // The first engine run measures memory: peak growth over the scan.
    const qint64 before = BenchMemory::statusKb("VmRSS:");
    BenchMemory::resetPeak();
    runEngine(root);
    const qint64 peak = BenchMemory::statusKb("VmHWM:");
    const qint64 growth = (peak - before) * 1024;

    const int rounds = 3;
    double bestEngine = 1e300, bestGdu = 1e300, bestDu = 1e300;
    for (int round = 0; round < rounds; ++round) {
        bestDu = std::min(bestDu, runPeer(QStringLiteral("du"), duArgs, &duBytes));
        bestGdu = std::min(bestGdu, runPeer(QStringLiteral("gdu"), gduArgs, &gduBytes));
        bestEngine = std::min(bestEngine, runEngine(root));
    }

    // The engine's list against the generator's.
    OldFileScan *engine = OldFileScan::shareOldFileScan();
    QHash<QString, qint64> found;
    for (const OldTypePtr &age : engine->data()) {
        for (const OldSizeFileInfoPtr &bucket : age->data()) {
            for (const CustomFileInfoPtr &file : bucket->files())
                found.insert(file->path(), file->size());
        }
    }
    qint64 expectedBytes = 0;
    for (qint64 bytes : std::as_const(tree.expected))
        expectedBytes += bytes;
    const bool listAgrees = found == tree.expected && engine->allSize() == expectedBytes;
    const bool peersAgree = duBytes == gduBytes && duBytes > 0;

    std::printf("entries in the tree: %lld, items listed: %lld (%lld bytes)\n", tree.entries, engine->allCount(), engine->allSize());
    std::printf("engine scanOldFile_New: %8.1f ms  %9.0f entries/s (best of %d)\n", bestEngine, tree.entries / (bestEngine / 1000), rounds);
    std::printf(
        "gdu -n -p -s -a:        %8.1f ms  %9.0f entries/s  total %lld bytes\n", bestGdu, tree.entries / (bestGdu / 1000), gduBytes);
    std::printf("du -s --apparent-size:  %8.1f ms  %9.0f entries/s  total %lld bytes\n", bestDu, tree.entries / (bestDu / 1000), duBytes);
    std::printf("ratio ours/gdu: %.2f   ours/du: %.2f\n", bestEngine / bestGdu, bestEngine / bestDu);
    std::printf("peak resident growth over the scan: %lld bytes = %.1f bytes per entry walked, %.0f bytes per listed item\n", growth,
        double(growth) / double(tree.entries), double(growth) / double(std::max<qint64>(1, engine->allCount())));
    std::printf("engine list %s the generator's (%lld items, %lld bytes expected)\n", listAgrees ? "matches" : "DIFFERS FROM",
        qint64(tree.expected.size()), expectedBytes);
    std::printf("du and gdu %s\n", peersAgree ? "agree" : "DISAGREE");
    if (!listAgrees) {
        for (auto it = tree.expected.cbegin(); it != tree.expected.cend(); ++it) {
            if (found.value(it.key(), -1) != it.value())
                std::printf("  missing or wrong: %s %lld (found %lld)\n", qPrintable(it.key()), it.value(), found.value(it.key(), -1));
        }
        for (auto it = found.cbegin(); it != found.cend(); ++it) {
            if (!tree.expected.contains(it.key()))
                std::printf("  unexpected: %s %lld\n", qPrintable(it.key()), it.value());
        }
    }
    return listAgrees && peersAgree ? 0 : 1;
}
