/*
 * Builds an ext4 file system in an image file behind a loop device and limits its write rate
 * through the cgroup block throttle. The constructor goes from limit file to image, loop device,
 * file system and mount, and stops at the first step that fails, with the reason in m_why. The
 * destructor undoes the steps recorded in m_mounted, m_device and m_image. throttle() depends on
 * the limit file and device number the constructor found.
 */
#include "support/ThrottledDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The program's standard output, trimmed; empty when it failed.
QString throttledDiskRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished() is also false when the program never started, so a missing tool ends here
    // as well as one that takes over 60 seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    // A program that succeeds without a word, as mkfs.ext4 -q does, gives "ok", so callers can
    // take an empty result as failure.
    return out.isEmpty() ? QStringLiteral("ok") : out;
}

// The block throttle's file for writes: the first hierarchy's root group
// limits every writer of the device, the flusher threads too; the unified
// one only the groups below its root.
QString throttledDiskLimitFile()
{
    const QString first = QStringLiteral("/sys/fs/cgroup/blkio/blkio.throttle.write_bps_device");
    if (QFileInfo(first).isWritable())
        return first;
    QFile own(QStringLiteral("/proc/self/cgroup"));
    if (!own.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : own.readAll().split('\n')) {
        if (!line.startsWith("0::/") || line == "0::/")
            continue;
        // Dropping the three characters "0::" keeps the leading slash: "0::/user.slice" gives
        // "/user.slice", ready to follow a root folder.
        const QString group = QString::fromUtf8(line.mid(3));
        for (const QString &root : {QStringLiteral("/sys/fs/cgroup"), QStringLiteral("/sys/fs/cgroup/unified")}) {
            if (QFileInfo(root + group + QStringLiteral("/io.max")).isWritable())
                return root + group + QStringLiteral("/io.max");
        }
    }
    return QString();
}

} // namespace

ThrottledDisk::ThrottledDisk(const QString &at, qint64 megabytes)
    : m_at(at)
{
    // Looked up before anything is created, so a machine without a throttle is left with no
    // folder, image or loop device.
    m_throttle = throttledDiskLimitFile();
    if (m_throttle.isEmpty()) {
        m_why = QStringLiteral("no block throttle can be set here");
        return;
    }
    QDir().mkpath(at);
    // The image lies beside the mount point, since a mount would hide anything inside it:
    // "/t/disk" gets "/t/disk.img".
    m_image = at + QStringLiteral(".img");
    QFile image(m_image);
    if (!image.open(QIODevice::WriteOnly) || !image.resize(megabytes * 1024 * 1024)) {
        m_why = QStringLiteral("cannot make the disk image");
        return;
    }
    image.close();
    m_device = throttledDiskRun(QStringLiteral("losetup"), {QStringLiteral("--find"), QStringLiteral("--show"), m_image});
    struct stat st;
    if (m_device.isEmpty() || ::stat(QFile::encodeName(m_device).constData(), &st) != 0 || !S_ISBLK(st.st_mode)) {
        m_why = QStringLiteral("no loop device");
        m_device.clear();
        return;
    }
    // st_rdev is the device the node stands for; st_dev would be the file system that holds the
    // node.
    m_number = st.st_rdev;
    if (throttledDiskRun(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), m_device}).isEmpty()) {
        m_why = QStringLiteral("mkfs.ext4 failed");
        return;
    }
    m_mounted = ::mount(QFile::encodeName(m_device).constData(), QFile::encodeName(at).constData(), "ext4", 0, nullptr) == 0;
    if (!m_mounted)
        m_why = QStringLiteral("cannot mount the disk");
}

ThrottledDisk::~ThrottledDisk()
{
    if (m_mounted) {
        // Lifted before the unmount, so that data still to be written is not held to the slow
        // rate.
        throttle(0);
        ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
    }
    if (!m_device.isEmpty())
        throttledDiskRun(QStringLiteral("losetup"), {QStringLiteral("--detach"), m_device});
    if (!m_image.isEmpty())
        QFile::remove(m_image);
}

bool ThrottledDisk::throttle(qint64 bytesPerSecond)
{
    if (m_throttle.isEmpty() || m_number == 0)
        return false;
    const QByteArray device = QByteArray::number(major(m_number)) + ':' + QByteArray::number(minor(m_number));
    QByteArray line;
    // For device 7:3 and 1048576 bytes the line is "7:3 wbps=1048576" in io.max and "7:3 1048576"
    // in the older file. To lift the limit, io.max wants the word "max", the older file a 0.
    if (m_throttle.endsWith(QStringLiteral("io.max")))
        line = device + " wbps=" + (bytesPerSecond > 0 ? QByteArray::number(bytesPerSecond) : QByteArray("max"));
    else
        line = device + ' ' + QByteArray::number(bytesPerSecond);
    QFile file(m_throttle);
    return file.open(QIODevice::WriteOnly) && file.write(line + '\n') == line.size() + 1;
}

void ThrottledDisk::flush() const
{
    // syncfs() accepts any descriptor on the file system, so the mounted folder itself will do.
    const int fd = ::open(QFile::encodeName(m_at).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}
