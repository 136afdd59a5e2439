#pragma once

#include <QString>
#include <atomic>

class ReadBudget;
struct sqlite3;

// What a statement over a SQLite store Moravel did not write runs under. A
// store may hold a view or a trigger that never ends or yields rows without
// end where a table was expected, so each statement is given up once a Stop
// comes or it has used its budget: SQLite's virtual-machine steps (through
// its progress handler), the rows handed to Moravel and the bytes they hold
// there. The budget is many times what the largest real browser or photo
// stores need. The rows a statement hands over may also take their share of
// a budget the whole scan shares (ReadBudget): a statement whose rows would
// not fit what is left of it ends too large.
//
// A connection to such a store (harden) holds no value longer than
// kMaxValueBytes, so a column the store computes (a generated column, a
// default) fails at once instead of building hundreds of megabytes, and
// keeps its temporary data (sorting, DISTINCT) in memory, never in a file
// that could fill the disk. All of SQLite's memory in the process is held
// under kHeapLimit: Moravel opens no store of its own, so that bound falls
// only on stores other programs wrote, and a statement that would need more
// fails rather than take the machine's memory.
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
    // What the values handed over may hold, as Moravel holds them (a text
    // counts twice its UTF-8 bytes): a real history of half a million pages
    // holds about a quarter of it.
    static constexpr qint64 kByteBudget = qint64(256) * 1024 * 1024;
    // The longest text, blob or row a connection reads or makes.
    static constexpr int kMaxValueBytes = 4 * 1024 * 1024;
    // All of SQLite's memory in the process together.
    static constexpr qint64 kHeapLimit = qint64(256) * 1024 * 1024;
    // The pages a held store may grow by at least while a delete rebalances.
    static constexpr qint64 kDeleteHeadroomPages = 48;

    struct Budget
    {
        qint64 steps = kStepBudget;
        qint64 rows = kRowBudget;
        qint64 bytes = kByteBudget;
        // Shared with the other stores of the scan, in place of `bytes`;
        // none when nullptr.
        ReadBudget *shared = nullptr;
    };

    enum class End { Running, Stopped, OverBudget, TooLarge };

    // With the default budget.
    SqliteGuard(sqlite3 *db, const std::atomic<bool> *stop);
    SqliteGuard(sqlite3 *db, const std::atomic<bool> *stop, const Budget &budget);
    ~SqliteGuard();
    SqliteGuard(const SqliteGuard &) = delete;
    SqliteGuard &operator=(const SqliteGuard &) = delete;

    // Counts a row handed over, holding `bytes`; false once the statement is
    // to end (its rows or bytes are used up or a Stop came).
    bool takeRow(qint64 bytes = 0);
    // Gives back to the shared budget what this statement's rows took: they
    // were not kept (the statement failed, its rows were dropped).
    void giveBackShared();
    // What this statement's rows took of the shared budget.
    qint64 sharedTaken() const { return m_sharedTaken; }
    // Why the statement was given up; Running while it was not.
    End end() const { return m_end; }
    // For the console log: "stopped", "over its budget", "too large: ...", or empty.
    QString why() const;

    // Settings for a connection to an outside store: the schema is not
    // trusted (functions in its views and triggers are refused), the
    // connection is defensive (no writes to the schema or pages by hand),
    // values are held to kMaxValueBytes and temporary data to memory; the
    // first connection sets the process's heap limit.
    static void harden(sqlite3 *db);
    // Whether `name` is an ordinary table of the store's main schema: not a
    // view, not a virtual table, and none of its columns generated. A store
    // whose expected table is anything else is refused rather than read.
    static bool isTable(sqlite3 *db, const QString &name);
    // Whether anything of that name (table, view, index, trigger) is in the
    // main schema; false too when the schema cannot be read.
    static bool isNamed(sqlite3 *db, const QString &name);

    // A clean writes only what it deletes. disableTriggers, for every
    // connection to an outside store: the store's own triggers never fire,
    // so a delete never runs what the store's author attached to it (it
    // reads nothing). holdSize, at the start of every write transaction: the
    // store may grow past the pages it holds now only by the room a delete's
    // rebalancing may take (kDeleteHeadroomPages, or a hundredth of its pages
    // when that is more), so a write that would grow the file by more fails
    // at once with SQLITE_FULL; false (SQLite's error left on the
    // connection) when the store's size cannot be read.
    static void disableTriggers(sqlite3 *db);
    static bool holdSize(sqlite3 *db);

private:
    static int progress(void *guard);
    bool takeShared(qint64 bytes);

    sqlite3 *m_db;
    const std::atomic<bool> *m_stop;
    Budget m_budget;
    qint64 m_ticks = 0;
    qint64 m_rows = 0;
    qint64 m_bytes = 0;
    qint64 m_sharedTaken = 0;
    bool m_sharedRefused = false;
    End m_end = End::Running;
    SqliteGuard *m_outer = nullptr;
};
