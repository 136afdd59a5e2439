#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <optional>

#include "platform/SqliteGuard.h"

struct sqlite3;
struct sqlite3_stmt;

// A browser's SQLite store, opened at a path that must already exist: it is
// never created, rewritten or repaired. Reading opens it read-only, cleaning
// read-write. A store held busy by a running browser is waited on briefly and
// then given up. Values always travel as bound parameters; only fixed table
// names go into statement texts. Rows come back as maps keyed by the column
// name in lower case (SQL NULL -> a null QVariant, blob -> QByteArray,
// integer -> qint64, real -> double, text -> QString). Every failure is
// written to the console log once.
//
// The store is someone else's: its schema is not trusted and its values and
// memory are bounded (SqliteGuard::harden), every statement runs under a
// SqliteGuard (the Stop given with setStop and a budget), and a reader asks
// requireTables() before it reads, so a view, a virtual table or a table
// with computed columns where a table belongs is refused, not stepped
// through. A clean writes only what it deletes: the store's triggers never
// fire, and a write transaction cannot grow the store past the pages it had
// when the transaction began, beyond the room a delete needs
// (SqliteGuard::holdSize), so a write that would fails at once
// (Reason::Full) and its transaction rolls back, leaving no journal. A write
// transaction takes the store whole, so another program reading or writing
// it is told at its start (Reason::Busy).
//
// Threads: one instance belongs to one thread at a time.
class SqliteDatabase
{
public:
    enum Mode { ReadOnly, ReadWrite };

    explicit SqliteDatabase(const QString &path = QString());
    // Routes every SQLite open in the process through a non-blocking open
    // that keeps only regular files and folders, so a named pipe at a store
    // or beside it fails the open or the statement instead of hanging. open()
    // calls it; code that opens a store through SQLite directly calls it first.
    static void guardOpens();
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    QString databasePath() const { return m_path; }
    void setDatabasePath(const QString &path);

    // False (logged) when the path is empty, missing or cannot be opened. An
    // open read-only connection is reopened read-write when asked for.
    bool open(Mode mode = ReadOnly);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // How long an open waits on a store another program holds (from the next
    // open on); a page that must not wait asks for 0.
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }
    // Prepared statements are kept until close() and reused by their text.
    void setShouldCacheStatements(bool cache) { m_cacheStatements = cache; }

    // The rows, or nothing (logged) when the statement failed at any step.
    std::optional<QList<QVariantMap>> executeQuery(const QString &sql, const QVariantList &arguments = {});
    // Calls `row` with the values of every row in column order (one list,
    // refilled for each row, values as above) without building maps; a false
    // answer from `row` ends the query early. False (logged) when the
    // statement failed at any step.
    // `heldPerRow`: what each row becomes besides its values (an item, an
    // entry of a list), counted with them against the budgets; the texts and
    // blobs too unless they are `Passing`: then they come as QByteArray views
    // of SQLite's own bytes (UTF-8 for a text), valid only during the call,
    // and count nothing, as the caller keeps none of them.
    enum class Values { Kept, Passing };
    bool forEachRow(const QString &sql, const QVariantList &arguments, const std::function<bool(const QVariantList &values)> &row,
        qint64 heldPerRow = 0, Values values = Values::Kept);
    // Runs the update inside a transaction; false (logged) on any error, and
    // then nothing of it is kept.
    bool executeUpdate(const QString &sql, const QVariantList &arguments = {});
    // Rows the last successful update changed.
    int changes() const { return m_changes; }

    // Gathers the updates that follow into one transaction (waiting like any
    // write on a busy store) until commit() or rollback(); the updates then
    // keep nothing on their own. commit() rolls back when it fails. Both false
    // (logged) on failure.
    bool beginTransaction();
    bool commit();
    void rollback();
    bool inTransaction() const;
    // The column names of the table in lower case; none when the store has
    // no such table or cannot be read. Tells a browser's layouts apart.
    QStringList columns(const QString &table);

    // Every statement from now on ends once *stop is set (nullptr: no Stop).
    // The flag must outlive its use here.
    void setStop(const std::atomic<bool> *stop) { m_stop = stop; }
    void setBudget(const SqliteGuard::Budget &budget) { m_budget = budget; }
    // The budget the rows of every statement from now on share with the
    // other stores of a scan (nullptr: none). What the rows of a statement
    // that failed took goes back at once; readShare() is what the others
    // took since, until giveBackReadShare() returns what they took beyond
    // `kept` (their rows were dropped after all).
    void setReadBudget(ReadBudget *budget)
    {
        m_budget.shared = budget;
        m_readShare = 0;
    }
    qint64 readShare() const { return m_readShare; }
    // Whether `rows` rows, each holding at least `heldPerRow`, fit what is
    // left of the scan's budget; otherwise the store is refused before it is
    // read (logged, reason() TooLarge). True without a budget.
    bool fitsReadBudget(qint64 rows, qint64 heldPerRow);
    void giveBackReadShare(qint64 kept = 0);

    // True when every name is an ordinary table of the store
    // (SqliteGuard::isTable). Otherwise the store is refused for this read
    // (logged, reason() NotATable).
    bool requireTables(const QStringList &tables);

    // Why the last open or statement failed, in the terms people are told.
    enum class Reason {
        None,
        NotRegular, // the store itself is no regular file
        Permission, // the store (or its folder) may not be read or changed
        ReadOnly, // the store's disk is read-only
        Journal, // something that is no regular file at its -journal path
        WriteAheadLog, // ... at its -wal path
        SharedMemory, // ... at its -shm path
        NotATable, // an expected table is a view or a virtual table
        OverBudget, // a statement went on far longer than any real store needs
        TooLarge, // a value, a statement's rows or its memory far beyond any real store
        Stopped, // a Stop ended the statement
        Full, // a write would have grown the store, or its disk is full
        Busy, // another program holds the store
        Damaged, // anything else SQLite could not read
    };
    Reason reason() const { return m_reason; }

    // A connection to the store at the path made as open() makes it (a
    // regular file with nothing odd beside it, hardened), for code that works
    // on SQLite's own handle; nullptr (logged, *reason set) when it cannot be
    // opened. The caller closes it.
    static sqlite3 *openStore(const QString &path, Mode mode, int busyTimeoutMs, Reason *reason = nullptr);

    int lastErrorCode() const { return m_lastErrorCode; }
    QString lastErrorMessage() const { return m_lastErrorMessage; }
    bool hadError() const { return m_lastErrorCode != 0; }

    // Opens the store for the lifetime of the guard unless it is open
    // already; closes it again only when the guard opened it. One guard
    // serves every statement of one listing or one clean.
    class Session
    {
    public:
        Session(SqliteDatabase &db, Mode mode);
        ~Session();
        Session(const Session &) = delete;
        Session &operator=(const Session &) = delete;
        bool isOpen() const { return m_db.isOpen(); }

    private:
        SqliteDatabase &m_db;
        bool m_opened = false;
    };

private:
    // Steps through the rows, telling `columns` the lower-case column names first.
    bool step(const QString &sql, const QVariantList &arguments, const std::function<void(const QStringList &names)> &columns,
        const std::function<bool(const QVariantList &values)> &row, qint64 heldPerRow = 0, Values kept = Values::Kept);
    sqlite3_stmt *prepare(const QString &sql);
    void release(sqlite3_stmt *statement, const QString &sql);
    bool bind(sqlite3_stmt *statement, const QVariantList &arguments);
    void fail(const QString &what);
    // Reads the store's schema; false (logged: held, damaged) when it cannot.
    bool readSchema();
    // BEGIN EXCLUSIVE, then the store held to its size (SqliteGuard::holdSize);
    // false (logged as `what`, rolled back) on failure.
    bool beginWrite(const QString &what);
    // A statement the guard ended.
    void failEnded(const SqliteGuard &guard, const QString &sql);
    void refuse(Reason reason, const QString &why);
    void clearError();

    QString m_path;
    sqlite3 *m_db = nullptr;
    Mode m_mode = ReadOnly;
    bool m_cacheStatements = false;
    int m_busyTimeoutMs;
    QHash<QString, sqlite3_stmt *> m_statements;
    int m_changes = 0;
    int m_lastErrorCode = 0;
    QString m_lastErrorMessage;
    Reason m_reason = Reason::None;
    const std::atomic<bool> *m_stop = nullptr;
    SqliteGuard::Budget m_budget;
    qint64 m_readShare = 0;
};
