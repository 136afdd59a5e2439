#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "browser/BrowserTestSupport.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteGuard.h"
#include "support/BrowserFixtures.h"

using namespace BrowserTestSupport;

namespace {

using Reason = SqliteDatabase::Reason;

QString storePath()
{
    return TestEnvironment::home() + QStringLiteral("/hostile.sqlite");
}

// A recursive count that never ends: with no row ever, or a row after another.
QString endless(bool rows)
{
    return QStringLiteral("with recursive c(n) as (select 1 union all select n + 1 from c) select n from c%1")
        .arg(rows ? QString() : QStringLiteral(" where n < 0"));
}

void sqliteGuardWriteStore()
{
    QFile::remove(storePath());
    ASSERT_TRUE(
        BrowserFixtures::execute(storePath(), {QStringLiteral("CREATE TABLE t(n INTEGER)"), QStringLiteral("INSERT INTO t VALUES(1)")}));
}

} // namespace

// A statement that never ends on its own is given up at its budget, rows
// or no rows, and says so; the next statement runs as usual.
TEST(SqliteGuardTest, AStatementWithoutEndIsGivenUpAtItsBudget)
{
    sqliteGuardWriteStore();
    for (const bool rows : {false, true}) {
        SCOPED_TRACE(rows ? "rows without end" : "no row ever");
        SqliteDatabase db(storePath());
        ASSERT_TRUE(db.open());
        db.setBudget({5 * 1000 * 1000, 1000});
        ConsoleCapture console;
        qint64 seen = 0;
        EXPECT_FALSE(db.forEachRow(endless(rows), {}, [&seen](const QVariantList &) {
            ++seen;
            return true;
        }));
        EXPECT_EQ(db.reason(), Reason::OverBudget);
        EXPECT_LE(seen, 1000);
        EXPECT_EQ(console.count("over its budget"), 1);
        const auto after = db.executeQuery(QStringLiteral("select n from t"));
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->size(), 1);
    }
}

// A Stop ends a statement that is running, and one asked for after it.
TEST(SqliteGuardTest, AStopEndsAStatementThatRunsAndOneThatComesAfter)
{
    sqliteGuardWriteStore();
    SqliteDatabase db(storePath());
    ASSERT_TRUE(db.open());
    std::atomic<bool> stop{false};
    db.setStop(&stop);
    std::atomic<bool> started{false};
    bool ok = true;
    QThread *worker = QThread::create([&] {
        started = true;
        ok = db.forEachRow(endless(false), {}, [](const QVariantList &) { return true; });
    });
    worker->start();
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    stop = true;
    ASSERT_TRUE(waitFor([worker] { return worker->isFinished(); }, 60000)) << "a Stop did not end the statement";
    delete worker;
    EXPECT_FALSE(ok);
    EXPECT_EQ(db.reason(), Reason::Stopped);

    // Rows end at the Stop as well, the one that came with it the last.
    stop = false;
    int seen = 0;
    EXPECT_FALSE(db.forEachRow(endless(true), {}, [&](const QVariantList &) {
        if (++seen == 10)
            stop = true;
        return true;
    }));
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(db.reason(), Reason::Stopped);
}

// Where a reader expects a table, only an ordinary table will do: a view, a
// virtual table or nothing of that name refuses the store with one line.
TEST(SqliteGuardTest, OnlyAnOrdinaryTableIsATable)
{
    sqliteGuardWriteStore();
    ASSERT_TRUE(BrowserFixtures::execute(storePath(), {QStringLiteral("CREATE VIEW v AS SELECT n FROM t")}));
    const bool virtualTables = BrowserFixtures::execute(storePath(), {QStringLiteral("CREATE VIRTUAL TABLE vt USING fts5(x)")})
        || BrowserFixtures::execute(storePath(), {QStringLiteral("CREATE VIRTUAL TABLE vt USING fts4(x)")});
    struct Case
    {
        const char *name;
        bool table;
    };
    QList<Case> cases = {{"t", true}, {"T", true}, {"v", false}, {"missing", false}};
    if (virtualTables)
        cases.append({"vt", false});
    SqliteDatabase db(storePath());
    ASSERT_TRUE(db.open());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        EXPECT_EQ(db.requireTables({"t", c.name}), c.table);
        EXPECT_EQ(db.reason(), c.table ? Reason::None : Reason::NotATable);
        EXPECT_EQ(console.count("is not a table"), c.table ? 0 : 1);
        EXPECT_EQ(db.columns(c.name).isEmpty(), !c.table);
    }
}

// On a connection to an outside store (as code on SQLite's own handle gets
// it): the store's trigger never fires, and once the write transaction holds
// the store to its size, a write that would grow the file is refused at once
// and rolled back, leaving the file as it was and no journal.
TEST(SqliteGuardTest, TriggersStayOffAndAHeldStoreCannotGrow)
{
    sqliteGuardWriteStore();
    ASSERT_TRUE(BrowserFixtures::addFillingTrigger(storePath(), "t"));
    const qint64 before = QFileInfo(storePath()).size();
    sqlite3 *db = SqliteDatabase::openStore(storePath(), SqliteDatabase::ReadWrite, 250);
    ASSERT_TRUE(db);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(SqliteGuard::holdSize(db));
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO filler VALUES (zeroblob(4000000))", nullptr, nullptr, nullptr), SQLITE_FULL);
    if (sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(BrowserFixtures::fillerRows(storePath()), 0);
    EXPECT_EQ(QFileInfo(storePath()).size(), before);
    EXPECT_FALSE(QFileInfo::exists(storePath() + "-journal"));
}
