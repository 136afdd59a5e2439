#include "browser/KypCookieDBManager.h"

#include "platform/ConsoleLog.h"

namespace {

struct CookieTable
{
    QString table;
    QString column;
};

std::optional<CookieTable> tableOf(const QString &type)
{
    if (type == QLatin1String("chrome"))
        return CookieTable{QStringLiteral("cookies"), QStringLiteral("host_key")};
    if (type == QLatin1String("firefox"))
        return CookieTable{QStringLiteral("moz_cookies"), QStringLiteral("baseDomain")};
    return std::nullopt;
}

} // namespace

void KypCookieDBManager::connectDatabase(const QString &type)
{
    if (type == QLatin1String("chrome"))
        setDatabasePath(formatterPath(QStringLiteral("~/Library/Application Support/Google/Chrome/Default/Cookies")));
    else if (type == QLatin1String("firefox"))
        setDatabasePath(pathOfDatabase(
            formatterPath(QStringLiteral("~/Library/Application Support/Firefox/Profiles")), QStringLiteral("cookies.sqlite")));
}

QStringList KypCookieDBManager::getData(const QString &type)
{
    const auto table = tableOf(type);
    if (!table)
        return {};
    return parseDataByDic(getDataBySQL(QStringLiteral("select %1 from %2").arg(table->column, table->table)), type);
}

bool KypCookieDBManager::deleteCookie(const QString &domain, const QString &type)
{
    const auto table = tableOf(type);
    if (!table)
        return false;
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadWrite);
    const QString sql = QStringLiteral("delete from %1 where %2 = ?").arg(table->table, table->column);
    const bool plain = deleteDataBySQL(sql, {domain});
    const bool dotted = deleteDataBySQL(sql, {QLatin1Char('.') + domain});
    return plain && dotted;
}

QStringList KypCookieDBManager::parseDataByDic(const QList<QVariantMap> &rows, const QString &type)
{
    const auto table = tableOf(type);
    if (!table)
        return {};
    const QString key = table->column.toLower();
    ConsoleLog::log(QStringLiteral("%1").arg(rows.size()));
    QStringList domains;
    domains.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        const QVariant value = row.value(key);
        if (!value.isNull())
            domains.append(value.toString());
    }
    return domains;
}
