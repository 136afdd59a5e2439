#include <QFile>
#include <QThread>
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
int deletePlaceByPlace(const QString &path, const QList<Listed> &places)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return -1;
    int removed = 0;
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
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
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok ? removed : -1;
}

// Every row of every table, as text, sorted.
QStringList everyRow(const QString &path)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    QStringList tables;
    const auto collect = [](void *into, int columns, char **values, char **) {
        QStringList row;
        for (int column = 0; column < columns; ++column)
            row << (values[column] ? QString::fromUtf8(values[column]) : QStringLiteral("NULL"));
        static_cast<QStringList *>(into)->append(row.join(QLatin1Char('|')));
        return 0;
    };
    sqlite3_exec(db, "select name from sqlite_master where type = 'table' order by name", collect, &tables, nullptr);
    for (const QString &table : std::as_const(tables)) {
        QStringList tableRows;
        sqlite3_exec(db, QStringLiteral("select * from %1").arg(table).toUtf8().constData(), collect, &tableRows, nullptr);
        for (const QString &row : std::as_const(tableRows))
            rows << table + QLatin1Char(':') + row;
    }
    sqlite3_close(db);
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
    history.getFirfoxHistory(days);
    ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
    QList<Listed> checked;
    for (const ScaneOuputObjectPtr &visit : leaves(days)) {
        const bool check = visit->place_id() % 3 != 0;
        visit->setIsCheck(check);
        if (check)
            checked.append({visit->place_id(), pageUrl(int(visit->place_id() - 1)), visit->lastDate().toLongLong()});
    }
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
