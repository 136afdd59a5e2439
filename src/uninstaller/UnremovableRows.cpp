/*
 * Holds the list in memory behind a mutex and mirrors it to the user defaults as an array of path
 * and size maps. The constructor reads that array once; update and record change the list and
 * write the whole array back under the same lock.
 */
#include "uninstaller/UnremovableRows.h"

#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"
#include "uninstaller/LeftoverSearch.h"

// Elements that are no map, have no path or whose file is gone are skipped, and a missing size
// reads as 0. The stored array is left as it is until the next persist.
UnremovableRows::UnremovableRows(const QString &key)
    : m_key(key)
{
    SubAppFileObjList rows;
    for (const QVariant &element : UserDefaults::standard().arrayForKey(m_key)) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = element.toMap();
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (path.isEmpty() || !LeftoverSearch::existsAt(path))
            continue;
        SubAppFileObjPtr row = LeftoverSearch::fileRow(path, entry.value(QStringLiteral("size")).toLongLong(), false);
        row->setCannotRemoved(true);
        rows.append(row);
    }
    QMutexLocker locker(&m_lock);
    m_rows = rows;
}

// Hands out a copy of the list; the lock does not cover the row objects it points to.
SubAppFileObjList UnremovableRows::rows() const
{
    QMutexLocker locker(&m_lock);
    return m_rows;
}

// Runs with m_lock already held by update or record. The mutex is not recursive, so calling rows()
// from here would deadlock. If saving fails, the list in memory still stands.
void UnremovableRows::persist(const SubAppFileObjList &rows)
{
    QVariantList list;
    for (const SubAppFileObjPtr &row : rows)
        list.append(QVariantMap{{QStringLiteral("path"), row->path()}, {QStringLiteral("size"), row->size()}});
    UserDefaults::standard().setValue(m_key, list);
    if (!UserDefaults::standard().synchronize())
        ConsoleLog::log(QStringLiteral("Uninstaller: could not save the rows left to remove by hand"));
}

void UnremovableRows::update()
{
    QMutexLocker locker(&m_lock);
    m_rows.removeIf([](const SubAppFileObjPtr &row) { return !LeftoverSearch::existsAt(row->path()); });
    persist(m_rows);
}

// A path already listed changes nothing, even if the new row has another size.
void UnremovableRows::record(const SubAppFileObjPtr &row)
{
    QMutexLocker locker(&m_lock);
    const bool known
        = std::any_of(m_rows.begin(), m_rows.end(), [&](const SubAppFileObjPtr &other) { return other->path() == row->path(); });
    if (!known) {
        m_rows.prepend(row);
        persist(m_rows);
    }
}
