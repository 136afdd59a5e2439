#include "support/ScopedMount.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>

ScopedMount::ScopedMount(Kind kind, const QString &at, const QString &from)
    : m_at(at)
{
    QDir().mkpath(at);
    const QByteArray target = QFile::encodeName(at);
    if (kind == Kind::Tmpfs)
        m_mounted = ::mount("tmpfs", target.constData(), "tmpfs", 0, "size=4m") == 0;
    else
        m_mounted = ::mount(QFile::encodeName(from).constData(), target.constData(), nullptr, MS_BIND, nullptr) == 0;
}

ScopedMount::~ScopedMount()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
}

const char *ScopedMount::name(Kind kind)
{
    return kind == Kind::Tmpfs ? "tmpfs" : "bind";
}
