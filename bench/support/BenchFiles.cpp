/*
 * Writes the files of the benches' trees. buildCaches hands each cache folder to fillFolder, which
 * makes it and calls writeFilled once per file, while writeBytes stands apart and goes through
 * QFile. A failed write stops the run and comes back as false, or as -1 from buildCaches; what was
 * already written stays on disk.
 */
#include "support/BenchFiles.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

bool BenchFiles::writeFilled(const QByteArray &path, qint64 size, Flush flush)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // One block of 1 MiB serves every call: a file of 2.5 MiB takes writes of 1, 1 and 0.5 MiB.
    static const QByteArray bytes(1 << 20, 'x');
    bool ok = true;
    for (qint64 left = size; ok && left > 0;) {
        const qint64 part = std::min<qint64>(left, bytes.size());
        ok = ::write(fd, bytes.constData(), size_t(part)) == part;
        left -= part;
    }
    // The sync runs even after a failed write, and `&& ok` keeps that earlier failure.
    if (flush == Flush::ToDisk)
        ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    return ok;
}

bool BenchFiles::writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool BenchFiles::fillFolder(const QString &folder, int count, const QByteArray &stem, int below)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray prefix = QFile::encodeName(folder) + '/' + stem;
    for (int i = 0; i < count; ++i) {
        // With `below` 2000, file 10 is empty and file 55 gets 2035 % 2000 = 35 bytes; `below`
        // must not be 0.
        if (!writeFilled(prefix + QByteArray::number(i), i % 10 == 0 ? 0 : (i * 37) % below))
            return false;
    }
    return true;
}

qint64 BenchFiles::buildCaches(const QString &caches, int apps, int foldersPerApp, int files, int below, qint64 limit)
{
    qint64 written = 0;
    for (int a = 0; a < apps; ++a) {
        for (int f = 0; f < foldersPerApp; ++f) {
            if (limit >= 0 && written >= limit)
                return written;
            // With 20 files per folder and a limit of 50, the folders get 20, 20 and 10.
            const int count = limit < 0 ? files : int(std::min<qint64>(files, limit - written));
            if (!fillFolder(QStringLiteral("%1/com.bench.app%2/cache%3").arg(caches).arg(a).arg(f), count, QByteArray(), below))
                return -1;
            written += count;
        }
    }
    return written;
}
