/*
 * Sorts file records into five size ranges inside one age range. The constructor fills m_data from
 * a fixed table, and fileInfo() returns the first bucket that accepts a size. The same class
 * without its buckets serves as a plain named group.
 */
#include "large-old/OldType.h"

namespace {
struct SizeBucket
{
    qint64 index;
    const char *name;
    qint64 lower;
    qint64 upper;
};

// Each lower bound equals the next row's upper bound, so the ranges leave no gap. The row order
// becomes the order of data().
constexpr SizeBucket kSizeBuckets[] = {
    {4, "More than 1GB", 1000000000LL, 1000000000000LL},
    {3, "300MB - 1GB", 300000000LL, 1000000000LL},
    {2, "100MB - 300MB", 100000000LL, 300000000LL},
    {1, "10MB - 100MB", 10000000LL, 100000000LL},
    {0, "5MB - 10MB", 5000000LL, 10000000LL},
};
} // namespace

OldType::OldType()
{
    initData();
}

OldTypePtr OldType::createGroup(const QString &name, const QString &icon)
{
    OldTypePtr group = create();
    // create() runs the constructor, which has just filled the five size buckets; a display group
    // must not keep them.
    group->m_data.clear();
    group->setName(name);
    group->setIcon(icon);
    return group;
}

void OldType::initData()
{
    OldSizeFileInfoList buckets;
    for (const SizeBucket &bucket : kSizeBuckets) {
        OldSizeFileInfoPtr info = OldSizeFileInfo::create();
        info->setIndex(bucket.index);
        info->setName(QString::fromLatin1(bucket.name));
        info->setMixSize(bucket.lower);
        info->setMaxSize(bucket.upper);
        buckets.append(info);
    }
    m_data = buckets;
}

OldSizeFileInfoPtr OldType::fileInfo(qint64 size) const
{
    for (const OldSizeFileInfoPtr &bucket : m_data) {
        if (bucket->takes(size))
            return bucket;
    }
    return nullptr;
}

bool OldType::holds(const QDateTime &date) const
{
    return (m_frontDate > date && m_lastDate < date) || m_frontDate == date;
}
