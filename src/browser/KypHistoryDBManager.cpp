#include "browser/KypHistoryDBManager.h"

#include <QDateTime>
#include <QSet>

#include "browser/LocalDayCache.h"
#include "platform/ConsoleLog.h"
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
    const qint64 msecs = (time - kChromeEpochOffset) / 1000000 * 1000;
    return days ? days->text(msecs) : CommonFunction::dateStr(QDateTime::fromMSecsSinceEpoch(msecs));
}

QString KypHistoryDBManager::firefoxDay(qint64 time, LocalDayCache *days)
{
    const qint64 msecs = time / 1000000 * 1000;
    return days ? days->text(msecs) : CommonFunction::dateStr(QDateTime::fromMSecsSinceEpoch(msecs));
}

ScaneOuputObjectList KypHistoryDBManager::getData(const QString &type, const std::atomic<bool> *stop)
{
    if (type == QLatin1String("chrome")) {
        const QList<QVariantMap> rows
            = getDataBySQL(QStringLiteral("select distinct url, title,visit_count,last_visit_time from %1").arg(QStringLiteral("urls")));
        if (rows.isEmpty() && m_db.hadError())
            ConsoleLog::log(QStringLiteral("close chrom history table"));
        return parseDataByDic(rows, type);
    }
    if (type == QLatin1String("firefox"))
        return firefoxVisits(stop);
    return {};
}

ScaneOuputObjectList KypHistoryDBManager::parseDataByDic(const QList<QVariantMap> &rows, const QString &type)
{
    ScaneOuputObjectList items;
    if (type != QLatin1String("chrome"))
        return items;
    items.reserve(rows.size());
    LocalDayCache days;
    for (const QVariantMap &row : rows) {
        auto item = ScaneOuputObject::create();
        const QVariant time = row.value(QStringLiteral("last_visit_time"));
        item->setPath(row.value(QStringLiteral("url")).toString());
        item->setName(row.value(QStringLiteral("title")).toString());
        item->setLastDate(time.toString());
        item->setDateStr(chromeDay(time.toLongLong(), &days));
        items.append(item);
    }
    return items;
}

ScaneOuputObjectList KypHistoryDBManager::firefoxVisits(const std::atomic<bool> *stop)
{
    ScaneOuputObjectList items;
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadOnly);
    if (!session.isOpen())
        return items;
    QList<qint64> places;
    QSet<qint64> seen;
    for (const QVariantMap &row :
        getDataBySQL(QStringLiteral("select distinct place_id from %1").arg(QStringLiteral("moz_historyvisits")))) {
        const QVariant id = row.value(QStringLiteral("place_id"));
        if (id.isNull() || seen.contains(id.toLongLong()))
            continue;
        seen.insert(id.toLongLong());
        places.append(id.toLongLong());
    }
    if (places.isEmpty() || (stop && *stop))
        return items;
    // Every visited place in one select (one per place costs a lock and a
    // schema check each), then taken in the order of the visits. Only the
    // columns the item uses: current stores have no favicon_id. A place
    // without a recorded last visit is dated by its latest visit.
    const QString placeSQL = QStringLiteral("select id, url, title, case when last_visit_date is null then (select max(visit_date) "
                                            "from %1 where place_id = %2.id) else last_visit_date end as last_visit_date from %2 "
                                            "where id in (select place_id from %1)")
                                 .arg(QStringLiteral("moz_historyvisits"), QStringLiteral("moz_places"));
    const auto rows = m_db.executeQuery(placeSQL);
    if (!rows)
        return items; // logged
    QHash<qint64, qsizetype> rowOf;
    rowOf.reserve(rows->size());
    for (qsizetype i = 0; i < rows->size(); ++i)
        rowOf.insert(rows->at(i).value(QStringLiteral("id")).toLongLong(), i);
    items.reserve(places.size());
    LocalDayCache days;
    for (const qint64 place : std::as_const(places)) {
        if (stop && *stop)
            break;
        const auto found = rowOf.constFind(place);
        if (found == rowOf.cend())
            continue;
        const QVariantMap &row = rows->at(*found);
        auto item = ScaneOuputObject::create();
        const QString url = row.value(QStringLiteral("url")).toString();
        const QVariant title = row.value(QStringLiteral("title"));
        const QVariant time = row.value(QStringLiteral("last_visit_date"));
        item->setPath(url);
        item->setName(title.isNull() || title.toString().isEmpty() ? url : title.toString());
        item->setPlace_id(place);
        item->setLastDate(time.toString());
        item->setDateStr(firefoxDay(time.toLongLong(), &days));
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
