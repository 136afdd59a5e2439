/*
 * Guards an alias's paths, name and date with one mutex and orders two aliases for sorting. Each
 * getter copies its value out under the lock, and the comparisons read through those getters, so
 * they never hold two aliases' locks at once. The check mark and the size are read without the
 * lock.
 */
#include "alias-shredder/AliasObj.h"

#include "alias-shredder/SortMode.h"
#include "public/DataSource.h"
#include "public/SettingModel.h"

namespace {

int sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Without a slash lastIndexOf gives -1, so the whole path comes back.
QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString AliasObj::path() const
{
    QMutexLocker locker(&m_lock);
    return m_path;
}

void AliasObj::setPath(const QString &path)
{
    QMutexLocker locker(&m_lock);
    m_path = path;
}

QString AliasObj::orgPath() const
{
    QMutexLocker locker(&m_lock);
    return m_orgPath;
}

void AliasObj::setOrgPath(const QString &path)
{
    QMutexLocker locker(&m_lock);
    m_orgPath = path;
}

QDateTime AliasObj::createDate() const
{
    QMutexLocker locker(&m_lock);
    return m_createDate;
}

void AliasObj::setCreateDate(const QDateTime &date)
{
    QMutexLocker locker(&m_lock);
    m_createDate = date;
}

QString AliasObj::name() const
{
    QMutexLocker locker(&m_lock);
    return m_name;
}

void AliasObj::setName(const QString &name)
{
    QMutexLocker locker(&m_lock);
    m_name = name;
}

int AliasObj::compareWithSort(const AliasObj &other) const
{
    // The shared pointer is held for the whole comparison, so the source cannot be freed
    // meanwhile; with none set, a default DataSource decides.
    const std::shared_ptr<DataSource> source = SettingModel::shareSettingModel().source();
    return compareWithSort(other, source ? *source : DataSource());
}

int AliasObj::compareWithSort(const AliasObj &other, const DataSource &source) const
{
    const bool descending = source.asc() == DataSource::Descending;
    switch (source.type()) {
    case DataSource::Size: {
        // Ascending puts the larger entry first.
        const int order = sign(other.size() - size());
        // Size 5 against 9 gives sign(4) = 1, so this entry sorts after the larger one; descending
        // turns that into -1.
        return descending ? -order : order;
    }
    case DataSource::Name: {
        const int order = sign(lastComponent(path()).compare(lastComponent(other.path()), Qt::CaseSensitive));
        return descending ? -order : order;
    }
    case DataSource::Selection: {
        if (isCheck() == other.isCheck())
            return 0;
        // Ascending puts the checked entry first.
        const int order = isCheck() ? -1 : 1;
        return descending ? -order : order;
    }
    default:
        return 0;
    }
}

int AliasObj::compareWithName(const AliasObj &other) const
{
    const int order = sign(name().compare(other.name(), Qt::CaseSensitive));
    return SortMode::shareSortMode().nameAscending() ? order : -order;
}
