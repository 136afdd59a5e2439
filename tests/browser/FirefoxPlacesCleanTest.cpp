#include <QFile>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "browser/BrowserTestSupport.h"
#include "browser/HistoryManager.h"
#include "platform/SqliteStatementCount.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

// A Firefox history clean runs a few statements for the whole set and leaves
// the store as deleting the checked places one by one leaves it.
namespace {

constexpr qint64 kTime = 1700000000000000LL;

QString placesPath()
{
    return fx::firefoxProfile() + QStringLiteral("/places.sqlite");
}

QString pageUrl(int page)
{
    return QStringLiteral("https://h%1.example/p%2").arg(page % 7).arg(page);
}

// Pages on seven hosts with one to three visits; some bookmarked, some
// typed; keywords and annotations keep a few more.
bool writePlaces(int pages)
{
    QList<fx::Page> list;
    for (int page = 0; page < pages; ++page) {
        QList<qint64> visits;
        for (int visit = 0; visit <= page % 3; ++visit)
            visits << kTime + page * 10 + visit;
        list.append({pageUrl(page), QStringLiteral("Page %1").arg(page), visits, page % 11 == 0,
            page % 5 == 0 ? QStringLiteral("p%1").arg(page) : QString()});
    }
    if (!fx::writeCurrentFirefoxPlaces(list))
        return false;
    QList<QVariantList> keywords;
    QList<QVariantList> annos;
    for (int page = 0; page < pages; ++page) {
        if (page % 13 == 0)
            keywords.append({QStringLiteral("k%1").arg(page), page + 1});
        if (page % 17 == 0)
            annos.append(QVariantList{page + 1});
    }
    return fx::insertRows(placesPath(), QStringLiteral("insert into moz_keywords(keyword, place_id) values(?, ?)"), keywords)
        && fx::insertRows(
            placesPath(), QStringLiteral("insert into moz_annos(place_id, anno_attribute_id, content) values(?, 1, 'x')"), annos);
}

qint64 number(sqlite3 *db, const QString &sql, qint64 argument)
{
    sqlite3_stmt *statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(statement, 1, argument);
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_type(statement, 0) == SQLITE_NULL ? -1 : sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

bool change(sqlite3 *db, const QString &sql, qint64 argument)
{
    sqlite3_stmt *statement = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_int64(statement, 1, argument);
        ok = sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return ok;
}

struct Listed
{
    qint64 place;
    QString url;
    qint64 last;
};

// The clean written out place by place, as a reference: the place goes only
// while it holds its listed address and has no visit after the listed one.
// The places whose visits went.
// The store's declared references act as in the browser (foreign keys on),
// and a search no metadata names any more goes.
int deletePlaceByPlace(const QString &path, const QList<Listed> &places)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    int removed = 0;
    bool ok = sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const bool searches = sqlite3_table_column_metadata(
                              db, nullptr, "moz_places_metadata_search_queries", "id", nullptr, nullptr, nullptr, nullptr, nullptr)
        == SQLITE_OK;
    ok = ok
        && (!searches
            || sqlite3_exec(db,
                   "create temp table named as select distinct search_query_id as id from moz_places_metadata where search_query_id "
                   "is not null",
                   nullptr, nullptr, nullptr)
                == SQLITE_OK);
    for (const Listed &listed : places) {
        sqlite3_stmt *look = nullptr;
        sqlite3_prepare_v2(db, "select url from moz_places where id = ?", -1, &look, nullptr);
        sqlite3_bind_int64(look, 1, listed.place);
        const bool same = sqlite3_step(look) == SQLITE_ROW
            && QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(look, 0))) == listed.url;
        sqlite3_finalize(look);
        if (!same)
            continue;
        sqlite3_stmt *newer = nullptr;
        sqlite3_prepare_v2(db, "select count(*) from moz_historyvisits where place_id = ? and visit_date > ?", -1, &newer, nullptr);
        sqlite3_bind_int64(newer, 1, listed.place);
        sqlite3_bind_int64(newer, 2, listed.last);
        sqlite3_step(newer);
        const bool visitedAgain = sqlite3_column_int64(newer, 0) > 0;
        sqlite3_finalize(newer);
        if (visitedAgain)
            continue;
        const qint64 origin = number(db, "select origin_id from moz_places where id = ?", listed.place);
        ok = ok
            && change(db, "delete from moz_historyvisits_extra where visit_id in (select id from moz_historyvisits where place_id = ?)",
                listed.place)
            && change(db, "delete from moz_historyvisits where place_id = ?", listed.place);
        if (!ok || sqlite3_changes(db) == 0)
            continue;
        ++removed;
        ok = change(db, "delete from moz_inputhistory where place_id = ?", listed.place)
            && change(db, "delete from moz_places_metadata where place_id = ?", listed.place);
        const bool kept = number(db,
                              "select exists (select 1 from moz_bookmarks where fk = ?1) or exists (select 1 from moz_keywords where "
                              "place_id = ?1) or exists (select 1 from moz_annos where place_id = ?1) or (select foreign_count from "
                              "moz_places where id = ?1) > 0",
                              listed.place)
            == 1;
        if (kept) {
            ok = ok
                && change(db,
                    "update moz_places set visit_count = 0, last_visit_date = NULL, frecency = -1, recalc_frecency = 1, alt_frecency = "
                    "NULL, recalc_alt_frecency = 1 where id = ?",
                    listed.place);
            continue;
        }
        ok = ok && change(db, "delete from moz_places_extra where place_id = ?", listed.place)
            && change(db, "delete from moz_places where id = ?", listed.place)
            && change(db, "delete from moz_origins where id = ?1 and not exists (select 1 from moz_places where origin_id = ?1)", origin);
    }
    ok = ok
        && (!searches
            || sqlite3_exec(db,
                   "delete from moz_places_metadata_search_queries where id in (select id from temp.named) and id not in (select "
                   "search_query_id from moz_places_metadata where search_query_id is not null)",
                   nullptr, nullptr, nullptr)
                == SQLITE_OK);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok ? removed : -1;
}

// The rows a statement answers on the store, each its values joined by "|".
QStringList rowsOf(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    const auto collect = [](void *into, int columns, char **values, char **) {
        QStringList row;
        for (int column = 0; column < columns; ++column)
            row << (values[column] ? QString::fromUtf8(values[column]) : QStringLiteral("NULL"));
        static_cast<QStringList *>(into)->append(row.join(QLatin1Char('|')));
        return 0;
    };
    if (sqlite3_exec(db, sql.toUtf8().constData(), collect, &rows, nullptr) != SQLITE_OK)
        rows << QStringLiteral("failed: ") + sql;
    sqlite3_close(db);
    return rows;
}

// The rows of `pragma foreign_key_check`: each names a row no longer there.
QStringList danglingRows(const QString &path)
{
    return rowsOf(path, QStringLiteral("pragma foreign_key_check"));
}

// Beside writePlaces' rows, every row that may name a place: for each page a
// metadata row that came from the next page with one of 40 searches (and a
// search none names), its snapshot with its extra and group, its session.
// Older stores kept snapshots and sessions.
bool addReferringRows(int pages)
{
    QStringList statements{
        QStringLiteral("CREATE TABLE moz_places_metadata_snapshots (place_id INTEGER PRIMARY KEY, created_at INTEGER NOT NULL, removed_at "
                       "INTEGER, first_interaction_at INTEGER NOT NULL, last_interaction_at INTEGER NOT NULL, document_type INTEGER NOT "
                       "NULL DEFAULT 0, user_persisted INTEGER NOT NULL DEFAULT 0, title TEXT, removed_reason INTEGER, FOREIGN KEY "
                       "(place_id) REFERENCES moz_places(id) ON DELETE CASCADE)"),
        QStringLiteral("CREATE TABLE moz_places_metadata_snapshots_extra (place_id INTEGER NOT NULL, type INTEGER NOT NULL DEFAULT 0, "
                       "data TEXT, PRIMARY KEY (place_id, type), FOREIGN KEY (place_id) REFERENCES "
                       "moz_places_metadata_snapshots(place_id) ON DELETE CASCADE) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE moz_places_metadata_snapshots_groups (id INTEGER PRIMARY KEY, title TEXT NOT NULL, hidden INTEGER "
                       "NOT NULL DEFAULT 0, builder TEXT NOT NULL, builder_data TEXT)"),
        QStringLiteral("CREATE TABLE moz_places_metadata_groups_to_snapshots (group_id INTEGER NOT NULL, place_id INTEGER NOT NULL, "
                       "hidden INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (group_id, place_id), FOREIGN KEY (group_id) REFERENCES "
                       "moz_places_metadata_snapshots_groups(id) ON DELETE CASCADE, FOREIGN KEY (place_id) REFERENCES "
                       "moz_places_metadata_snapshots(place_id) ON DELETE CASCADE) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE moz_session_metadata (id INTEGER PRIMARY KEY, guid TEXT NOT NULL UNIQUE, last_saved_at INTEGER NOT "
                       "NULL DEFAULT 0, data TEXT)"),
        QStringLiteral("CREATE TABLE moz_session_to_places (session_id INTEGER, place_id INTEGER, position INTEGER, PRIMARY KEY "
                       "(session_id, place_id), FOREIGN KEY (session_id) REFERENCES moz_session_metadata(id) ON DELETE CASCADE, "
                       "FOREIGN KEY (place_id) REFERENCES moz_places(id) ON DELETE CASCADE)"),
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 41) insert into "
                       "moz_places_metadata_search_queries(id, terms) select i, 'search ' || i from n"),
        QStringLiteral("insert into moz_places_metadata(place_id, referrer_place_id, created_at, updated_at, search_query_id) select id, "
                       "id % %1 + 1, %2 + id, %2 + id, id % 40 + 1 from moz_places")
            .arg(pages)
            .arg(kTime),
        QStringLiteral("insert into moz_places_metadata_snapshots(place_id, created_at, first_interaction_at, last_interaction_at) select "
                       "id, %1, %1, %1 from moz_places")
            .arg(kTime),
        QStringLiteral("insert into moz_places_metadata_snapshots_extra(place_id, type, data) select place_id, 1, 'x' from "
                       "moz_places_metadata_snapshots"),
        QStringLiteral("insert into moz_places_metadata_snapshots_groups(id, title, builder) values (1, 'group', 'domain')"),
        QStringLiteral("insert into moz_places_metadata_groups_to_snapshots(group_id, place_id) select 1, place_id from "
                       "moz_places_metadata_snapshots"),
        QStringLiteral("insert into moz_session_metadata(id, guid) values (1, 'session')"),
        QStringLiteral("insert into moz_session_to_places(session_id, place_id, position) select 1, id, id from moz_places"),
    };
    return writePlaces(pages) && fx::execute(placesPath(), statements);
}

// Scans the Firefox history into `days` and checks the places `check`
// names; those checked, as listed.
QList<Listed> scanAndCheckPlaces(HistoryManager &history, ScaneOuputObjectList &days, const std::function<bool(qint64 place)> &check)
{
    history.getFirfoxHistory(days);
    EXPECT_TRUE(waitFor([&] { return iconsIn(days); }));
    QList<Listed> checked;
    for (const ScaneOuputObjectPtr &visit : leaves(days)) {
        const bool checks = check(visit->place_id());
        visit->setIsCheck(checks);
        if (checks)
            checked.append({visit->place_id(), pageUrl(int(visit->place_id() - 1)), visit->lastDate().toLongLong()});
    }
    return checked;
}

// Every row of every table, as text, sorted.
QStringList everyRow(const QString &path)
{
    QStringList rows;
    for (const QString &table : rowsOf(path, QStringLiteral("select name from sqlite_master where type = 'table' order by name"))) {
        for (const QString &row : rowsOf(path, QStringLiteral("select * from %1").arg(table)))
            rows << table + QLatin1Char(':') + row;
    }
    rows.sort();
    return rows;
}

} // namespace

// Two thirds of 600 places checked, among them bookmarked, typed, keyed and
// annotated ones, one visited again after the scan and one whose id names
// another address now: the clean leaves every table as the place-by-place
// deletes leave a copy of the store, removes as many, and runs a few dozen
// statements (one by place ran about ten for each).
TEST(FirefoxPlacesClean, AFewStatementsLeaveTheStoreAsDeletingPlaceByPlaceDoes)
{
    useUtc();
    constexpr int kPages = 600;
    ASSERT_TRUE(writePlaces(kPages));
    HistoryManager history;
    ScaneOuputObjectList days;
    const QList<Listed> checked = scanAndCheckPlaces(history, days, [](qint64 place) { return place % 3 != 0; });
    ASSERT_EQ(leaves(days).size(), kPages);
    // Since the scan: a checked place visited again, and one whose id now names another address.
    ASSERT_TRUE(fx::execute(placesPath(),
        {QStringLiteral("insert into moz_historyvisits(place_id, visit_date, visit_type) values(2, %1, 1)").arg(kTime * 2),
            QStringLiteral("update moz_places set url = 'https://moved.example/' where id = 5")}));
    const QString reference = TestEnvironment::home() + QStringLiteral("/reference.sqlite");
    ASSERT_TRUE(QFile::copy(placesPath(), reference));

    const qint64 statements = SqliteStatementCount::prepared();
    const int removed = history.removeHistory(days);
    EXPECT_LT(SqliteStatementCount::prepared() - statements, 60);
    EXPECT_EQ(removed, deletePlaceByPlace(reference, checked));
    EXPECT_EQ(removed, checked.size() - 2);
    const QStringList cleaned = everyRow(placesPath());
    EXPECT_EQ(cleaned, everyRow(reference));
    EXPECT_FALSE(cleaned.filter(QStringLiteral("moz_places:")).isEmpty());
    // What stays stays checked and is marked as not removed.
    qsizetype notRemoved = 0;
    for (const ScaneOuputObjectPtr &visit : leaves(days))
        notRemoved += visit->isCheck() && visit->canotRemove();
    EXPECT_EQ(notRemoved, 2);
}

// A Stop before the clean or while its statements run keeps the store as it
// was, byte for byte, and every checked place listed, and the store's failure
// says it was stopped.
TEST(FirefoxPlacesClean, AStopKeepsTheStoreWhole)
{
    useUtc();
    ASSERT_TRUE(writePlaces(300));
    // Visits enough, and no index to find a place's, that the clean's look-ups
    // take seconds.
    ASSERT_TRUE(fx::execute(placesPath(),
        {QStringLiteral("insert into moz_historyvisits(place_id, visit_date, visit_type) with recursive n(i) as (select 1 union all "
                        "select i + 1 from n where i < 200000) select 1 + i % 300, %1 - i, 1 from n")
                .arg(kTime),
            QStringLiteral("drop index moz_historyvisits_placedateindex")}));
    for (const bool during : {false, true}) {
        SCOPED_TRACE(during ? "during" : "before");
        HistoryManager history;
        ScaneOuputObjectList days;
        history.getFirfoxHistory(days);
        ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
        for (const ScaneOuputObjectPtr &visit : leaves(days))
            visit->setIsCheck(true);
        const QByteArray before = TestFiles::read(placesPath());
        std::atomic<bool> stop{!during};
        int removed = -1;
        QThread *worker = QThread::create([&] { removed = history.removeHistory(days, nullptr, &stop); });
        worker->start();
        if (during) {
            ASSERT_TRUE(waitFor([] { return heldForWriting(placesPath()); }, 30000));
            QThread::msleep(100);
            stop = true;
        }
        ASSERT_TRUE(waitFor([&] { return worker->isFinished(); }, 60000));
        delete worker;
        EXPECT_EQ(removed, 0);
        EXPECT_EQ(TestFiles::read(placesPath()), before);
        EXPECT_EQ(leaves(days).size(), 300);
        EXPECT_EQ(history.firefoxCookieDB().writeFailure(), SqliteDatabase::Reason::Stopped);
    }
}

// Every other place checked, on a store with rows naming places in every
// table that may: no row is left naming a place that went (metadata of a
// kept page that came from a removed one, its search, a snapshot, a
// session), and the store ends as the place-by-place deletes with the
// browser's declared references acting leave a copy of it.
TEST(FirefoxPlacesClean, APartialCleanLeavesNoRowNamingARemovedPlace)
{
    useUtc();
    constexpr int kPages = 600;
    ASSERT_TRUE(addReferringRows(kPages));
    ASSERT_EQ(danglingRows(placesPath()), QStringList());
    HistoryManager history;
    ScaneOuputObjectList days;
    const QList<Listed> checked = scanAndCheckPlaces(history, days, [](qint64 place) { return place % 2 == 0; });
    ASSERT_EQ(leaves(days).size(), kPages);
    const QString reference = TestEnvironment::home() + QStringLiteral("/reference.sqlite");
    ASSERT_TRUE(QFile::copy(placesPath(), reference));

    const int removed = history.removeHistory(days);
    EXPECT_EQ(removed, checked.size());
    EXPECT_EQ(danglingRows(placesPath()), QStringList());
    EXPECT_EQ(deletePlaceByPlace(reference, checked), removed);
    ASSERT_EQ(danglingRows(reference), QStringList());
    const QStringList cleaned = everyRow(placesPath());
    EXPECT_EQ(cleaned, everyRow(reference));
    // Kept pages keep the rows that name only kept places, and the searches they name.
    EXPECT_FALSE(cleaned.filter(QStringLiteral("moz_places_metadata:")).isEmpty());
    EXPECT_FALSE(cleaned.filter(QStringLiteral("moz_places_metadata_search_queries:")).isEmpty());
    EXPECT_FALSE(cleaned.filter(QStringLiteral("moz_session_to_places:")).isEmpty());
}
