/*
 * Orders an application's rows for display, testing for a bundle before comparing sizes, so a
 * bundle of 0 bytes still precedes larger leftovers.
 */
#include "uninstaller/SubAppFileObj.h"

#include <QFileInfo>

namespace {
bool isBundlePath(const QString &path)
{
    return QFileInfo(path).suffix() == QLatin1String("app");
}
} // namespace

int SubAppFileObj::compare(const SubAppFileObj &other) const
{
    if (isBundlePath(m_path))
        return -1;
    if (isBundlePath(other.m_path))
        return 1;
    return m_size > other.m_size ? -1 : (m_size < other.m_size ? 1 : 0);
}
