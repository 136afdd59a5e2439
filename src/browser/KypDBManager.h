#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <optional>

#include "platform/SqliteDatabase.h"
#include "public/ScaneOuputObject.h"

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
    // `heldPerRow` as SqliteDatabase::forEachRow counts it.
    bool forEachRowBySQL(const QString &sql, const QVariantList &arguments, const std::function<bool(const QVariantList &values)> &row,
        qint64 heldPerRow = 0, SqliteDatabase::Values values = SqliteDatabase::Values::Kept);
    // True when the update ran; false when the store could not be opened or
    // the update failed ("Err %d: %@" logged). changedRows() tells how many
    // rows it took out.
    bool deleteDataBySQL(const QString &sql, const QVariantList &arguments = {});
    int changedRows() const { return m_db.changes(); }
    // The table's column names in lower case; none without such a table (or store).
    QStringList columnsOf(const QString &table);

    // Whether the last listing found the store but could not read it (held
    // by a running browser, damaged, of a layout not known). A missing store
    // is no failure, nor is a listing a Stop ended.
    bool readFailed() const { return m_readFailed.load(); }
    // Why, when readFailed().
    SqliteDatabase::Reason readFailure() const { return SqliteDatabase::Reason(m_readFailure.load()); }

    // Whether the last clean's batch on the store could not change it, and
    // why (held, refused, damaged, a write that would have grown it, a Stop).
    bool writeFailed() const { return writeFailure() != SqliteDatabase::Reason::None; }
    SqliteDatabase::Reason writeFailure() const { return SqliteDatabase::Reason(m_writeFailure.load()); }

    // The removals of one clean on one store, in one transaction: the store is
    // opened read-write on the first removal, and commit() keeps them all.
    // Once a removal failed (busy, damaged, missing, full, stopped) the whole
    // batch is rolled back, the store's writeFailure() says why, and the
    // store is asked nothing more, so a store held by a running browser is
    // waited on only once and never left half cleaned. Every statement of the
    // batch ends once *stop is set (nullptr: no Stop).
    class WriteBatch
    {
    public:
        explicit WriteBatch(KypDBManager &store, const std::atomic<bool> *stop = nullptr);
        ~WriteBatch();
        WriteBatch(const WriteBatch &) = delete;
        WriteBatch &operator=(const WriteBatch &) = delete;
        // Runs the removal, which answers the rows it deleted or -1 on
        // failure; -1 when it failed or the batch failed before.
        template <typename Removal> int run(Removal removal)
        {
            if (!m_usable)
                return -1;
            if (stopped())
                return -1;
            if (!m_session) {
                m_session.emplace(m_store.db(), SqliteDatabase::ReadWrite);
                if (!m_session->isOpen() || !m_store.db().beginTransaction()) {
                    fail();
                    return -1;
                }
            }
            const int rows = removal();
            if (rows < 0)
                fail();
            return rows;
        }
        // Keeps every removal of the batch; false when one failed or the
        // store refused the commit (nothing kept then). True for an unused batch.
        bool commit();

    private:
        // Drops the batch, noting the store's reason.
        void fail();
        // A Stop came: drops the batch as stopped. A short statement may end
        // before its guard looks at the Stop, so it is looked at here too.
        bool stopped();

        KypDBManager &m_store;
        const std::atomic<bool> *m_stop;
        std::optional<SqliteDatabase::Session> m_session;
        bool m_usable = true;
    };

protected:
    // What each row a listing turns into an item holds besides its texts:
    // the item, its shared pointer's block and the allocator's share, and its
    // places in the reader's list and the one it ends in.
    static constexpr qint64 kItemHeld = qint64(sizeof(ScaneOuputObject)) + 64;

    // A listing holds one while it runs: readFailed() then tells of that
    // listing only, and a Stop (the flag given) ends its every statement. A
    // listing that failed gives back what its rows took of the scan's budget.
    class Listing
    {
    public:
        Listing(KypDBManager &store, const std::atomic<bool> *stop);
        ~Listing();
        Listing(const Listing &) = delete;
        Listing &operator=(const Listing &) = delete;

    private:
        KypDBManager &m_store;
        const qint64 m_shareBefore;
    };
    // Notes a failed read of a store that is there, with the store's reason.
    void noteReadFailure();
    void noteReadFailure(SqliteDatabase::Reason reason);
    // Refuses the store unless every name is a table of it (noted as a failed
    // read). The caller holds the store open (a Session).
    bool requireTables(const QStringList &tables);
    // The rows of the table (counted by SQLite, nothing read), or -1 when the
    // store is refused because that many rows of `heldPerRow` each would not
    // fit what is left of the scan's budget, or cannot be counted (noted as a
    // failed read). The caller holds the store open.
    qint64 rowsThatFit(const QString &table, qint64 heldPerRow);

protected:
    SqliteDatabase m_db;
    std::atomic<bool> m_readFailed{false};
    std::atomic<int> m_readFailure{int(SqliteDatabase::Reason::None)};
    std::atomic<int> m_writeFailure{int(SqliteDatabase::Reason::None)};
};
