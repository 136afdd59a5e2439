#include "browser/KypHistoryDBManager.h"

#include <QDateTime>
#include <QSet>

#include "browser/LocalDayCache.h"
#include "platform/ConsoleLog.h"
#include "platform/OutsideTime.h"
#include "public/CommonFunction.h"

namespace {
// Microseconds between 1601-01-01 and 1970-01-01.
constexpr qint64 kChromeEpochOffset = 11644473600000000LL;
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

ScaneOuputObjectList KypHistoryDBManager::getData(const QString &type, const std::atomic<bool> *stop)
{
    if (type == QLatin1String("chrome")) {
        ScaneOuputObjectList items;
        LocalDayCache days;
        // Rows go straight into items: maps for a hundred thousand rows cost more than the select.
        const bool read
            = forEachRowBySQL(QStringLiteral("select distinct url, title,visit_count,last_visit_time from %1").arg(QStringLiteral("urls")),
                {}, [&items, &days](const QVariantList &row) {
                    items.append(chromeItem(row.at(0), row.at(1), row.at(3), days));
                    return true;
                });
        if (!read) {
            ConsoleLog::log(QStringLiteral("close chrom history table"));
            items.clear();
        }
        return items;
    }
    if (type == QLatin1String("firefox"))
        return firefoxVisits(stop);
    return {};
}

ScaneOuputObjectPtr KypHistoryDBManager::chromeItem(const QVariant &url, const QVariant &title, const QVariant &time, LocalDayCache &days)
{
    auto item = ScaneOuputObject::create();
    item->setPath(url.toString());
    item->setName(title.toString());
    item->setLastDate(time.toString());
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

ScaneOuputObjectList KypHistoryDBManager::firefoxVisits(const std::atomic<bool> *stop)
{
    ScaneOuputObjectList items;
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadOnly);
    if (!session.isOpen())
        return items;
    // The visited places in the order of their visits.
    QList<qint64> places;
    QSet<qint64> seen;
    const bool listed = forEachRowBySQL(QStringLiteral("select distinct place_id from %1").arg(QStringLiteral("moz_historyvisits")), {},
        [&places, &seen](const QVariantList &row) {
            const QVariant &id = row.at(0);
            if (!id.isNull() && !seen.contains(id.toLongLong())) {
                seen.insert(id.toLongLong());
                places.append(id.toLongLong());
            }
            return true;
        });
    if (!listed || places.isEmpty() || (stop && *stop))
        return items; // a failure is logged
    // Every visited place in one select (one per place costs a lock and a
    // schema check each), then taken in the order of the visits. Only the
    // columns the item uses: current stores have no favicon_id. A place
    // without a recorded last visit is dated by its latest visit.
    struct Place
    {
        QString url;
        QVariant title;
        QVariant time;
    };
    QHash<qint64, Place> byID;
    byID.reserve(places.size());
    const bool read = forEachRowBySQL(
        QStringLiteral("select id, url, title, case when last_visit_date is null then (select max(visit_date) from %1 where place_id = "
                       "%2.id) else last_visit_date end as last_visit_date from %2 where id in (select place_id from %1)")
            .arg(QStringLiteral("moz_historyvisits"), QStringLiteral("moz_places")),
        {}, [&byID, stop](const QVariantList &row) {
            byID.insert(row.at(0).toLongLong(), {row.at(1).toString(), row.at(2), row.at(3)});
            return !(stop && *stop);
        });
    if (!read)
        return items; // logged
    items.reserve(places.size());
    LocalDayCache days;
    for (const qint64 place : std::as_const(places)) {
        if (stop && *stop)
            break;
        const auto found = byID.constFind(place);
        if (found == byID.cend())
            continue;
        auto item = ScaneOuputObject::create();
        item->setPath(found->url);
        item->setName(found->title.isNull() || found->title.toString().isEmpty() ? found->url : found->title.toString());
        item->setPlace_id(place);
        item->setLastDate(found->time.toString());
        item->setDateStr(firefoxDay(found->time.toLongLong(), &days));
        items.append(item);
    }
    return items;
}

bool KypHistoryDBManager::deleteHistory(const QString &url, const QString &title, const QString &lastDate, const QString &type)
{
    Q_UNUSED(title);
    if (type != QLatin1String("chrome"))
        return false;
    bool isNumber = false;
    const qint64 time = lastDate.toLongLong(&isNumber);
    return deleteDataBySQL(QStringLiteral("delete from %1 where url = ? and last_visit_time = ?").arg(QStringLiteral("urls")),
        {url, isNumber ? QVariant(time) : QVariant(lastDate)});
}

bool KypHistoryDBManager::deleteHistoryWithID(qint64 placeID, const QString &type)
{
    if (type != QLatin1String("firefox"))
        return false;
    return deleteDataBySQL(QStringLiteral("delete from %1 where place_id = ?").arg(QStringLiteral("moz_historyvisits")), {placeID});
}
