/*
 * Ties a mount to the life of an object. A descriptor on the mount's root, opened straight after
 * mounting, stands for the mount itself, while the path may lead elsewhere by the time of the
 * destructor.
 */
#include "support/ScopedMount.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

ScopedMount::ScopedMount(Kind kind, const QString &at, const QString &from)
    : m_at(at)
{
    QDir().mkpath(at);
    const QByteArray target = QFile::encodeName(at);
    if (kind == Kind::Tmpfs)
        m_mounted = ::mount("tmpfs", target.constData(), "tmpfs", 0, "size=64m") == 0;
    else if (kind == Kind::Ramfs)
        m_mounted = ::mount("ramfs", target.constData(), "ramfs", 0, nullptr) == 0;
    else
        m_mounted = ::mount(QFile::encodeName(from).constData(), target.constData(), nullptr, MS_BIND, nullptr) == 0;
    if (m_mounted)
        m_root = ::open(target.constData(), O_PATH | O_CLOEXEC);
}

ScopedMount::~ScopedMount()
{
    if (!m_mounted)
        return;
    // This link leads to the mount's root wherever it now sits. The path is the fallback when
    // there is no descriptor or this unmount fails.
    const QByteArray root = "/proc/self/fd/" + QByteArray::number(m_root);
    if (m_root < 0 || ::umount2(root.constData(), MNT_DETACH) != 0)
        ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
    // Closed last: the descriptor keeps the mount busy, which a detaching unmount tolerates.
    if (m_root >= 0)
        ::close(m_root);
}

const char *ScopedMount::name(Kind kind)
{
    switch (kind) {
    case Kind::Tmpfs:
        return "tmpfs";
    case Kind::Ramfs:
        return "ramfs";
    case Kind::Bind:
        break;
    }
    return "bind";
}
