#pragma once

#include <QString>
#include <atomic>

struct sqlite3;

// What a statement over a SQLite store Moravel did not write runs under. A
// store may hold a view or a trigger that never ends or yields rows without
// end where a table was expected, so each statement is given up once a Stop
// comes or it has used its budget: SQLite's virtual-machine steps (through
// its progress handler) and the rows handed to Moravel. The budget is many
// times what the largest real browser or photo stores need.
//
// A guard lives on the statement's thread for as long as the statement runs.
// Guards on one connection nest: the innermost counts, the outer one counts
// again once the inner one is gone.
class SqliteGuard
{
public:
    // Virtual-machine steps and rows one statement may take.
    static constexpr qint64 kStepBudget = qint64(2) * 1000 * 1000 * 1000;
    static constexpr qint64 kRowBudget = 2 * 1000 * 1000;

    struct Budget
    {
        qint64 steps = kStepBudget;
        qint64 rows = kRowBudget;
    };

    enum class End { Running, Stopped, OverBudget };

    // With the default budget.
    SqliteGuard(sqlite3 *db, const std::atomic<bool> *stop);
    SqliteGuard(sqlite3 *db, const std::atomic<bool> *stop, const Budget &budget);
    ~SqliteGuard();
    SqliteGuard(const SqliteGuard &) = delete;
    SqliteGuard &operator=(const SqliteGuard &) = delete;

    // Counts a row handed over; false once the statement is to end (its rows
    // are used up or a Stop came).
    bool takeRow();
    // Why the statement was given up; Running while it was not.
    End end() const { return m_end; }
    // For the console log: "stopped", "over its budget", or empty.
    QString why() const;

    // Settings for a connection to an outside store: the schema is not
    // trusted (functions in its views and triggers are refused) and the
    // connection is defensive (no writes to the schema or pages by hand).
    static void harden(sqlite3 *db);
    // Whether `name` is an ordinary table of the store's main schema: not a
    // view, not a virtual table. A store whose expected table is anything
    // else is refused rather than read.
    static bool isTable(sqlite3 *db, const QString &name);
    // Whether anything of that name (table, view, index, trigger) is in the
    // main schema; false too when the schema cannot be read.
    static bool isNamed(sqlite3 *db, const QString &name);

private:
    static int progress(void *guard);

    sqlite3 *m_db;
    const std::atomic<bool> *m_stop;
    Budget m_budget;
    qint64 m_ticks = 0;
    qint64 m_rows = 0;
    End m_end = End::Running;
    SqliteGuard *m_outer = nullptr;
};
