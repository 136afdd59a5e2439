/*
 * Fills the record of one copy and tells whether the item at its path still matches what was
 * recorded.
 */
#include "duplicates/DupFileInfo.h"

#include "platform/FolderContents.h"

DupFileInfoPtr DupFileInfo::create(const QString &path, qint64 fileSize)
{
    auto copy = std::make_shared<DupFileInfo>();
    copy->m_path = path;
    copy->m_fileSize = fileSize;
    return copy;
}

bool DupFileInfo::recordFromDisk()
{
    const ScannedIdentity now = ScannedIdentity::of(m_path);
    // For other kinds the earlier record stays untouched.
    if (now.kind() != ScannedIdentity::Kind::File && now.kind() != ScannedIdentity::Kind::Folder)
        return false;
    m_scanned = now;
    return true;
}

bool DupFileInfo::sameItemAs(const DupFileInfo &other) const
{
    // Two copies without a record are never the same item, as their unset numbers would otherwise
    // match.
    return m_scanned.isValid() && other.m_scanned.isValid() && m_scanned.device() == other.m_scanned.device()
        && m_scanned.inode() == other.m_scanned.inode();
}

QString DupFileInfo::changedSinceScan() const
{
    if (!m_scanned.isValid())
        return QStringLiteral("the scan left no record of it");
    return m_scanned.changeAt(m_path);
}

QString DupFileInfo::contentsChangedSinceScan() const
{
    // An empty answer also covers copies without recorded contents.
    return m_contents ? m_contents->changeAt(m_path) : QString();
}
