/*
 * Lists the domains of the cookies in a Chrome or Firefox store and deletes the rows of one
 * domain. The type text selects the path, the table and the column, and the base class runs the
 * statements and notes failures. Table and column names are put straight into the SQL, which works
 * because they come from the fixed names here; a domain is passed as a bound value. Firefox needs
 * connectDatabase first, while getData points itself at Chrome's store.
 */
#include "browser/KypCookieDBManager.h"

#include <QFileInfo>

#include "platform/ConsoleLog.h"

namespace {

// An empty name marks an unknown type, and getData and deleteCookie stop there before the store is
// opened.
QString tableOf(const QString &type)
{
    if (type == QLatin1String("chrome"))
        return QStringLiteral("cookies");
    if (type == QLatin1String("firefox"))
        return QStringLiteral("moz_cookies");
    return QString();
}

} // namespace

QString KypCookieDBManager::chromeCookiesPath()
{
    const QString network = formatterPath(QStringLiteral("~/Library/Application Support/Google/Chrome/Default/Network/Cookies"));
    if (QFileInfo::exists(network))
        return network;
    // Returned without a test, so the path may name no file; getData checks for that.
    return formatterPath(QStringLiteral("~/Library/Application Support/Google/Chrome/Default/Cookies"));
}

void KypCookieDBManager::connectDatabase(const QString &type)
{
    if (type == QLatin1String("chrome"))
        setDatabasePath(chromeCookiesPath());
    else if (type == QLatin1String("firefox"))
        setDatabasePath(pathOfDatabase(
            formatterPath(QStringLiteral("~/Library/Application Support/Firefox/Profiles")), QStringLiteral("cookies.sqlite")));
}

QString KypCookieDBManager::domainColumn(const QString &type)
{
    if (type == QLatin1String("chrome"))
        return QStringLiteral("host_key");
    if (type != QLatin1String("firefox"))
        return QString();
    const QStringList columns = columnsOf(tableOf(type));
    // The column names are compared in lower case, while SQLite accepts them in either case. When
    // a store has both columns, baseDomain wins.
    if (columns.contains(QLatin1String("basedomain")))
        return QStringLiteral("baseDomain");
    if (columns.contains(QLatin1String("host")))
        return QStringLiteral("host");
    return QString();
}

QStringList KypCookieDBManager::getData(const QString &type, const std::atomic<bool> *stop)
{
    const QString table = tableOf(type);
    if (table.isEmpty())
        return {};
    if (type == QLatin1String("chrome") && chromeCookiesPath() != databasePath())
        setDatabasePath(chromeCookiesPath());
    // Comes first because it clears the failure of the last listing, and it must outlive the
    // session and the reads, whose outcome it settles at its end. A store that does not exist then
    // gives an empty list and no failure.
    const Listing listing(*this, stop);
    if (!QFileInfo::exists(databasePath()))
        return {};
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadOnly);
    if (!requireTables({table}))
        return {};
    const QString column = domainColumn(type);
    if (column.isEmpty()) {
        // If reading the columns has already failed, that failure was noted; only an unfamiliar
        // layout is logged.
        if (!readFailed())
            ConsoleLog::log(QStringLiteral("%1 cookies: the store has no cookie table of a known layout").arg(type));
        noteReadFailure(m_db.hadError() ? m_db.reason() : SqliteDatabase::Reason::NotATable);
        return {};
    }
    // Each row's domain in the list, in the set of those seen and, when it is
    // new, as an item: counted first, so a store that could never fit the
    // scan's budget is refused before a row is read.
    constexpr qint64 kDomainHeld = kItemHeld + 64;
    const qint64 count = rowsThatFit(table, kDomainHeld);
    if (count < 0)
        return {};
    // Rows straight into texts: a map per row cost more than the select.
    QStringList domains;
    domains.reserve(count);
    qsizetype rows = 0;
    const bool read = forEachRowBySQL(
        QStringLiteral("select %1 as domain from %2").arg(column, table), {},
        [&domains, &rows](const QVariantList &row) {
            ++rows;
            // A row without a domain still counts in the logged number but adds nothing to the
            // list.
            if (!row.at(0).isNull())
                domains.append(row.at(0).toString());
            return true;
        },
        kDomainHeld);
    // Rows may have arrived before the failure; a partial list would look like a complete one.
    if (!read) {
        domains.clear();
        rows = 0;
    }
    // Only the number: the domains are the user's browsing.
    ConsoleLog::log(QStringLiteral("%1 cookies: %2 rows").arg(type).arg(rows));
    return domains;
}

int KypCookieDBManager::deleteCookie(const QString &domain, const QString &type)
{
    const QString table = tableOf(type);
    if (table.isEmpty())
        return -1;
    // Kept open until the return, so that changedRows is asked while the store is still open.
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadWrite);
    const QString column = domainColumn(type);
    if (column.isEmpty())
        return -1;
    if (!deleteDataBySQL(QStringLiteral("delete from %1 where %2 in (?, ?)").arg(table, column), {domain, QLatin1Char('.') + domain}))
        return -1;
    return changedRows();
}
