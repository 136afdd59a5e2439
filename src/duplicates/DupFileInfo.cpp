#include "duplicates/DupFileInfo.h"

DupFileInfoPtr DupFileInfo::create(const QString &path, qint64 fileSize)
{
    auto copy = std::make_shared<DupFileInfo>();
    copy->m_path = path;
    copy->m_fileSize = fileSize;
    return copy;
}
