/*
 * Implements the row list, the check state, the measuring and the sort order of an item. Each
 * access to the row list takes m_rowsLock, while size and check state are atomics read without it.
 * The lock is not recursive, so code that holds it must not call fileDatas(), checkStatus() or
 * another method that takes it.
 */
#include "uninstaller/AppItem.h"

#include <QFileInfo>

#include "public/CommonFunction.h"
#include "public/DataSource.h"
#include "public/SettingModel.h"
#include "public/StringAddition.h"

QString AppItem::nameWithoutExtension() const
{
    const QString full = name();
    // Some names are already bare ("draw.io" of draw.io.app): the bundle's
    // extension is taken off once, and only while the name still has it.
    if (!m_path.isEmpty()) {
        const QString extension = QLatin1Char('.') + StringAddition::pathExtension(m_path);
        // For "Demo.app" at a path ending in ".app", 4 characters go and "Demo" stays. A name that
        // is nothing but the extension is kept whole.
        if (extension.size() > 1 && full.size() > extension.size() && full.endsWith(extension, Qt::CaseInsensitive))
            return full.chopped(extension.size());
        return full;
    }
    const qsizetype dot = full.lastIndexOf(QLatin1Char('.'));
    // A dot at the very start does not count, so ".demo" stays as it is instead of becoming empty.
    return dot > 0 ? full.left(dot) : full;
}

bool AppItem::hasFileDatas() const
{
    QMutexLocker locker(&m_rowsLock);
    return m_fileDatas.has_value();
}

SubAppFileObjList AppItem::fileDatas() const
{
    QMutexLocker locker(&m_rowsLock);
    return m_fileDatas.value_or(SubAppFileObjList());
}

void AppItem::setFileDatas(const SubAppFileObjList &rows)
{
    QMutexLocker locker(&m_rowsLock);
    m_fileDatas = rows;
}

void AppItem::forgetFileDatas()
{
    QMutexLocker locker(&m_rowsLock);
    m_fileDatas.reset();
}

void AppItem::removeFileDatas(const SubAppFileObjList &rows)
{
    QMutexLocker locker(&m_rowsLock);
    if (!m_fileDatas)
        return;
    // Compares the shared pointers, so another row object with the same path stays.
    m_fileDatas->removeIf([&rows](const SubAppFileObjPtr &row) { return rows.contains(row); });
}

qint64 AppItem::checkStatus() const
{
    QMutexLocker locker(&m_rowsLock);
    if (!m_fileDatas)
        return m_isSelected.load();
    qsizetype checked = 0;
    for (const SubAppFileObjPtr &row : *m_fileDatas) {
        if (row->isCheck())
            ++checked;
    }
    // Has to come before the comparison with the size: an empty list has 0 of 0 checked and would
    // otherwise read as All. With 3 rows, 2 checked give Some.
    if (checked == 0)
        return None;
    return checked == m_fileDatas->size() ? All : Some;
}

void AppItem::setItemEnable(bool enable)
{
    {
        QMutexLocker locker(&m_rowsLock);
        if (m_fileDatas) {
            for (const SubAppFileObjPtr &row : *m_fileDatas)
                row->setIsCheck(enable);
        }
    }
    m_isSelected.store(enable ? All : None);
}

void AppItem::startLoadSize()
{
    m_isSizeLoading.store(true);
    const qint64 measured = CommonFunction::directorySize(path());
    m_size.store(measured);
    // The rows are fetched after the measuring, so a list set in the meantime still gets the size.
    const SubAppFileObjList rows = fileDatas();
    if (!rows.isEmpty() && rows.first()->path() == path())
        rows.first()->setSize(measured);
    // Cleared last, so whoever sees the loading end finds the new size in place.
    m_isSizeLoading.store(false);
}

int AppItem::compareWithSort(const AppItem &other) const
{
    return compareWithSort(other, SettingModel::shareSettingModel().currentSource());
}

// With sizes 5 and 3 the larger item gives -1 and sorts first; in the reversed direction the same
// pair gives 1. Equal items stay 0 either way.
int AppItem::compareWithSort(const AppItem &other, const DataSource &source) const
{
    const bool reverse = source.asc() != DataSource::Ascending;
    int order = 0;
    switch (source.type()) {
    case DataSource::Size: {
        const qint64 a = size();
        const qint64 b = other.size();
        order = a > b ? -1 : (a < b ? 1 : 0);
        break;
    }
    case DataSource::Selection: {
        const qint64 a = checkStatus();
        const qint64 b = other.checkStatus();
        order = a > b ? -1 : (a < b ? 1 : 0);
        break;
    }
    default: {
        const int c = QString::compare(name(), other.name(), Qt::CaseInsensitive);
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
        break;
    }
    }
    return reverse ? -order : order;
}
