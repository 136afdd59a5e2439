/*
 * Adds up the sizes and content identities of counted files, then compares two such records by
 * size, by number of files and last by a digest that is kept after its first use.
 */
#include "duplicates/DirObj.h"

#include <algorithm>

#include "public/CommonFunction.h"

void DirObj::addFile(qint64 size, const QString &identity, const DupFileInfoPtr &copy)
{
    m_size += size;
    m_files.append(identity);
    if (copy)
        m_imageFiles.append(copy);
}

QString DirObj::fingerprint()
{
    // A digest once set is returned as it is, so files have to be added before the first call.
    if (m_md5.isNull()) {
        std::sort(m_files.begin(), m_files.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
        m_md5 = CommonFunction::addMD5(m_files);
    }
    return m_md5;
}

bool DirObj::isEqual(DirObj &other)
{
    if (m_size != other.m_size)
        return false;
    if (m_files.size() != other.m_files.size())
        return false;
    return fingerprint() == other.fingerprint();
}
