#include "platform/SqliteGuard.h"

#include <QByteArrayList>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <utility>

#include "platform/ConsoleLog.h"
#include "platform/ReadBudget.h"

namespace {

// Steps between two looks at the Stop and the budget: cheap next to the
// statement, and a Stop still ends it within a fraction of a millisecond.
constexpr int kStepsPerTick = 1000;

// The guard whose statement runs on this thread now, innermost first.
thread_local SqliteGuard *t_active = nullptr;

} // namespace

SqliteGuard::SqliteGuard(sqlite3 *db, const std::atomic<bool> *stop)
    : SqliteGuard(db, stop, Budget())
{ }

SqliteGuard::SqliteGuard(sqlite3 *db, const std::atomic<bool> *stop, const Budget &budget)
    : m_db(db)
    , m_stop(stop)
    , m_budget(budget)
    , m_outer(t_active)
{
    t_active = this;
    if (m_db)
        sqlite3_progress_handler(m_db, kStepsPerTick, &SqliteGuard::progress, this);
}

SqliteGuard::~SqliteGuard()
{
    t_active = m_outer;
    if (!m_db)
        return;
    // The outer guard takes the connection back when it is the same one.
    SqliteGuard *outer = m_outer;
    while (outer && outer->m_db != m_db)
        outer = outer->m_outer;
    if (outer)
        sqlite3_progress_handler(m_db, kStepsPerTick, &SqliteGuard::progress, outer);
    else
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int SqliteGuard::progress(void *context)
{
    auto *guard = static_cast<SqliteGuard *>(context);
    if (guard->m_end != End::Running)
        return 1;
    if (guard->m_stop && guard->m_stop->load(std::memory_order_relaxed))
        guard->m_end = End::Stopped;
    else if (++guard->m_ticks * kStepsPerTick > guard->m_budget.steps)
        guard->m_end = End::OverBudget;
    return guard->m_end == End::Running ? 0 : 1;
}

bool SqliteGuard::takeRow(qint64 bytes)
{
    if (m_end != End::Running)
        return false;
    m_bytes += bytes;
    if (m_stop && m_stop->load(std::memory_order_relaxed))
        m_end = End::Stopped;
    else if (++m_rows > m_budget.rows)
        m_end = End::OverBudget;
    else if (!m_budget.shared && m_bytes > m_budget.bytes)
        m_end = End::TooLarge;
    else if (!takeShared(bytes))
        m_end = End::TooLarge;
    return m_end == End::Running;
}

bool SqliteGuard::takeShared(qint64 bytes)
{
    if (!m_budget.shared)
        return true;
    if (!m_budget.shared->take(bytes)) {
        m_sharedRefused = true;
        return false;
    }
    m_sharedTaken += bytes;
    return true;
}

void SqliteGuard::giveBackShared()
{
    if (m_budget.shared)
        m_budget.shared->giveBack(std::exchange(m_sharedTaken, 0));
}

QString SqliteGuard::why() const
{
    switch (m_end) {
    case End::Stopped:
        return QStringLiteral("stopped");
    case End::OverBudget:
        return QStringLiteral("over its budget");
    case End::TooLarge:
        if (m_sharedRefused)
            return QStringLiteral("too large to read: its rows and those of the other stores of the scan would hold more than %1 bytes")
                .arg(m_budget.shared->total());
        return QStringLiteral("too large: its rows hold more than %1 bytes").arg(m_budget.bytes);
    case End::Running:
        break;
    }
    return QString();
}

void SqliteGuard::harden(sqlite3 *db)
{
    if (!db)
        return;
    static std::once_flag once;
    std::call_once(once, [] {
        // Process-wide; it needs SQLite's memory counts, which are on unless
        // a build turned them off.
        if (sqlite3_hard_heap_limit64(kHeapLimit) < 0)
            ConsoleLog::log(QStringLiteral("SQLite: stores are read without a memory limit"));
    });
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    // Sorting and DISTINCT in memory, under the heap limit, not in a deleted
    // file under /var/tmp that grows as long as the statement runs.
    sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
}

namespace {

// The first row of a look-up in the schema by name, handed to `row`; false
// when there is none or the schema cannot be read.
bool schemaRow(sqlite3 *db, const char *sql, const QString &name, const std::function<bool(sqlite3_stmt *)> &row)
{
    if (!db)
        return false;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    const QByteArray text = name.toUtf8();
    sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    bool found = false;
    {
        const SqliteGuard guard(db, nullptr);
        found = sqlite3_step(statement) == SQLITE_ROW && row(statement);
    }
    sqlite3_finalize(statement);
    return found;
}

} // namespace

bool SqliteGuard::isTable(sqlite3 *db, const QString &name)
{
    // An ordinary table has pages of its own; a view and a virtual table have
    // none, and a virtual table says so before its arguments. Names compare
    // without case, as SQLite resolves them.
    const bool stored = schemaRow(db, "select rootpage, sql from main.sqlite_master where type = 'table' and name = ?1 collate nocase",
        name, [](sqlite3_stmt *statement) {
            const auto *sql = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            return sqlite3_column_int64(statement, 0) > 0 && !QByteArray(sql ? sql : "").split('(').first().toUpper().contains("VIRTUAL");
        });
    // A generated column is worked out at every read by whatever expression
    // the store's author wrote; no browser or photo library has one.
    return stored && schemaRow(db, "select count(*) from pragma_table_xinfo(?1) where hidden in (2, 3)", name, [](sqlite3_stmt *statement) {
        return sqlite3_column_int64(statement, 0) == 0;
    });
}

bool SqliteGuard::isNamed(sqlite3 *db, const QString &name)
{
    return schemaRow(db, "select 1 from main.sqlite_master where name = ?1 collate nocase", name, [](sqlite3_stmt *) { return true; });
}

void SqliteGuard::disableTriggers(sqlite3 *db)
{
    // Only the store's own (main schema) triggers go; Moravel makes no TEMP trigger.
    if (db)
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
}

bool SqliteGuard::holdSize(sqlite3 *db)
{
    if (!db)
        return false;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA main.page_count", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    qint64 pages = -1;
    {
        const SqliteGuard guard(db, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            pages = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    if (pages < 0)
        return false;
    // A delete from an index whose keys differ in length may split a page
    // while its B-tree rebalances, before any page it frees can be used
    // again: a store without free pages (compacted) needs that room.
    const qint64 headroom = qMax(kDeleteHeadroomPages, pages / 100);
    const QByteArray cap = "PRAGMA main.max_page_count = " + QByteArray::number(pages + headroom);
    return sqlite3_exec(db, cap.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}
