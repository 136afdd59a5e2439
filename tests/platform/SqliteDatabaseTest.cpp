/*
 * Runs SqliteDatabase against real store files under the test home and checks what comes back:
 * rows as maps or one at a time, change counts, error flags and console lines. The tests on the
 * ordinary store write it first and then open it, since opening does not create a missing file.
 * Failures are checked from two sides, by the returned value and by a ConsoleCapture that must
 * hold exactly one line naming the store's path. The last test covers nested sessions, where the
 * connection lives as long as the outermost one.
 */
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "browser/BrowserTestSupport.h"
#include "platform/SqliteDatabase.h"
#include "support/BrowserFixtures.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;

namespace {

QString sqliteDatabaseStorePath()
{
    return TestEnvironment::home() + QStringLiteral("/store.sqlite");
}

// The store must not hold a table t yet, because CREATE TABLE fails on an existing one. Row 1 has
// a value of each column type and row 2 is NULL in all but Id, so typed and null reads are both
// covered.
void writeStore()
{
    ASSERT_TRUE(BrowserFixtures::execute(sqliteDatabaseStorePath(),
        {QStringLiteral("CREATE TABLE t(Id INTEGER, Name TEXT, Data BLOB, Score REAL)"),
            QStringLiteral("INSERT INTO t VALUES(1, 'one', x'00ff', 1.5)"), QStringLiteral("INSERT INTO t VALUES(2, NULL, NULL, NULL)")}));
}

} // namespace

TEST(SqliteDatabaseTest, RowsAreMapsKeyedByLowerCaseColumnWithTypedValues)
{
    writeStore();
    SqliteDatabase db(sqliteDatabaseStorePath());
    ASSERT_TRUE(db.open());
    const auto rows = db.executeQuery(QStringLiteral("select Id, Name, Data, Score from t order by Id"));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2);
    const QVariantMap first = rows->at(0);
    // QVariantMap sorts its keys, so this is alphabetical order and not the order of the select.
    EXPECT_EQ(first.keys(), (QStringList{"data", "id", "name", "score"}));
    EXPECT_EQ(first.value("id").typeId(), QMetaType::LongLong);
    EXPECT_EQ(first.value("name").toString(), "one");
    EXPECT_EQ(first.value("data").typeId(), QMetaType::QByteArray);
    // The length is given because the blob starts with a zero byte; read as a C string it would be
    // empty.
    EXPECT_EQ(first.value("data").toByteArray(), QByteArray("\x00\xff", 2));
    EXPECT_DOUBLE_EQ(first.value("score").toDouble(), 1.5);
    const QVariantMap second = rows->at(1);
    // A NULL column keeps its key in the map, so contains() tells nothing about whether there is a
    // value.
    EXPECT_TRUE(second.contains("name"));
    EXPECT_TRUE(second.value("name").isNull());
    EXPECT_TRUE(second.value("data").isNull());
}

// The row-by-row form gives the same typed values in column order (a NULL
// after a value in the same column is null again), stops when asked, and
// fails like a query does.
TEST(SqliteDatabaseTest, RowsOneByOneCarryTheSameValuesStopWhenAskedAndFailLikeAQuery)
{
    writeStore();
    SqliteDatabase db(sqliteDatabaseStorePath());
    ASSERT_TRUE(db.open());
    QList<QVariantList> rows;
    ASSERT_TRUE(db.forEachRow(
        QStringLiteral("select Id, Name, Data, Score from t where id >= ? order by Id"), {qint64(1)}, [&rows](const QVariantList &values) {
            rows.append(values);
            return true;
        }));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (QVariantList{qint64(1), QStringLiteral("one"), QByteArray("\x00\xff", 2), 1.5}));
    // mid(1) skips the Id, which is 2, and leaves the three NULL columns.
    for (const QVariant &value : rows.at(1).mid(1))
        EXPECT_TRUE(value.isNull());
    int seen = 0;
    // On the first row ++seen gives 1, and 1 < 1 is false, so the callback stops there with a
    // second row unread. Stopping this way still counts as success.
    EXPECT_TRUE(db.forEachRow(QStringLiteral("select id from t"), {}, [&seen](const QVariantList &) { return ++seen < 1; }));
    EXPECT_EQ(seen, 1);
    ConsoleCapture console;
    EXPECT_FALSE(db.forEachRow(QStringLiteral("select nothing from t"), {}, [](const QVariantList &) { return true; }));
    EXPECT_TRUE(db.hadError());
    EXPECT_EQ(console.count(sqliteDatabaseStorePath()), 1);
}

TEST(SqliteDatabaseTest, ValuesAreBoundNeverPastedIntoTheStatement)
{
    writeStore();
    SqliteDatabase db(sqliteDatabaseStorePath());
    ASSERT_TRUE(db.open(SqliteDatabase::ReadWrite));
    // Pasted between quotes this would read name = 'x' or '1'='1', which holds for both rows.
    // Bound as a value it is only an odd name that matches none, so the delete below changes 0
    // rows.
    const QString hostile = QStringLiteral("x' or '1'='1");
    const auto none = db.executeQuery(QStringLiteral("select id from t where name = ?"), {hostile});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_TRUE(db.executeUpdate(QStringLiteral("delete from t where name = ?"), {hostile}));
    EXPECT_EQ(db.changes(), 0);
    EXPECT_TRUE(db.executeUpdate(QStringLiteral("delete from t where id = ?"), {qint64(1)}));
    EXPECT_EQ(db.changes(), 1);
    // A wrong number of values runs nothing.
    EXPECT_FALSE(db.executeUpdate(QStringLiteral("delete from t where id = ?"), {}));
    // Only row 2 is left: row 1 went with the bound delete, and the call without a value removed
    // nothing.
    EXPECT_EQ(db.executeQuery(QStringLiteral("select id from t"))->size(), 1);
}

TEST(SqliteDatabaseTest, ReadOnlyOpenRefusesUpdatesAndMissingStoresAreNeverCreated)
{
    writeStore();
    {
        SqliteDatabase db(sqliteDatabaseStorePath());
        ASSERT_TRUE(db.open(SqliteDatabase::ReadOnly));
        EXPECT_FALSE(db.executeUpdate(QStringLiteral("delete from t")));
        EXPECT_EQ(db.executeQuery(QStringLiteral("select id from t"))->size(), 2);
    }
    for (const auto mode : {SqliteDatabase::ReadOnly, SqliteDatabase::ReadWrite}) {
        ConsoleCapture console;
        const QString missing = TestEnvironment::home() + QStringLiteral("/nothing/here.db");
        SqliteDatabase db(missing);
        EXPECT_FALSE(db.open(mode));
        EXPECT_FALSE(QFileInfo::exists(missing));
        // The parent folder must not appear either, so a failed open leaves no trace on disk.
        EXPECT_FALSE(QFileInfo::exists(TestEnvironment::home() + QStringLiteral("/nothing")));
        EXPECT_EQ(console.count(missing), 1);
        // Without a path, open fails in both modes, and a query on the unopened database gives no
        // result instead of an empty list.
        SqliteDatabase empty;
        EXPECT_FALSE(empty.open(mode));
        EXPECT_FALSE(empty.executeQuery(QStringLiteral("select 1")).has_value());
    }
}

TEST(SqliteDatabaseTest, LockedDamagedAndUnknownStoresGiveNothingAndOneLineAndStayAsTheyWere)
{
    const QString locked = TestEnvironment::home() + QStringLiteral("/locked.sqlite");
    ASSERT_TRUE(
        BrowserFixtures::execute(locked, {QStringLiteral("CREATE TABLE t(id INTEGER)"), QStringLiteral("INSERT INTO t VALUES(1)")}));
    const QString damaged = TestEnvironment::home() + QStringLiteral("/damaged.sqlite");
    ASSERT_TRUE(BrowserFixtures::writeDamaged(damaged));
    const QString unknown = TestEnvironment::home() + QStringLiteral("/unknown.sqlite");
    ASSERT_TRUE(BrowserFixtures::writeUnknown(unknown));
    // The lock has to be held through the whole loop; released earlier, the first store would be
    // an ordinary readable one.
    BrowserFixtures::StoreLock hold(locked);
    ASSERT_TRUE(hold.isLocked());
    for (const QString &path : {locked, damaged, unknown}) {
        const QByteArray before = TestFiles::read(path);
        ConsoleCapture console;
        SqliteDatabase db(path);
        // Opening may succeed or fail for these stores. Either is accepted, as long as no rows
        // come out, the error is flagged and a single line is printed for the open and the query
        // together.
        if (db.open(SqliteDatabase::ReadOnly)) {
            EXPECT_FALSE(db.executeQuery(QStringLiteral("select id from t")).has_value()) << qPrintable(path);
        }
        EXPECT_TRUE(db.hadError());
        EXPECT_EQ(console.count(path), 1) << qPrintable(console.lines().join('\n'));
        db.close();
        ConsoleCapture writing;
        SqliteDatabase writer(path);
        if (writer.open(SqliteDatabase::ReadWrite)) {
            EXPECT_FALSE(writer.executeUpdate(QStringLiteral("delete from t")));
        }
        EXPECT_EQ(writing.count(path), 1);
        // The writer is closed before the bytes are compared, so anything done on closing is part
        // of the comparison.
        writer.close();
        EXPECT_EQ(TestFiles::read(path), before) << qPrintable(path);
    }
}

TEST(SqliteDatabaseTest, CachedStatementsAreReusedAndSessionsShareOneConnection)
{
    writeStore();
    SqliteDatabase db(sqliteDatabaseStorePath());
    {
        SqliteDatabase::Session outer(db, SqliteDatabase::ReadOnly);
        ASSERT_TRUE(outer.isOpen());
        db.setShouldCacheStatements(true);
        // The statement text stays the same while the value goes 1, 2, 1. A reused statement that
        // kept its old value or position would give the wrong id or no row.
        for (qint64 id : {1, 2, 1}) {
            SqliteDatabase::Session inner(db, SqliteDatabase::ReadOnly);
            const auto rows = db.executeQuery(QStringLiteral("select id from t where id = ?"), {id});
            ASSERT_TRUE(rows.has_value());
            ASSERT_EQ(rows->size(), 1);
            EXPECT_EQ(rows->first().value("id").toLongLong(), id);
        }
        // Three inner sessions have ended by now, and none of them closed the connection that the
        // outer one opened.
        EXPECT_TRUE(db.isOpen());
    }
    EXPECT_FALSE(db.isOpen());
}
