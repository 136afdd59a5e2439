#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

#include "platform/SqliteDatabase.h"

// What the cookie, history and top-site database stores share: the handle
// made at a path found once, the "~/" path form, the search for a profile's
// database file, and the statement runners.
//
// Threads: a store serves one task at a time (one reader during a scan, the
// clean during a clean).
class KypDBManager
{
public:
    virtual ~KypDBManager() = default;

    // The path with its first character replaced by the home folder when it
    // contains "~/"; an empty string otherwise.
    static QString formatterPath(const QString &path);
    // The first file of that name under the folder: a match in the folder
    // being listed wins over anything deeper, and the sub-folder listed last
    // is searched first. Links, hidden folders and packages are never entered.
    // An empty string when there is none.
    static QString pathOfDatabase(const QString &folder, const QString &name);

    SqliteDatabase &db() { return m_db; }
    QString databasePath() const { return m_db.databasePath(); }
    void setDatabasePath(const QString &path) { m_db.setDatabasePath(path); }

    // The rows, empty when the store could not be opened or the query failed
    // (both logged). Runs on the open session, or opens read-only around it.
    QList<QVariantMap> getDataBySQL(const QString &sql, const QVariantList &arguments = {});
    // The rows one by one as values in column order (SqliteDatabase::forEachRow);
    // false when the store could not be opened or the query failed (both logged).
    bool forEachRowBySQL(const QString &sql, const QVariantList &arguments, const std::function<bool(const QVariantList &values)> &row);
    // True when the update ran; false when the store could not be opened or
    // the update failed ("Err %d: %@" logged).
    bool deleteDataBySQL(const QString &sql, const QVariantList &arguments = {});

    // The removals of one clean on one store: the store is opened read-write
    // on the first removal and closed with the batch. Once a removal failed
    // (busy, damaged, missing) the batch asks the store nothing more, so a
    // store held by a running browser is waited on only once.
    class WriteBatch
    {
    public:
        explicit WriteBatch(KypDBManager &store)
            : m_store(store)
        { }
        // Runs the removal; false when it failed or the store failed before.
        template <typename Removal> bool run(Removal removal)
        {
            if (!m_usable)
                return false;
            if (!m_session) {
                m_session.emplace(m_store.db(), SqliteDatabase::ReadWrite);
                m_usable = m_session->isOpen();
            }
            m_usable = m_usable && removal();
            return m_usable;
        }

    private:
        KypDBManager &m_store;
        std::optional<SqliteDatabase::Session> m_session;
        bool m_usable = true;
    };

protected:
    SqliteDatabase m_db;
};
