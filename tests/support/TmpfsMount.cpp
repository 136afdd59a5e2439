/*
 * Mounts a tmpfs over a folder on construction and detaches it on destruction, but only if the
 * mount had succeeded.
 */
#include "support/TmpfsMount.h"

#include <QDir>
#include <sys/mount.h>

#include "platform/FileName.h"

TmpfsMount::TmpfsMount(const QString &folder, const QByteArray &size)
    : m_folder(FileName::encode(folder))
{
    QDir().mkpath(folder);
    m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, ("size=" + size).constData()) == 0;
}

TmpfsMount::~TmpfsMount()
{
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}
