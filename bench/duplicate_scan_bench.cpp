// Times a duplicate scan of a generated tree against jdupes (`jdupes -r`),
// a single-purpose duplicate finder, and against a full-content hash of the
// same tree (find and sha256sum from coreutils, one name per inode, files of
// equal digests grouped), all with a warm cache and each in a child process;
// checks that all three report the same sets of files of 70,000 bytes or
// more and that no decoy is reported, and prints the ratio of times ours /
// each peer and the peak resident memory of each. Run it through
// scripts/duplicate-bench.sh, which installs jdupes when it is missing.
//
//   duplicate_scan_bench [files] [rounds]
//
// The tree (about 50,000 files and 2 GB by default) holds exact copies of
// sizes from a few bytes to 20 MiB, most above the 70,000-byte floor;
// same-size decoys that match a real file in all three sampled windows and
// differ in one byte outside them; zero-filled files of different sizes;
// hard links to files without another copy; no hidden files; and no two
// folders with the same contents. It is removed afterwards.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "duplicates/DuplicateFile.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "support/BenchFiles.h"
#include "support/BenchHome.h"
#include "support/BenchRandom.h"
#include "support/BenchTimer.h"

namespace {

constexpr qint64 kFloor = 70000;

struct Tree
{
    qint64 files = 0;
    qint64 bytes = 0;
    QSet<QString> decoys;
};

// Folders of 100 entries in two levels; every folder holds unique files.
bool buildTree(const QString &root, qint64 fileCount, Tree *tree)
{
    BenchRandom random(20261214);
    const qint64 perFolder = 100;
    const auto folderOf = [&](qint64 i) {
        const qint64 f = i / perFolder;
        return QStringLiteral("%1/top%2/sub%3").arg(root).arg(f / 10).arg(f % 10);
    };
    QList<QPair<QString, qint64>> uniques; // path, size: candidates for decoys and links
    QByteArray content;
    QString made;
    for (qint64 i = 0; i < fileCount;) {
        const QString folder = folderOf(i);
        if (folder != made && !QDir().mkpath(folder))
            return false;
        made = folder;
        const QString name = QStringLiteral("%1/f%2").arg(folder).arg(i);
        const qint64 roll = qint64(random.next() % 1000);
        qint64 size;
        if (i < 4)
            size = 20 * 1024 * 1024 - i; // a few big files, two of them copied below
        else if (roll < 510)
            size = random.between(kFloor, 71000);
        else if (roll < 970)
            size = random.between(3, 12000);
        else
            size = random.between(71000, 200000);
        content.resize(size);
        random.fill(content);
        if (!BenchFiles::writeBytes(name + QStringLiteral(".dat"), content))
            return false;
        tree->bytes += size;
        ++i;
        ++tree->files;
        // One file in eight gets copies (one in five of those two) elsewhere.
        if (i <= 4 ? i % 2 == 0 : roll % 8 == 0) {
            const int copies = roll % 5 == 0 ? 2 : 1;
            for (int c = 0; c < copies && i < fileCount; ++c, ++i, ++tree->files) {
                const qint64 away = (i + 37 * (c + 1) * perFolder) % fileCount;
                const QString target = folderOf(away);
                QDir().mkpath(target);
                if (!BenchFiles::writeBytes(QStringLiteral("%1/copy%2.dat").arg(target).arg(i), content))
                    return false;
                tree->bytes += size;
            }
        } else if (size >= 16384) {
            uniques.append({name + QStringLiteral(".dat"), size});
        }
    }
    // Decoys, zero-filled files and hard links take the place of nothing:
    // they are extra entries in the existing folders.
    const qint64 extras = std::max<qint64>(fileCount / 100, 10);
    for (qint64 d = 0; d < extras && d < uniques.size() / 2; ++d) {
        const auto &[original, size] = uniques.at(d * 2);
        QFile in(original);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = in.readAll();
        const qint64 at = size / 6; // between the first and the second window
        bytes[at] = char(bytes[at] ^ 0x40);
        const QString decoy = QFileInfo(original).absolutePath() + QStringLiteral("/decoy%1.dat").arg(d);
        if (!BenchFiles::writeBytes(decoy, bytes))
            return false;
        tree->decoys.insert(decoy);
        tree->bytes += size;
        ++tree->files;

        const QString zeros = folderOf((d * 131) % fileCount) + QStringLiteral("/zeros%1.dat").arg(d);
        if (!BenchFiles::writeBytes(zeros, QByteArray(kFloor + d * 97, '\0')))
            return false;
        tree->bytes += kFloor + d * 97;
        ++tree->files;

        const QString linked = folderOf((d * 577 + 50) % fileCount) + QStringLiteral("/hardlink%1.dat").arg(d);
        if (::link(QFile::encodeName(uniques.at(d * 2 + 1).first).constData(), QFile::encodeName(linked).constData()) != 0)
            return false;
        ++tree->files;
    }
    return true;
}

// Sets of files of the floor or more, each sorted, the list sorted.
using Sets = QList<QStringList>;

Sets normalised(Sets sets)
{
    Sets kept;
    for (QStringList &set : sets) {
        set.removeIf([](const QString &path) { return QFileInfo(path).size() < kFloor; });
        if (set.size() < 2)
            continue;
        std::sort(set.begin(), set.end());
        kept << set;
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

Sets readSets(const QString &file)
{
    QFile in(file);
    Sets sets;
    if (!in.open(QIODevice::ReadOnly))
        return sets;
    QStringList current;
    QTextStream stream(&in);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.isEmpty()) {
            if (!current.isEmpty())
                sets << current;
            current.clear();
        } else {
            current << line;
        }
    }
    if (!current.isEmpty())
        sets << current;
    return sets;
}

struct Run
{
    double ms = 0;
    long peakKb = 0;
    int status = -1;
};

// Runs the command with its output in `out`, timing it and taking its peak
// resident memory from the kernel's account of the child.
Run runChild(const QStringList &command, const QString &out, const QString &err)
{
    std::vector<QByteArray> args;
    for (const QString &arg : command)
        args.push_back(QFile::encodeName(arg));
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const QByteArray outPath = QFile::encodeName(out);
    const QByteArray errPath = QFile::encodeName(err);

    const BenchTimer timer;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    Run run;
    struct rusage usage;
    int status = 0;
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        run.ms = timer.ms();
        run.peakKb = usage.ru_maxrss;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// The child: one scan of the root, its file groups written one path a line,
// a blank line after each group, as the peer writes them.
int scanChild(const QString &root)
{
    DuplicateFile *engine = DuplicateFile::shareDuplicateFile();
    // The scan runs on a worker while the main loop takes its notifications,
    // as in the application.
    Dispatch::async([engine, root] {
        ConsoleLog::log(QStringLiteral("scan starts"));
        engine->listDupFile_new({root});
        Dispatch::mainAsync([] { QCoreApplication::quit(); });
    });
    QCoreApplication::exec();
    QTextStream out(stdout);
    for (const FileArrayPtr &group : engine->data()) {
        for (const DupFileInfoPtr &copy : group->array())
            out << copy->path() << '\n';
        out << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--scan") == 0)
        return scanChild(QString::fromLocal8Bit(argv[2]));

    const qint64 fileCount = argc > 1 ? std::atoll(argv[1]) : 50000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const BenchHome work(QStringLiteral("moravel-dup-bench"));
    if (!work.isValid())
        return 2;
    const QString root = work.home() + QStringLiteral("/Tree");
    QDir().mkpath(root);

    std::printf("building %lld files under %s ...\n", fileCount, qPrintable(root));
    std::fflush(stdout);
    Tree tree;
    if (!buildTree(root, fileCount, &tree)) {
        std::fprintf(stderr, "could not build the tree\n");
        return 2;
    }
    std::printf("tree: %lld entries, %.2f GB, %lld decoys\n", tree.files, double(tree.bytes) / 1e9, qint64(tree.decoys.size()));

    const QString self = QCoreApplication::applicationFilePath();
    const QString ourOut = work.root() + QStringLiteral("/ours.txt");
    const QString errOut = work.root() + QStringLiteral("/stderr.txt");
    const QString emptyRoot = work.root() + QStringLiteral("/empty");
    QDir().mkpath(emptyRoot);
    const QStringList ours{self, QStringLiteral("--scan"), root};
    struct Peer
    {
        const char *name;
        QStringList command;
        QString out;
        Run best;
    };
    // The second peer: every regular file at the floor or above, one name
    // for each inode (a hard link is not a copy), its whole content hashed,
    // equal digests written as one set. Its peak memory is the largest of
    // the pipeline's processes.
    const QString hashScript = QStringLiteral(
        "find \"$1\" -type f -size +%1c -printf '%D:%i\\t%p\\n' | awk -F '\\t' '!seen[$1]++ { print $2 }' "
        "| tr '\\n' '\\0' | xargs -0 -r sha256sum | sort "
        "| awk '{ h = substr($0, 1, 64); p = substr($0, 67); if (h == prev) { if (!open) { print first; open = 1 } print p } "
        "else { if (open) print \"\"; open = 0; first = p } prev = h } END { if (open) print \"\" }'")
                                   .arg(kFloor - 1);
    QList<Peer> peers{
        {"jdupes", {QStringLiteral("jdupes"), QStringLiteral("-r"), QStringLiteral("-q"), root},
            work.root() + QStringLiteral("/jdupes.txt"), {}},
        {"sha256sum", {QStringLiteral("sh"), QStringLiteral("-c"), hashScript, QStringLiteral("sh"), root},
            work.root() + QStringLiteral("/sha256sum.txt"), {}},
    };

    // Warm the cache: one run of each, not timed.
    for (const Peer &peer : std::as_const(peers)) {
        if (runChild(peer.command, peer.out, errOut).status != 0) {
            std::fprintf(
                stderr, "a first run of %s failed%s\n", peer.name, std::strcmp(peer.name, "jdupes") == 0 ? " (is jdupes installed?)" : "");
            return 2;
        }
    }
    if (runChild(ours, ourOut, errOut).status != 0) {
        std::fprintf(stderr, "a first run of ours failed\n");
        return 2;
    }
    QFile log(errOut);
    if (log.open(QIODevice::ReadOnly))
        std::printf("our stages:\n%s", log.readAll().constData());

    Run bestOurs;
    bestOurs.ms = 1e300;
    for (Peer &peer : peers)
        peer.best.ms = 1e300;
    for (int round = 0; round < rounds; ++round) {
        for (Peer &peer : peers) {
            const Run p = runChild(peer.command, peer.out, errOut);
            if (p.ms < peer.best.ms)
                peer.best.ms = p.ms;
            peer.best.peakKb = std::max(peer.best.peakKb, p.peakKb);
        }
        const Run o = runChild(ours, ourOut, errOut);
        if (o.ms < bestOurs.ms)
            bestOurs.ms = o.ms;
        bestOurs.peakKb = std::max(bestOurs.peakKb, o.peakKb);
    }
    const Run empty = runChild({self, QStringLiteral("--scan"), emptyRoot}, work.root() + QStringLiteral("/empty.txt"), errOut);

    const Sets ourSets = normalised(readSets(ourOut));
    qint64 decoysReported = 0;
    for (const QStringList &set : readSets(ourOut)) {
        for (const QString &path : set)
            decoysReported += tree.decoys.contains(path) ? 1 : 0;
    }
    bool agree = true;
    for (const Peer &peer : std::as_const(peers)) {
        const Sets peerSets = normalised(readSets(peer.out));
        agree = agree && ourSets == peerSets;
        std::printf("sets of files >= %lld bytes: ours %lld, %s %lld: %s\n", kFloor, qint64(ourSets.size()), peer.name,
            qint64(peerSets.size()), ourSets == peerSets ? "the same" : "DIFFERENT");
    }
    std::printf("decoys reported by us: %lld\n", decoysReported);
    std::printf("ours:   %.1f ms (best of %d), peak RSS %ld KB (%ld KB with an empty folder)\n", bestOurs.ms, rounds, bestOurs.peakKb,
        empty.peakKb);
    for (const Peer &peer : std::as_const(peers))
        std::printf("%s: %.1f ms (best of %d), peak RSS %ld KB\n", peer.name, peer.best.ms, rounds, peer.best.peakKb);
    std::printf("our bytes per file: %.0f (above the empty run)\n", double(bestOurs.peakKb - empty.peakKb) * 1024.0 / double(tree.files));
    for (const Peer &peer : std::as_const(peers))
        std::printf("ratio ours/%s: %.2f\n", peer.name, bestOurs.ms / peer.best.ms);
    return agree && decoysReported == 0 ? 0 : 1;
}
