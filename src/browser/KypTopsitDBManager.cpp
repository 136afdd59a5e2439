/*
 * Lists the sites in Chrome's store as items and deletes a site's rows from it. A listing and a
 * delete each open their own session and then ask sitesTable which table the store has, so one
 * code path serves both layouts. siteItem builds the items for a live listing and for ready-made
 * rows alike, and keeps the stored title beside the shown name, because the delete matches on
 * address and stored title.
 */
#include "browser/KypTopsitDBManager.h"

#include <QFileInfo>
#include <QSet>

#include "platform/ConsoleLog.h"

void KypTopsitDBManager::connectDatabase(const QString &type)
{
    if (type == QLatin1String("chrome"))
        setDatabasePath(formatterPath(QStringLiteral("~/Library/Application Support/Google/Chrome/Default/Top Sites")));
}

// Needs an open session. An empty answer means either that the store could not be read or that
// neither table has both columns; getData tells the two apart by m_db.hadError().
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
    // A store that is not there gives an empty listing without a noted failure, unlike one that is
    // there but does not open.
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
    // Each row becomes an item keeping the row as stored (two map entries).
    constexpr qint64 kSiteHeld = kItemHeld + 128;
    if (rowsThatFit(table, kSiteHeld) < 0)
        return {};
    // Rows alike are one site. Told apart here, on the texts the items share:
    // a DISTINCT held every row's texts a second time in SQLite.
    ScaneOuputObjectList items;
    QSet<QPair<QString, QString>> seen;
    const bool read = forEachRowBySQL(
        QStringLiteral("select url, title from %1").arg(table), {},
        [&items, &seen](const QVariantList &row) {
            const QString url = row.at(0).toString();
            const QVariant &title = row.at(1);
            // A NULL title and an empty one give the same key, so two such rows of one address
            // become one item; ifnull in the delete treats them alike too.
            const QPair<QString, QString> key{url, title.isNull() ? QString() : title.toString()};
            if (!seen.contains(key)) {
                seen.insert(key);
                items.append(siteItem(url, title));
            }
            return true;
        },
        kSiteHeld);
    // A read that breaks off drops the items gathered so far, so a caller never takes part of the
    // list for the whole.
    if (!read)
        items.clear(); // logged
    return items;
}

ScaneOuputObjectPtr KypTopsitDBManager::siteItem(const QString &url, const QVariant &title)
{
    auto item = ScaneOuputObject::create();
    item->setName(title.isNull() || title.toString().isEmpty() ? url : title.toString());
    item->setPath(url);
    item->setCountryName(QStringLiteral("Chrome"));
    // The row as stored: the delete matches its title, which the name may not show.
    item->setHistoryItem({{QStringLiteral("url"), url}, {QStringLiteral("title"), title.toString()}});
    return item;
}

ScaneOuputObjectList KypTopsitDBManager::parseDataByDic(const QList<QVariantMap> &rows, const QString &type)
{
    ScaneOuputObjectList items;
    if (type != QLatin1String("chrome"))
        return items;
    for (const QVariantMap &row : rows)
        items.append(siteItem(row.value(QStringLiteral("url")).toString(), row.value(QStringLiteral("title"))));
    return items;
}

int KypTopsitDBManager::deleteTopsite(const QString &url, const QString &title, const QString &type)
{
    if (type != QLatin1String("chrome"))
        return -1;
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadWrite);
    const QString table = sitesTable();
    // A table name cannot be bound as an argument, so it goes into the text; it is one of the two
    // fixed names from sitesTable, while address and title are bound. No matching row is not a
    // failure: the result is then 0, not -1.
    if (table.isEmpty()
        || !deleteDataBySQL(QStringLiteral("delete from %1 where url = ? and ifnull(title, '') = ?").arg(table), {url, title}))
        return -1;
    return changedRows();
}
