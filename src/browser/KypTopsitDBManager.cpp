#include "browser/KypTopsitDBManager.h"

#include "platform/ConsoleLog.h"

void KypTopsitDBManager::connectDatabase(const QString &type)
{
    if (type == QLatin1String("chrome"))
        setDatabasePath(formatterPath(QStringLiteral("~/Library/Application Support/Google/Chrome/Default/Top Sites")));
}

ScaneOuputObjectList KypTopsitDBManager::getData(const QString &type)
{
    if (type != QLatin1String("chrome"))
        return {};
    const QList<QVariantMap> rows = getDataBySQL(QStringLiteral("select distinct url, title from %1").arg(QStringLiteral("urls")));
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

bool KypTopsitDBManager::deleteTopsite(const QString &url, const QString &title, const QString &type)
{
    if (type != QLatin1String("chrome"))
        return false;
    return deleteDataBySQL(
        QStringLiteral("delete from %1 where url = ? and ifnull(title, '') = ?").arg(QStringLiteral("urls")), {url, title});
}
