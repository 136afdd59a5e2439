#include "browser/KypHistoryDBManager.h"

#include <QDateTime>
#include <QSet>

#include "browser/LocalDayCache.h"
#include "browser/StoredPageTexts.h"
#include "platform/ConsoleLog.h"
#include "platform/OutsideTime.h"
#include "public/CommonFunction.h"

namespace {
// Microseconds between 1601-01-01 and 1970-01-01.
constexpr qint64 kChromeEpochOffset = 11644473600000000LL;
// The rows of a Chrome page (its urls id bound as "= ?") by table: what
// refers to the page's visits goes before the visits, what refers to its
// segments before the segments.
const QList<QPair<QString, QString>> &chromePageRows()
{
    static const QList<QPair<QString, QString>> kRows{
        {QStringLiteral("visit_source"), QStringLiteral("delete from %1 where id in (select id from visits where url = ?)")},
        {QStringLiteral("content_annotations"), QStringLiteral("delete from %1 where visit_id in (select id from visits where url = ?)")},
        {QStringLiteral("context_annotations"), QStringLiteral("delete from %1 where visit_id in (select id from visits where url = ?)")},
        {QStringLiteral("clusters_and_visits"), QStringLiteral("delete from %1 where visit_id in (select id from visits where url = ?)")},
        {QStringLiteral("visits"), QStringLiteral("delete from %1 where url = ?")},
        {QStringLiteral("segment_usage"), QStringLiteral("delete from %1 where segment_id in (select id from segments where url_id = ?)")},
        {QStringLiteral("segments"), QStringLiteral("delete from %1 where url_id = ?")},
        {QStringLiteral("keyword_search_terms"), QStringLiteral("delete from %1 where url_id = ?")},
        {QStringLiteral("visited_links"), QStringLiteral("delete from %1 where link_url_id = ?")},
        {QStringLiteral("urls"), QStringLiteral("delete from %1 where id = ?")},
    };
    return kRows;
}

// The Firefox rows that name a place and go with it (its delete cascades to
// them), by table and column; older stores kept snapshots and sessions.
const QList<QPair<QString, const char *>> &firefoxPlaceRows()
{
    static const QList<QPair<QString, const char *>> kRows{
        {QStringLiteral("moz_places_extra"), "place_id"},
        {QStringLiteral("moz_places_metadata_snapshots_extra"), "place_id"},
        {QStringLiteral("moz_places_metadata_groups_to_snapshots"), "place_id"},
        {QStringLiteral("moz_places_metadata_snapshots"), "place_id"},
        {QStringLiteral("moz_session_to_places"), "place_id"},
    };
    return kRows;
}

QByteArrayView bytesOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? QByteArrayView(*static_cast<const QByteArray *>(value.constData())) : QByteArrayView();
}

// What of an address its icon's lookup is given: the host is at its start.
constexpr qsizetype kAddressForIcon = 2048;

// The address of a row read with its texts passing (a view of SQLite's bytes).
QByteArrayView iconAddress(const QVariant &url)
{
    const QByteArrayView bytes = bytesOf(url);
    return bytes.first(std::min(bytes.size(), kAddressForIcon));
}

// A visited place's entry in the order of the visits, and its slot.
constexpr qint64 kPlaceHeld = 64;
// A listed page's or place's entry in what names those listed.
constexpr qint64 kPlaceNamedHeld = 48;

// What names a Chrome page or a Firefox place: its address, as the store holds it.
quint64 placeName(QByteArrayView url)
{
    return quint64(qHash(url, 0));
}

// A stored last visit as the item keeps it: a number as a number.
void setLast(ScaneOuputObject &item, const QVariant &time)
{
    if (time.typeId() == QMetaType::LongLong)
        item.setLastTime(time.toLongLong());
    else
        item.setLastDate(time.toString());
}
} // namespace

void KypHistoryDBManager::connectDatabase(const QString &type)
{
    if (type == QLatin1String("chrome"))
        setDatabasePath(formatterPath(QStringLiteral("~/Library/Application Support/Google/Chrome/Default/History")));
    else if (type == QLatin1String("firefox"))
        setDatabasePath(pathOfDatabase(
            formatterPath(QStringLiteral("~/Library/Application Support/Firefox/Profiles")), QStringLiteral("places.sqlite")));
}

QString KypHistoryDBManager::chromeDay(qint64 time, LocalDayCache *days)
{
    return LocalDayCache::textOf(OutsideTime::fromMicroseconds(time, kChromeEpochOffset), days);
}

QString KypHistoryDBManager::firefoxDay(qint64 time, LocalDayCache *days)
{
    return LocalDayCache::textOf(OutsideTime::fromMicroseconds(time, 0), days);
}

ScaneOuputObjectList KypHistoryDBManager::getData(const QString &type, const std::atomic<bool> *stop, const PageSeen &seen)
{
    const Listing listing(*this, stop);
    if (type == QLatin1String("chrome")) {
        ScaneOuputObjectList items;
        m_listedPlaces.clear();
        SqliteDatabase::Session session(m_db, SqliteDatabase::ReadOnly);
        if (!requireTables({QStringLiteral("urls")}))
            return items;
        // Counted first: a store whose rows could never fit the scan's budget
        // is refused before a row is read.
        const qint64 rows = rowsThatFit(QStringLiteral("urls"), kItemHeld + kPlaceNamedHeld);
        if (rows < 0)
            return items;
        items.reserve(rows);
        m_listedPlaces.reserve(rows);
        LocalDayCache days;
        const auto texts = std::make_shared<StoredPageTexts>(databasePath(), QStringLiteral("urls"));
        // Rows go straight into items: maps for a hundred thousand rows cost
        // more than the select. One item per row, as Chrome keeps one row per
        // address: a DISTINCT held every row's texts a second time in SQLite.
        // The address passes to `seen` only; the title is not read at all.
        const bool read = forEachRowBySQL(
            QStringLiteral("select id, url, last_visit_time from %1").arg(QStringLiteral("urls")), {},
            [this, &items, &days, &texts, &seen](const QVariantList &row) {
                auto item = ScaneOuputObject::create();
                item->setPlace_id(row.at(0).toLongLong());
                m_listedPlaces.insert(item->place_id(), placeName(bytesOf(row.at(1))));
                item->setStoredTexts(texts);
                setLast(*item, row.at(2));
                item->setDateStr(chromeDay(row.at(2).toLongLong(), &days));
                if (seen)
                    seen(item, iconAddress(row.at(1)));
                items.append(std::move(item));
                return true;
            },
            kItemHeld + kPlaceNamedHeld, SqliteDatabase::Values::Passing);
        if (!read) {
            ConsoleLog::log(QStringLiteral("Chrome history: the store could not be read"));
            items.clear();
            m_listedPlaces.clear();
        }
        return items;
    }
    if (type == QLatin1String("firefox"))
        return firefoxVisits(stop, seen);
    return {};
}

ScaneOuputObjectPtr KypHistoryDBManager::chromeItem(const QVariant &url, const QVariant &title, const QVariant &time, LocalDayCache &days)
{
    auto item = ScaneOuputObject::create();
    item->setPath(url.toString());
    item->setName(title.toString());
    setLast(*item, time);
    item->setDateStr(chromeDay(time.toLongLong(), &days));
    return item;
}

ScaneOuputObjectList KypHistoryDBManager::parseDataByDic(const QList<QVariantMap> &rows, const QString &type)
{
    ScaneOuputObjectList items;
    if (type != QLatin1String("chrome"))
        return items;
    items.reserve(rows.size());
    LocalDayCache days;
    for (const QVariantMap &row : rows)
        items.append(chromeItem(
            row.value(QStringLiteral("url")), row.value(QStringLiteral("title")), row.value(QStringLiteral("last_visit_time")), days));
    return items;
}

ScaneOuputObjectList KypHistoryDBManager::firefoxVisits(const std::atomic<bool> *stop, const PageSeen &seen)
{
    ScaneOuputObjectList items;
    m_listedPlaces.clear();
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadOnly);
    // A store that is there but refused is named, not shown as no history.
    if (!requireTables({QStringLiteral("moz_historyvisits"), QStringLiteral("moz_places")}))
        return items;
    // The visited places in the order of their visits, each with its place in that order.
    QHash<qint64, qsizetype> order;
    const bool listed = forEachRowBySQL(
        QStringLiteral("select distinct place_id from %1").arg(QStringLiteral("moz_historyvisits")), {},
        [&order](const QVariantList &row) {
            const QVariant &id = row.at(0);
            if (!id.isNull() && !order.contains(id.toLongLong())) {
                const qsizetype next = order.size();
                order.insert(id.toLongLong(), next);
            }
            return true;
        },
        kPlaceHeld);
    if (!listed || order.isEmpty() || (stop && *stop))
        return items; // a failure is logged
    // Every visited place in one select (one per place costs a lock and a
    // schema check each), each item put straight at its place in the order of
    // the visits. Only the columns the item uses: current stores have no
    // favicon_id. A place without a recorded last visit is dated by its latest visit.
    ScaneOuputObjectList inOrder(order.size());
    m_listedPlaces.reserve(order.size());
    LocalDayCache days;
    const auto texts = std::make_shared<StoredPageTexts>(databasePath(), QStringLiteral("moz_places"));
    const bool read = forEachRowBySQL(
        QStringLiteral("select id, url, case when last_visit_date is null then (select max(visit_date) from %1 where place_id = "
                       "%2.id) else last_visit_date end as last_visit_date from %2 where id in (select place_id from %1)")
            .arg(QStringLiteral("moz_historyvisits"), QStringLiteral("moz_places")),
        {},
        [this, &order, &inOrder, &days, &texts, &seen, stop](const QVariantList &row) {
            const qint64 place = row.at(0).toLongLong();
            const auto at = order.constFind(place);
            if (at == order.cend() || inOrder.at(*at))
                return !(stop && *stop);
            m_listedPlaces.insert(place, placeName(bytesOf(row.at(1))));
            const QVariant &time = row.at(2);
            auto item = ScaneOuputObject::create();
            item->setPlace_id(place);
            item->setStoredTexts(texts);
            setLast(*item, time);
            item->setDateStr(firefoxDay(time.toLongLong(), &days));
            if (seen)
                seen(item, iconAddress(row.at(1)));
            inOrder[*at] = std::move(item);
            return !(stop && *stop);
        },
        kItemHeld + kPlaceNamedHeld, SqliteDatabase::Values::Passing);
    if (!read || (stop && *stop)) {
        m_listedPlaces.clear();
        return items; // logged
    }
    items.reserve(inOrder.size());
    for (ScaneOuputObjectPtr &item : inOrder) {
        if (item)
            items.append(std::move(item));
    }
    return items;
}

bool KypHistoryDBManager::hasTable(const QString &table)
{
    return !columnsOf(table).isEmpty();
}

int KypHistoryDBManager::deleteIfTable(const QString &table, const QString &sql, const QVariantList &arguments)
{
    if (!hasTable(table))
        return 0;
    return deleteDataBySQL(sql.arg(table), arguments) ? changedRows() : -1;
}

int KypHistoryDBManager::deleteHistory(const QString &url, const QString &title, const QString &lastDate, const QString &type)
{
    Q_UNUSED(title);
    if (type != QLatin1String("chrome"))
        return -1;
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadWrite);
    if (!session.isOpen())
        return -1;
    bool isNumber = false;
    const qint64 time = lastDate.toLongLong(&isNumber);
    const auto ids = m_db.executeQuery(
        QStringLiteral("select id from urls where url = ? and last_visit_time = ?"), {url, isNumber ? QVariant(time) : QVariant(lastDate)});
    if (!ids)
        return -1;
    int pages = 0;
    for (const QVariantMap &row : *ids) {
        const QVariant id = row.value(QStringLiteral("id"));
        for (const auto &[table, sql] : chromePageRows()) {
            const int rows = deleteIfTable(table, sql, {id});
            if (rows < 0)
                return -1;
            if (table == QLatin1String("urls"))
                pages += rows;
        }
    }
    return pages;
}

std::optional<QList<bool>> KypHistoryDBManager::deleteChromePages(
    const QList<const ScaneOuputObject *> &visits, const std::atomic<bool> *stop)
{
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadWrite);
    if (!session.isOpen())
        return std::nullopt;
    // The ids of the pages to go, in a table of the connection's own (in
    // memory): nothing of the store is written for it.
    const QString gone = QStringLiteral("temp.moravel_gone_pages");
    if (!deleteDataBySQL(QStringLiteral("create temp table if not exists moravel_gone_pages(id integer primary key)"))
        || !deleteDataBySQL(QStringLiteral("delete from %1").arg(gone)))
        return std::nullopt;
    QList<bool> deleted;
    deleted.reserve(visits.size());
    // A page goes only while its row holds the id, last visit time and
    // address listed: a store put in the place of the one listed (a restored
    // backup, a sync) may give the id to another address at the same time.
    const QString look = QStringLiteral("select url from urls where id = ?1 and last_visit_time = ?2");
    const QString add = QStringLiteral("insert or ignore into %1 values (?1)").arg(gone);
    for (const ScaneOuputObject *visit : visits) {
        // Each statement is too short for the guard to look at the Stop.
        if (stop && deleted.size() % 4096 == 0 && stop->load())
            return std::nullopt;
        const auto named = m_listedPlaces.constFind(visit->place_id());
        bool found = false;
        if (named != m_listedPlaces.cend()) {
            const QString lastDate = visit->lastDate();
            bool isNumber = false;
            const qint64 time = lastDate.toLongLong(&isNumber);
            const QVariantList page{visit->place_id(), isNumber ? QVariant(time) : QVariant(lastDate)};
            if (!m_db.forEachRow(
                    look, page,
                    [&found, &named](const QVariantList &row) {
                        found = placeName(bytesOf(row.at(0))) == *named;
                        return false;
                    },
                    0, SqliteDatabase::Values::Passing))
                return std::nullopt;
            if (found && !deleteDataBySQL(add, {visit->place_id()}))
                return std::nullopt;
        }
        deleted.append(found);
    }
    if (deleted.contains(false))
        ConsoleLog::log(
            QStringLiteral("Chrome history: a checked page was visited again, is another page or was not listed; left in the store"));
    for (const auto &[table, sql] : chromePageRows()) {
        QString all = sql;
        all.replace(QLatin1String("= ?"), QStringLiteral("in (select id from %1)").arg(gone));
        if (deleteIfTable(table, all, {}) < 0)
            return std::nullopt;
    }
    if (!deleteDataBySQL(QStringLiteral("drop table %1").arg(gone)))
        return std::nullopt;
    return deleted;
}

std::optional<QList<bool>> KypHistoryDBManager::deleteFirefoxPlaces(
    const QList<const ScaneOuputObject *> &visits, const std::atomic<bool> *stop)
{
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadWrite);
    if (!session.isOpen())
        return std::nullopt;
    // The layout is read once for the whole set: a look-up per place cost
    // more than its deletes.
    const QStringList placeColumns = columnsOf(QStringLiteral("moz_places"));
    QSet<QString> tables;
    for (const QString &table :
        {QStringLiteral("moz_historyvisits"), QStringLiteral("moz_historyvisits_extra"), QStringLiteral("moz_inputhistory"),
            QStringLiteral("moz_bookmarks"), QStringLiteral("moz_keywords"), QStringLiteral("moz_annos"), QStringLiteral("moz_origins")}) {
        if (hasTable(table))
            tables.insert(table);
    }
    const QStringList metadataColumns = columnsOf(QStringLiteral("moz_places_metadata"));
    if (placeColumns.isEmpty() || !tables.contains(QStringLiteral("moz_historyvisits"))) {
        ConsoleLog::log(QStringLiteral("Firefox history: the store has no places or visits now; the checked pages are left"));
        return QList<bool>(visits.size(), false);
    }
    // The places to go, in a table of the connection's own: nothing of the
    // store is written for it. `kept`: a bookmark, keyword or annotation
    // keeps the place itself; `origin`: its origin, gone with its last place.
    const QString gone = QStringLiteral("temp.moravel_gone_places");
    if (!deleteDataBySQL(QStringLiteral("create temp table if not exists moravel_gone_places(id integer primary key, kept integer not "
                                        "null default 0, origin integer)"))
        || !deleteDataBySQL(QStringLiteral("delete from %1").arg(gone)))
        return std::nullopt;

    // A place goes only as listed: while its row holds the address it had
    // (a restored backup may give its id to another address), not visited
    // since the listed last visit, and with visits to take. Looked at a few
    // hundred places to a statement.
    constexpr qsizetype kChunk = 400;
    qsizetype unlisted = 0;
    qsizetype changed = 0;
    qsizetype visitedAgain = 0;
    for (qsizetype from = 0; from < visits.size(); from += kChunk) {
        if (stop && stop->load())
            return std::nullopt;
        QVariantList listed;
        QStringList rows;
        for (qsizetype at = from; at < std::min(visits.size(), from + kChunk); ++at) {
            const ScaneOuputObject *visit = visits.at(at);
            if (!m_listedPlaces.contains(visit->place_id())) {
                ++unlisted;
                continue;
            }
            bool isNumber = false;
            const qint64 last = visit->lastDate().toLongLong(&isNumber);
            listed << visit->place_id() << (isNumber ? QVariant(last) : QVariant());
            rows << QStringLiteral("(?, ?)");
        }
        if (rows.isEmpty())
            continue;
        QVariantList toGo;
        const bool read = m_db.forEachRow(
            QStringLiteral("with listed(id, last) as (values %1) select listed.id, p.url, exists (select 1 from moz_historyvisits v "
                           "where v.place_id = listed.id and v.visit_date > listed.last), exists (select 1 from moz_historyvisits v "
                           "where v.place_id = listed.id) from listed left join moz_places p on p.id = listed.id")
                .arg(rows.join(QStringLiteral(", "))),
            listed,
            [this, &toGo, &changed, &visitedAgain](const QVariantList &row) {
                const qint64 id = row.at(0).toLongLong();
                if (row.at(1).isNull() || placeName(bytesOf(row.at(1))) != m_listedPlaces.value(id))
                    ++changed;
                else if (row.at(2).toLongLong() != 0)
                    ++visitedAgain;
                else if (row.at(3).toLongLong() != 0)
                    toGo << id;
                return true;
            },
            0, SqliteDatabase::Values::Passing);
        if (!read)
            return std::nullopt;
        if (!toGo.isEmpty()) {
            QStringList marks(toGo.size(), QStringLiteral("(?)"));
            if (!deleteDataBySQL(
                    QStringLiteral("insert or ignore into %1(id) values %2").arg(gone, marks.join(QStringLiteral(", "))), toGo))
                return std::nullopt;
        }
    }
    if (unlisted > 0)
        ConsoleLog::log(
            QStringLiteral("Firefox history: %1 checked pages were not listed by the last scan; left in the store").arg(unlisted));
    if (changed > 0)
        ConsoleLog::log(
            QStringLiteral("Firefox history: %1 checked pages are other pages or gone since the scan; left in the store").arg(changed));
    if (visitedAgain > 0)
        ConsoleLog::log(
            QStringLiteral("Firefox history: %1 checked pages were visited again since the scan; left in the store").arg(visitedAgain));

    const auto run = [this](const QString &sql) { return deleteDataBySQL(sql); };
    const QString places = QStringLiteral("(select id from %1)").arg(gone);
    const QString dropped = QStringLiteral("(select id from %1 where kept = 0)").arg(gone);
    if (tables.contains(QStringLiteral("moz_historyvisits_extra"))
        && !run(
            QStringLiteral("delete from moz_historyvisits_extra where visit_id in (select id from moz_historyvisits where place_id in %1)")
                .arg(places)))
        return std::nullopt;
    if (!run(QStringLiteral("delete from moz_historyvisits where place_id in %1").arg(places)))
        return std::nullopt;
    // What the user typed to reach the page is history too.
    if (tables.contains(QStringLiteral("moz_inputhistory"))
        && !run(QStringLiteral("delete from moz_inputhistory where place_id in %1").arg(places)))
        return std::nullopt;
    // A bookmark, keyword or annotation keeps the place itself, left unvisited.
    QStringList keepers;
    if (tables.contains(QStringLiteral("moz_bookmarks")))
        keepers << QStringLiteral("exists (select 1 from moz_bookmarks where fk = g.id)");
    if (tables.contains(QStringLiteral("moz_keywords")))
        keepers << QStringLiteral("exists (select 1 from moz_keywords where place_id = g.id)");
    if (tables.contains(QStringLiteral("moz_annos")))
        keepers << QStringLiteral("exists (select 1 from moz_annos where place_id = g.id)");
    if (placeColumns.contains(QLatin1String("foreign_count")))
        keepers << QStringLiteral("(select foreign_count from moz_places where id = g.id) > 0");
    if (!keepers.isEmpty() && !run(QStringLiteral("update %1 as g set kept = 1 where %2").arg(gone, keepers.join(QStringLiteral(" or ")))))
        return std::nullopt;
    QString reset = QStringLiteral("visit_count = 0, last_visit_date = NULL, frecency = -1");
    for (const auto &[column, value] : {std::pair{"recalc_frecency", "1"}, {"alt_frecency", "NULL"}, {"recalc_alt_frecency", "1"}}) {
        if (placeColumns.contains(QLatin1String(column)))
            reset += QStringLiteral(", %1 = %2").arg(QLatin1String(column), QLatin1String(value));
    }
    if (!run(QStringLiteral("update moz_places set %1 where id in (select id from %2 where kept = 1)").arg(reset, gone)))
        return std::nullopt;
    const bool hasOrigins = placeColumns.contains(QLatin1String("origin_id")) && tables.contains(QStringLiteral("moz_origins"));
    if (hasOrigins
        && !run(QStringLiteral("update %1 as g set origin = (select origin_id from moz_places where id = g.id) where kept = 0").arg(gone)))
        return std::nullopt;
    // The page's own metadata goes even when the place stays, as history;
    // what names a place that goes goes with it, as the store declares.
    if (!metadataColumns.isEmpty() && !deleteFirefoxMetadata(metadataColumns, places, dropped))
        return std::nullopt;
    for (const auto &[table, column] : firefoxPlaceRows()) {
        if (columnsOf(table).contains(QLatin1String(column))
            && !run(QStringLiteral("delete from %1 where %2 in %3").arg(table, QLatin1String(column), dropped)))
            return std::nullopt;
    }
    if (!run(QStringLiteral("delete from moz_places where id in %1").arg(dropped)))
        return std::nullopt;
    if (hasOrigins
        && !run(QStringLiteral("delete from moz_origins where id in (select origin from %1 where kept = 0) and not exists (select 1 from "
                               "moz_places where origin_id = moz_origins.id)")
                    .arg(gone)))
        return std::nullopt;

    QSet<qint64> removed;
    if (!m_db.forEachRow(
            QStringLiteral("select id from %1").arg(gone), {},
            [&removed](const QVariantList &row) {
                removed.insert(row.at(0).toLongLong());
                return true;
            },
            0, SqliteDatabase::Values::Passing)
        || !run(QStringLiteral("drop table %1").arg(gone)))
        return std::nullopt;
    QList<bool> deleted;
    deleted.reserve(visits.size());
    for (const ScaneOuputObject *visit : visits)
        deleted.append(removed.contains(visit->place_id()));
    return deleted;
}

bool KypHistoryDBManager::deleteFirefoxMetadata(const QStringList &columns, const QString &places, const QString &dropped)
{
    // A row goes with its page, and with the page it came from once that
    // page's place goes.
    QString going = QStringLiteral("place_id in %1").arg(places);
    if (columns.contains(QLatin1String("referrer_place_id")))
        going += QStringLiteral(" or referrer_place_id in %1").arg(dropped);
    // A search only these rows named goes before them: read after, nothing
    // would tell which searches they named.
    if (columns.contains(QLatin1String("search_query_id")) && hasTable(QStringLiteral("moz_places_metadata_search_queries"))
        && !deleteDataBySQL(QStringLiteral("delete from moz_places_metadata_search_queries where id in (select search_query_id from "
                                           "moz_places_metadata where %1) and id not in (select search_query_id from "
                                           "moz_places_metadata where search_query_id is not null and coalesce((%1), 0) = 0)")
                                .arg(going)))
        return false;
    return deleteDataBySQL(QStringLiteral("delete from moz_places_metadata where %1").arg(going));
}
