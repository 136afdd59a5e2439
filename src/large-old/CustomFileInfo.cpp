/*
 * Orders two found records, either by the shared sort setting or by size alone; the answer is -1,
 * 0 or 1, with -1 placing this record first.
 */
#include "large-old/CustomFileInfo.h"

#include "public/DataSource.h"
#include "public/SettingModel.h"
#include "public/StringAddition.h"

namespace {
int order(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

int CustomFileInfo::compareWithSort(const CustomFileInfo &other) const
{
    const DataSource source = SettingModel::shareSettingModel().currentSource();
    const bool ascending = source.asc() == DataSource::Ascending;
    switch (source.type()) {
    case DataSource::Size:
        // Ascending puts the larger file first: 9 MB against 5 MB gives order(5, 9), which is -1.
        return ascending ? order(other.m_size, m_size) : order(m_size, other.m_size);
    case DataSource::Name: {
        const int result = StringAddition::lastPathComponent(m_path).compare(StringAddition::lastPathComponent(other.m_path));
        const int sign = result < 0 ? -1 : (result > 0 ? 1 : 0);
        return ascending ? sign : -sign;
    }
    case DataSource::Selection:
        if (m_isCheck == other.m_isCheck)
            return 0;
        // Ascending lists checked records first, descending lists unchecked ones first.
        return (m_isCheck == ascending) ? -1 : 1;
    default:
        return 0;
    }
}

int CustomFileInfo::sortBySize(const CustomFileInfo &other) const
{
    return order(other.m_size, m_size);
}
