// Times a virus scan of a generated tree against `clamscan -r` loaded with
// only the same signatures, checks that both report the same infected files,
// and prints the ratio of times ours / clamscan (the whole clamscan process,
// its database load included) and our throughput next to `sha256sum` over the
// same files with a warm cache. Run it through scripts/virus-bench.sh, which
// installs clamav when clamscan is missing.
//
//   virus_scan_bench [files] [infected]
//
// The tree (20,000 files by default, sizes from 1 KB to 3 MB, about 0.8 GB)
// has no name with an extension of the skip list. The planted files are
// random binary files: two thirds are listed by their SHA-256, the others
// carry a random byte pattern at an offset that does not reach the file's end.
// The tree is removed afterwards.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVariantList>
#include <QVariantMap>
#include <cstdio>
#include <openssl/sha.h>

#include "platform/KeyedArchive.h"
#include "public/CipherKeys.h"
#include "public/DataAES.h"
#include "security/VirtualScan.h"
#include "support/BenchFiles.h"
#include "support/BenchProgram.h"
#include "support/BenchRandom.h"
#include "support/BenchTimer.h"

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    if (!BenchFiles::writeBytes(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

QString sha256Hex(const QByteArray &bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()), digest);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), SHA256_DIGEST_LENGTH).toHex());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int fileCount = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int infectedCount = argc > 2 ? std::atoi(argv[2]) : 300;
    QTemporaryDir work;
    const QString root = work.path() + "/tree";
    const QString dbDir = work.path() + "/db";
    QDir().mkpath(dbDir);

    BenchRandom random(22);
    QVariantList codes;
    QVariantList digests;
    QStringList hsb;
    QStringList ndb;
    QSet<QString> planted;
    qint64 totalBytes = 0;
    QStringList allFiles;
    for (int i = 0; i < fileCount; ++i) {
        const QString folder = root + QString("/d%1/e%2").arg(i % 50).arg(i % 7);
        QDir().mkpath(folder);
        const qint64 pick = random.between(0, 99);
        const qint64 size = pick < 85 ? random.between(1000, 16000)
            : pick < 99               ? random.between(16000, 256000)
                                      : random.between(256000, 3000000);
        QByteArray content = random.bytes(size);
        const QString path = folder + QString("/file%1.bin").arg(i);
        const bool infected = i % (fileCount / infectedCount) == 0 && planted.size() < infectedCount;
        if (infected) {
            const QString name = QString("Bench.Planted.%1").arg(i);
            if (planted.size() % 3 == 2) {
                const QByteArray pattern = random.bytes(random.between(16, 48));
                const qint64 offset = random.between(0, size - pattern.size() - 2);
                content.replace(offset, pattern.size(), pattern);
                codes.append(
                    QVariantMap{{"start_index", offset}, {"bytes", qint64(pattern.size())}, {"virus_code", pattern}, {"virus_name", name}});
                ndb.append(QString("%1:0:%2:%3").arg(name).arg(offset).arg(QString::fromLatin1(pattern.toHex())));
            } else {
                const QString digest = sha256Hex(content);
                digests.append(QVariantMap{{"md5_code", digest}, {"information", name}});
                // Size "*" needs functionality level 73.
                hsb.append(QString("%1:*:%2:73").arg(digest, name));
            }
            planted.insert(path);
        }
        writeFile(path, content);
        totalBytes += size;
        allFiles.append(path);
    }

    const CipherKeys::Pair pair = CipherKeys::pair(1);
    const QByteArray archive = KeyedArchive::encode(QVariantMap{{"code", codes}, {"md5", digests}});
    writeFile(work.path() + "/CV.data", DataAES::AES128Operation(archive, DataAES::Encrypt, pair.key, pair.iv));
    writeFile(dbDir + "/bench.hsb", hsb.join('\n').toUtf8() + '\n');
    writeFile(dbDir + "/bench.ndb", ndb.join('\n').toUtf8() + '\n');
    std::printf("tree: %d files, %.1f MB, %lld planted (%lld by pattern)\n", fileCount, totalBytes / 1e6, qint64(planted.size()),
        qint64(codes.size()));

    // Warm the cache for every reader alike.
    BenchProgram::run("sh", {"-c", QString("cat -- '%1'/*/*/* > /dev/null").arg(root)});

    VirtualScan engine;
    engine.setSignaturePath(work.path() + "/CV.data");
    engine.loadVir();
    const BenchTimer timer;
    engine.startSearchVirus({root});
    const double ours = timer.seconds();
    QSet<QString> ourFound;
    for (const ScaneOuputObjectPtr &finding : engine.virs())
        ourFound.insert(finding->path());

    const QStringList clamArgs = {"-r", "--infected", "--no-summary", "--database=" + dbDir, "--scan-archive=no", "--scan-mail=no",
        "--scan-ole2=no", "--scan-pdf=no", "--scan-html=no", "--scan-swf=no", "--scan-xmldocs=no", "--scan-hwp3=no", "--scan-onenote=no",
        "--scan-image=no", "--scan-image-fuzzy-hash=no", "--scan-pe=no", "--scan-elf=no", "--follow-dir-symlinks=0",
        "--follow-file-symlinks=0", "--max-filesize=" + QString::number(VirtualScan::maxTestedSize),
        "--max-scansize=" + QString::number(VirtualScan::maxTestedSize), root};
    const BenchProgram::Run clam = BenchProgram::run("clamscan", clamArgs);
    if (!clam.started) {
        std::fprintf(stderr, "clamscan cannot be started; run scripts/virus-bench.sh\n");
        return 2;
    }
    const double theirs = clam.ms / 1000;
    QSet<QString> clamFound;
    for (const QByteArray &line : clam.output.split('\n')) {
        if (!line.endsWith(" FOUND"))
            continue;
        const qsizetype colon = line.lastIndexOf(": ");
        clamFound.insert(QString::fromUtf8(line.left(colon)));
    }
    const QByteArray clamErrors = clam.errors.trimmed();
    if (!clamErrors.isEmpty())
        std::fprintf(stderr, "clamscan: %s\n", clamErrors.left(600).constData());

    const double hashing
        = BenchProgram::run("sh", {"-c", QString("find '%1' -type f -print0 | xargs -0 sha256sum > /dev/null").arg(root)}).ms / 1000;

    const bool agree = ourFound == clamFound && ourFound == planted;
    std::printf("moravel:   %.2f s, %zu found, %.0f MB/s\n", ours, size_t(ourFound.size()), totalBytes / 1e6 / ours);
    std::printf("clamscan:  %.2f s (whole process, database load included), %zu found\n", theirs, size_t(clamFound.size()));
    std::printf("sha256sum: %.2f s, %.0f MB/s (read and hash limit, warm cache)\n", hashing, totalBytes / 1e6 / hashing);
    std::printf("ratio moravel / clamscan: %.2f\n", ours / theirs);
    std::printf("same infected files: %s (planted %lld)\n", agree ? "yes" : "NO", qint64(planted.size()));
    return agree ? 0 : 1;
}
