/*
 * Sums, counts, checks and sorts the records of one list; the totals are worked out afresh at each
 * call, so a check mark changed elsewhere is counted at once.
 */
#include "large-old/OldFileGroup.h"

#include "public/ItemSort.h"

qint64 OldFileGroup::fileSize() const
{
    qint64 total = 0;
    for (const CustomFileInfoPtr &file : m_files)
        total += file->size();
    return total;
}

qint64 OldFileGroup::fileSizeWithCheck() const
{
    qint64 total = 0;
    for (const CustomFileInfoPtr &file : m_files) {
        if (file->isCheck())
            total += file->size();
    }
    return total;
}

qint64 OldFileGroup::fileCountWithCheck() const
{
    qint64 count = 0;
    for (const CustomFileInfoPtr &file : m_files) {
        if (file->isCheck())
            ++count;
    }
    return count;
}

int OldFileGroup::checkStatus() const
{
    return checkStatus(m_files);
}

int OldFileGroup::checkStatus(const CustomFileInfoList &files)
{
    qsizetype checked = 0;
    for (const CustomFileInfoPtr &file : files) {
        if (file->isCheck())
            ++checked;
    }
    // Tested before the full case: an empty list also has checked == files.size() (0 == 0) and
    // must give 0, not 2.
    if (checked == 0)
        return 0;
    return checked == files.size() ? 2 : 1;
}

void OldFileGroup::setCheck(bool check)
{
    for (const CustomFileInfoPtr &file : m_files)
        file->setIsCheck(check);
}

void OldFileGroup::sortData()
{
    // Reorders the stored list itself, so files() follows the new order.
    ItemSort::sort(m_files, &CustomFileInfo::compareWithSort);
}
