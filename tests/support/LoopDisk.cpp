/*
 * Gives a test running as root an ext4 image it can mount, unmount and mount again on another loop
 * device. The constructor makes and formats the image, and mount() gives up at once when that
 * failed. The loop descriptor is held from one mount to the next, even while the disk is
 * unmounted. The destructor unmounts first, then detaches the loop device and deletes the image.
 */
#include "support/LoopDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

LoopDisk::LoopDisk(const QString &image, int megabytes)
    : m_image(image)
{
    QFile::remove(image);
    QFile file(image);
    // The cast keeps the size in 64 bits: 32 megabytes are 33554432 bytes, but 2048 would already
    // overflow an int.
    if (::geteuid() != 0 || !file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) * 1024 * 1024))
        return;
    file.close();
    QProcess mkfs;
    mkfs.start(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image});
    m_made = mkfs.waitForFinished(60000) && mkfs.exitStatus() == QProcess::NormalExit && mkfs.exitCode() == 0;
}

LoopDisk::~LoopDisk()
{
    unmount();
    if (m_loop >= 0) {
        ::ioctl(m_loop, LOOP_CLR_FD, 0);
        ::close(m_loop);
    }
    QFile::remove(m_image);
}

// A free loop device holding the image; its descriptor, or -1.
int LoopDisk::attach()
{
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0)
        return -1;
    const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
    ::close(control);
    if (number < 0)
        return -1;
    const QByteArray node = "/dev/loop" + QByteArray::number(number);
    struct stat st;
    // Loop devices have the major number 7. A node missing from /dev, as can happen in a
    // container, is made here.
    if (::stat(node.constData(), &st) != 0 && ::mknod(node.constData(), S_IFBLK | 0660, makedev(7, unsigned(number))) != 0)
        return -1;
    const int loop = ::open(node.constData(), O_RDWR | O_CLOEXEC);
    const int image = ::open(QFile::encodeName(m_image).constData(), O_RDWR | O_CLOEXEC);
    const bool attached = loop >= 0 && image >= 0 && ::ioctl(loop, LOOP_SET_FD, image) == 0;
    // The loop device keeps its own hold on the image once attached, so this descriptor is not
    // needed in either case.
    if (image >= 0)
        ::close(image);
    if (!attached && loop >= 0)
        ::close(loop);
    return attached ? loop : -1;
}

bool LoopDisk::mount(const QString &at)
{
    if (!m_made)
        return false;
    unmount();
    // The loop it was on stays held until now, so the new one is another.
    const int loop = attach();
    if (m_loop >= 0) {
        ::ioctl(m_loop, LOOP_CLR_FD, 0);
        ::close(m_loop);
    }
    m_loop = loop;
    if (m_loop < 0)
        return false;
    QDir().mkpath(at);
    char node[64];
    ::snprintf(node, sizeof node, "/proc/self/fd/%d", m_loop);
    // readlink() writes no terminating zero, so the buffer starts zeroed and its last byte is held
    // back.
    char device[PATH_MAX] = {};
    if (::readlink(node, device, sizeof device - 1) < 0)
        return false;
    m_at = at;
    m_mounted = ::mount(device, QFile::encodeName(at).constData(), "ext4", 0, nullptr) == 0;
    return m_mounted;
}

void LoopDisk::unmount()
{
    // Whole, so the disk is never mounted twice at once; detached only when busy.
    if (m_mounted && ::umount2(QFile::encodeName(m_at).constData(), 0) != 0)
        ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
    m_mounted = false;
}

dev_t LoopDisk::device() const
{
    // Zero is the answer while nothing is mounted or when the stat fails.
    struct stat st;
    return m_mounted && ::stat(QFile::encodeName(m_at).constData(), &st) == 0 ? st.st_dev : 0;
}
