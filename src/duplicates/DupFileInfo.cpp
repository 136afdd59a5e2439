#include "duplicates/DupFileInfo.h"

#include <QFile>
#include <sys/stat.h>

DupFileInfoPtr DupFileInfo::create(const QString &path, qint64 fileSize)
{
    auto copy = std::make_shared<DupFileInfo>();
    copy->m_path = path;
    copy->m_fileSize = fileSize;
    return copy;
}

void DupFileInfo::setScanned(quint64 device, quint64 inode, qint64 modified, bool folder)
{
    m_scanned = true;
    m_device = device;
    m_inode = inode;
    m_modified = modified;
    m_folder = folder;
}

bool DupFileInfo::recordFromDisk()
{
    struct stat st;
    if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
        return false;
    setScanned(quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_mtim.tv_sec), S_ISDIR(st.st_mode));
    return true;
}

bool DupFileInfo::sameItemAs(const DupFileInfo &other) const
{
    return m_scanned && other.m_scanned && m_device == other.m_device && m_inode == other.m_inode;
}

QString DupFileInfo::changedSinceScan() const
{
    if (!m_scanned)
        return QStringLiteral("the scan left no record of it");
    struct stat st;
    if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0)
        return QStringLiteral("it is gone");
    if (m_folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return S_ISLNK(st.st_mode) ? QStringLiteral("it was replaced by a link")
                                   : QStringLiteral("it was replaced by another kind of item");
    if (quint64(st.st_dev) != m_device || quint64(st.st_ino) != m_inode)
        return QStringLiteral("it was replaced by another item");
    if (!m_folder && (qint64(st.st_size) != m_fileSize || qint64(st.st_mtim.tv_sec) != m_modified))
        return QStringLiteral("it was changed after the scan");
    return QString();
}
