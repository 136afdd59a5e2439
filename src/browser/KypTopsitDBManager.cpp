#include "browser/KypTopsitDBManager.h"

#include <QFileInfo>

#include "platform/ConsoleLog.h"

void KypTopsitDBManager::connectDatabase(const QString &type)
{
    if (type == QLatin1String("chrome"))
        setDatabasePath(formatterPath(QStringLiteral("~/Library/Application Support/Google/Chrome/Default/Top Sites")));
}

QString KypTopsitDBManager::sitesTable()
{
    for (const QString &table : {QStringLiteral("top_sites"), QStringLiteral("urls")}) {
        const QStringList columns = columnsOf(table);
        if (m_db.hadError())
            return QString(); // a store that cannot be read is asked once
        if (columns.contains(QLatin1String("url")) && columns.contains(QLatin1String("title")))
            return table;
    }
    return QString();
}

ScaneOuputObjectList KypTopsitDBManager::getData(const QString &type, const std::atomic<bool> *stop)
{
    if (type != QLatin1String("chrome"))
        return {};
    const Listing listing(*this, stop);
    if (!QFileInfo::exists(databasePath()))
        return {};
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadOnly);
    if (!session.isOpen()) {
        noteReadFailure();
        return {};
    }
    const QString table = sitesTable();
    if (table.isEmpty()) {
        if (!readFailed())
            ConsoleLog::log(QStringLiteral("Chrome top sites: the store has no table of a known layout"));
        noteReadFailure(m_db.hadError() ? m_db.reason() : SqliteDatabase::Reason::NotATable);
        return {};
    }
    const QList<QVariantMap> rows = getDataBySQL(QStringLiteral("select distinct url, title from %1").arg(table));
    return parseDataByDic(rows, type);
}

ScaneOuputObjectList KypTopsitDBManager::parseDataByDic(const QList<QVariantMap> &rows, const QString &type)
{
    ScaneOuputObjectList items;
    if (type != QLatin1String("chrome"))
        return items;
    for (const QVariantMap &row : rows) {
        const QString url = row.value(QStringLiteral("url")).toString();
        const QVariant title = row.value(QStringLiteral("title"));
        auto item = ScaneOuputObject::create();
        item->setName(title.isNull() || title.toString().isEmpty() ? url : title.toString());
        item->setPath(url);
        item->setCountryName(QStringLiteral("Chrome"));
        // The row as stored: the delete matches its title, which the name may not show.
        item->setHistoryItem({{QStringLiteral("url"), url}, {QStringLiteral("title"), title.toString()}});
        items.append(item);
    }
    return items;
}

int KypTopsitDBManager::deleteTopsite(const QString &url, const QString &title, const QString &type)
{
    if (type != QLatin1String("chrome"))
        return -1;
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadWrite);
    const QString table = sitesTable();
    if (table.isEmpty()
        || !deleteDataBySQL(QStringLiteral("delete from %1 where url = ? and ifnull(title, '') = ?").arg(table), {url, title}))
        return -1;
    return changedRows();
}
