#include "shell/ApplicationIcon.h"

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/OutsideFile.h"
#include "platform/SystemReason.h"

namespace {

// Far above any icon Moravel ships.
constexpr qint64 kLargestIcon = 1024 * 1024;

// Writes beside the path and renames over it, by the path's bytes: whatever
// stood there (a pipe too) is replaced, never opened. 0 or errno.
int writeOver(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = FileName::encode(path);
    const QByteArray fresh = target + ".moravel-new";
    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int error = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() ? 0 : (errno ? errno : EIO);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(fresh.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(fresh.constData());
    return error;
}

} // namespace

QString ApplicationIcon::name()
{
    return QStringLiteral("moravel");
}

QList<int> ApplicationIcon::sizes()
{
    return {16, 24, 32, 48, 64, 128, 256};
}

QString ApplicationIcon::resourcePath(int pixels)
{
    return QStringLiteral(":/app-icon/moravel-app-%1.png").arg(pixels);
}

QString ApplicationIcon::installedPath(int pixels)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/icons/hicolor/%1x%1/apps/%2.png").arg(pixels).arg(name());
}

bool ApplicationIcon::install()
{
    bool ok = true;
    for (const int pixels : sizes()) {
        QFile source(resourcePath(pixels));
        if (!source.open(QIODevice::ReadOnly)) {
            ConsoleLog::log(QStringLiteral("Moravel's icon of %1 pixels is missing from the build").arg(pixels));
            ok = false;
            continue;
        }
        const QByteArray bytes = source.readAll();
        const QString path = installedPath(pixels);
        // Whatever stands there is looked at only as a regular file.
        const OutsideFile::Result current = OutsideFile::read(path, kLargestIcon, OutsideFile::NoLinks);
        if (current.ok && current.bytes == bytes)
            continue;
        const int error = FileName::makeFolderOf(path) ? writeOver(path, bytes) : errno;
        if (error != 0) {
            ConsoleLog::log(QStringLiteral("cannot write Moravel's icon %1: %2").arg(path, SystemReason::words(error)));
            ok = false;
        }
    }
    return ok;
}
