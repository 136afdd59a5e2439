/*
 * Builds browser stores (SQLite databases, property lists and a binary cookie file) with known
 * rows for tests, and also makes damaged, endless, bloated or locked versions of such stores. A
 * typical database writer calls execute() to create the schema, then insertRows() to reopen the
 * file and add the rows in one transaction; the writers for the larger current layouts hold one
 * connection and pass it to run() for each row. The schemas use plain CREATE TABLE, so a writer
 * returns false when its table already exists at that path. The helpers that tamper with a table
 * need it to exist, so they run after a writer. Results come back as bool, with no error text.
 */
#include "support/BrowserFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <sqlite3.h>

#include "platform/PlistCodec.h"
#include "platform/RealHome.h"

namespace BrowserFixtures {

namespace {

// The store path functions start from this folder, asked for again at each call and not cached
// here. Whatever RealHome answers at that moment decides where a store is written, so a test has
// to settle its home before it calls a writer.
QString home()
{
    return RealHome::path();
}

// Binds a row's values by position: row.at(0) goes to the first placeholder, which SQLite numbers
// 1, hence i + 1. A row with more values than the statement has placeholders fails with a range
// error and returns false, while a shorter row leaves the remaining placeholders NULL.
bool bindRow(sqlite3_stmt *statement, const QVariantList &row)
{
    for (int i = 0; i < row.size(); ++i) {
        const QVariant &value = row.at(i);
        int rc = SQLITE_OK;
        // The null test comes first because an invalid QVariant has no type to choose by. In Qt 6
        // a QVariant that holds a null QString is not null itself, so it goes on to the text
        // branch and is bound as empty text, not as NULL. writeChromeTopSites relies on that.
        if (value.isNull())
            rc = sqlite3_bind_null(statement, i + 1);
        else if (value.typeId() == QMetaType::QByteArray) {
            // The byte array ends with this block, before the statement is stepped.
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the bind call; a static binding
            // would leave it reading freed memory. The text branch below has the same need.
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        } else if (value.typeId() == QMetaType::QString) {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else if (value.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
        else
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// Prepares one statement and steps it once per row, stopping at the first failure. Only the first
// statement in sql is compiled, so a script has to be split up by the caller. Rows stepped before
// a failure stay in place unless the caller has opened a transaction around the call.
bool run(sqlite3 *db, const QString &sql, const QList<QVariantList> &rows)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    const QList<QVariantList> all = rows.isEmpty() ? QList<QVariantList>{QVariantList()} : rows;
    for (const QVariantList &row : all) {
        // A statement has to be reset before it can be bound and stepped again, and a reset alone
        // keeps the old bindings. Clearing them stops a short row from taking over values of the
        // row before it. On the first pass both calls change nothing.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        // SQLITE_DONE is the only result accepted, so a statement that returns a row, such as a
        // SELECT, counts as a failure here.
        if (!bindRow(statement, row) || sqlite3_step(statement) != SQLITE_DONE) {
            ok = false;
            break;
        }
    }
    sqlite3_finalize(statement);
    return ok;
}

// Opens a database for writing, making its folder and the file when they are missing. The caller
// owns the handle and closes it; a null result needs no closing.
sqlite3 *openCreating(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and that handle has to be
        // closed as well. Closing a null handle does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Adds four bytes, lowest first, whatever the machine's own byte order: 56 becomes 38 00 00 00 in
// hex. The cookie file mixes both orders, so each field has to use the helper that fits it.
void appendLE32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Adds four bytes, highest first: 0x00000100 becomes 00 00 01 00. The file header, the tag that
// starts a page and the checksum use this order.
void appendBE32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// Lays out one cookie of the binary cookie file: a 56-byte header, then four NUL-terminated
// strings in the order domain, name, path and value. The header holds four 32-bit fields (16
// bytes), four string offsets (16), eight zero bytes and two 8-byte doubles, which makes 56. A
// field added to or taken from the header changes that number in both places below.
QByteArray cookieRecord(const QString &domain, const QString &name)
{
    // Each string carries its NUL inside the array so that s.size() counts it. The two literals
    // need their explicit length of 2, since a QByteArray made from a plain C string would stop at
    // the NUL and leave it out.
    const QByteArray strings[] = {domain.toUtf8() + '\0', name.toUtf8() + '\0', QByteArray("/\0", 2), QByteArray("v\0", 2)};
    QByteArray record;
    quint32 size = 56;
    for (const QByteArray &s : strings)
        size += quint32(s.size());
    appendLE32(record, size);
    appendLE32(record, 0); // version
    appendLE32(record, 1); // flags: secure
    appendLE32(record, 0);
    // Offsets count from the start of the record, so the first string sits right behind the
    // header. For domain "a.com" and name "n" the strings take 6, 2, 2 and 2 bytes, the offsets
    // are 56, 62, 64 and 66, and the record size written above is 68.
    quint32 offset = 56;
    for (const QByteArray &s : strings) {
        appendLE32(record, offset);
        offset += quint32(s.size());
    }
    record.append(QByteArray(8, '\0')); // end of the header
    const double expiry = 800000000.0;
    const double creation = 700000000.0;
    // The doubles are copied as they lie in memory, in the machine's own byte order, without
    // passing through the append helpers.
    record.append(reinterpret_cast<const char *>(&expiry), 8);
    record.append(reinterpret_cast<const char *>(&creation), 8);
    for (const QByteArray &s : strings)
        record.append(s);
    return record;
}

// Joins records into one page: tag, record count, one offset per record, a zero word, then the
// records themselves. The tag is big-endian while the count and the offsets are little-endian.
// With no records the page is still a complete header of 12 bytes.
QByteArray cookiePage(const QList<QByteArray> &records)
{
    QByteArray page;
    appendBE32(page, 0x00000100);
    appendLE32(page, quint32(records.size()));
    // The first record follows 4 bytes of tag, 4 of count, 4 per offset and 4 of closing zero. Two
    // records therefore start at 8 + 8 + 4 = 20, and the second one at 20 plus the size of the
    // first. Offsets count from the start of the page, not of the file.
    quint32 offset = quint32(8 + 4 * records.size() + 4);
    for (const QByteArray &record : records) {
        appendLE32(page, offset);
        offset += quint32(record.size());
    }
    appendLE32(page, 0);
    for (const QByteArray &record : records)
        page.append(record);
    return page;
}

} // namespace

QString chromeDefault()
{
    return home() + QStringLiteral("/Library/Application Support/Google/Chrome/Default");
}
QString chromeCookiesPath()
{
    return chromeDefault() + QStringLiteral("/Cookies");
}
// This is a separate file from chromeCookiesPath(): writeCurrentChromeCookies() fills this one and
// writeChromeCookies() the other, so one profile can hold both at once.
QString chromeNetworkCookiesPath()
{
    return chromeDefault() + QStringLiteral("/Network/Cookies");
}
QString chromeHistoryPath()
{
    return chromeDefault() + QStringLiteral("/History");
}
QString chromeTopSitesPath()
{
    return chromeDefault() + QStringLiteral("/Top Sites");
}
QString chromeFaviconsPath()
{
    return chromeDefault() + QStringLiteral("/Favicons");
}
// The name is used as the folder's name under Profiles exactly as given. Nothing is created here;
// the folder appears when a writer first opens a database in it.
QString firefoxProfile(const QString &name)
{
    return home() + QStringLiteral("/Library/Application Support/Firefox/Profiles/") + name;
}
QString safariFolder()
{
    return home() + QStringLiteral("/Library/Safari");
}
QString safariHistoryPath()
{
    return safariFolder() + QStringLiteral("/History.plist");
}
QString safariTopSitesPath()
{
    return safariFolder() + QStringLiteral("/TopSites.plist");
}
QString safariIconsPath()
{
    return safariFolder() + QStringLiteral("/WebpageIcons.db");
}
QString safariCookiesPath()
{
    return home() + QStringLiteral("/Library/Cookies/Cookies.binarycookies");
}

// Runs the statements in order on one connection, with rows.at(i) as the single row of values for
// statement i. A statement past the end of rows, or one whose entry is empty, runs once with
// nothing bound. Each statement is prepared only after the one before it has run, so a later one
// may use a table made by an earlier one. There is no transaction, so statements that ran before a
// failure keep their effect.
bool execute(const QString &path, const QStringList &statements, const QList<QVariantList> &rows)
{
    sqlite3 *db = openCreating(path);
    if (!db)
        return false;
    bool ok = true;
    for (int i = 0; ok && i < statements.size(); ++i)
        ok = run(db, statements.at(i), i < rows.size() ? QList<QVariantList>{rows.at(i)} : QList<QVariantList>{});
    sqlite3_close(db);
    return ok;
}

namespace {

// Asks SQLite for a table's column names in their declared order. An unknown table, or a database
// that can't be opened, gives an empty list, and the callers take that as failure. The table name
// is pasted into the SQL text, so it must not contain a single quote.
QStringList columnsOf(const QString &path, const QString &table)
{
    sqlite3 *db = openCreating(path);
    if (!db)
        return {};
    QStringList columns;
    sqlite3_stmt *info = nullptr;
    const QByteArray sql = QStringLiteral("select name from pragma_table_info('%1')").arg(table).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &info, nullptr) == SQLITE_OK) {
        // The text pointer is valid only until the next step, so each name is turned into a
        // QString before the loop goes on.
        while (sqlite3_step(info) == SQLITE_ROW)
            columns.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info, 0))));
    }
    sqlite3_finalize(info);
    sqlite3_close(db);
    return columns;
}

// The table replaced by a recursive view of its columns, each the given value of n.
bool replaceWithView(const QString &path, const QString &table, const QString &value, const QString &where)
{
    // The names have to be read before the table is dropped further down. The view then offers the
    // same columns, so a reader's query still compiles against it.
    const QStringList columns = columnsOf(path, table);
    if (columns.isEmpty())
        return false;
    // One copy of the value for each column, since a view's SELECT must yield as many columns as
    // the view names.
    QStringList values;
    for (qsizetype at = 0; at < columns.size(); ++at)
        values.append(value);
    // For columns id and url and the value n this ends in "SELECT n,n FROM c". The recursion has
    // no stopping condition, so c counts 1, 2, 3 and on without end. Creating the view does not
    // run it; the cost falls on whoever reads it. The four texts are filled in by one arg() call,
    // so a percent sign inside one of them is not taken for a marker.
    const QString view = QStringLiteral("CREATE VIEW \"%1\"(%2) AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
                                        "SELECT %3 FROM c%4")
                             .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')), where);
    // The drop comes first because a view and a table can't share a name in one database. Without
    // a transaction around the two, a failing CREATE VIEW leaves the database with neither.
    return execute(path, {QStringLiteral("DROP TABLE \"%1\"").arg(table), view});
}

} // namespace

// With endlessRows the view hands out row after row and a reader has to stop by itself. Without
// it, the filter n < 0 matches nothing, as n starts at 1 and grows; the query then keeps working
// without returning its first row, so a check made between rows would not get a turn.
bool replaceWithEndlessView(const QString &path, const QString &table, bool endlessRows)
{
    return replaceWithView(path, table, QStringLiteral("n"), endlessRows ? QString() : QStringLiteral(" WHERE n < 0"));
}

// Makes a view with no last row in which each column is a new random blob of blobBytes bytes.
// Reading every column of a three-column table with blobBytes at 1000000 costs about 3 MB per row,
// so a row limit by itself does not keep a reader's memory small.
bool replaceWithBlobView(const QString &path, const QString &table, int blobBytes)
{
    return replaceWithView(path, table, QStringLiteral("randomblob(%1)").arg(blobBytes), QString());
}

// Turns the columns after the first into generated ones that evaluate the expression whenever they
// are read. The first column stays an ordinary integer key, so a table with fewer than two columns
// has nothing to convert and gives false.
bool replaceWithComputedColumns(const QString &path, const QString &table, const QString &expression)
{
    const QStringList columns = columnsOf(path, table);
    if (columns.size() < 2)
        return false;
    // The schema's text is rewritten as a hostile store's author would, so
    // the rows stay as written and nothing is worked out here.
    QStringList definitions{QStringLiteral("\"%1\" INTEGER PRIMARY KEY").arg(columns.first())};
    // Columns title and url with the expression 1+1 become "title" GENERATED ALWAYS AS (1+1)
    // VIRTUAL and the same for url. VIRTUAL means that the value is worked out on reading and not
    // stored in the row.
    for (const QString &column : columns.mid(1))
        definitions.append(QStringLiteral("\"%1\" GENERATED ALWAYS AS (%2) VIRTUAL").arg(column, expression));
    const QString sql = QStringLiteral("CREATE TABLE \"%1\"(%2)").arg(table, definitions.join(QLatin1Char(',')));
    // sqlite_master accepts an UPDATE only while writable_schema is on, and that setting belongs
    // to the connection, so the three statements have to share one execute() call. The middle
    // entry of the rows binds the new text and the table name to the two placeholders; the empty
    // entries around it keep the positions aligned. A connection opened afterwards parses the
    // changed schema.
    return execute(path,
        {QStringLiteral("PRAGMA writable_schema = ON"),
            QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"),
            QStringLiteral("PRAGMA writable_schema = OFF")},
        {{}, {sql, table}, {}});
}

// Makes deleting grow the database: the trigger fires once per deleted row and stores a blob of
// 4,000,000 zero bytes, so three deleted rows add about 12 MB. A DELETE without WHERE fires it
// too, because SQLite gives up its quick clearing of a whole table when the table has triggers.
// The filler table is made only if absent, so triggers on several tables can share it.
bool addFillingTrigger(const QString &path, const QString &table)
{
    return execute(path,
        {QStringLiteral("CREATE TABLE IF NOT EXISTS filler(b BLOB)"),
            QStringLiteral("CREATE TRIGGER \"fill_%1\" AFTER DELETE ON \"%1\" BEGIN INSERT INTO filler VALUES (zeroblob(4000000)); END")
                .arg(table)});
}

// Tells how many times the filling trigger's insert has been kept, since each firing adds one row.
// The result is -1 when the file or the filler table is missing, which keeps that case apart from
// 0, a table that is there but empty. A delete that was rolled back takes its filler rows with it.
qint64 fillerRows(const QString &path)
{
    sqlite3 *db = nullptr;
    qint64 rows = -1;
    sqlite3_stmt *statement = nullptr;
    // The read-only open does not create a missing file, so asking leaves no new database behind.
    // The chain stops at the first failure, and the finalize and close calls below accept the null
    // pointers this can leave.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT count(*) FROM filler", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        rows = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Writes a file until the volume holding the folder takes no more, so the folder must be on a
// small volume that the test can afford to fill. The filler file stays behind; deleting it frees
// the space again. False means that the file couldn't be opened.
bool fillDisk(const QString &folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    // Unbuffered makes each write reach the system at once, so its return value shows whether the
    // bytes fitted. With Qt's buffer in between, a write could be reported as done before the disk
    // had refused it.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // The chunk is halved from 1 MiB down to a single byte, and each size is repeated until it no
    // longer fits. A gap of 700 KiB, too small for the first size, is still taken by one chunk of
    // 512 KiB and then by smaller ones.
    for (qint64 chunk = 1024 * 1024; chunk > 0; chunk /= 2) {
        const QByteArray bytes(int(chunk), 'f');
        while (filler.write(bytes) == chunk) { }
        // The refused write leaves an error on the file object; it is cleared before the next,
        // smaller size is tried.
        filler.unsetError();
    }
    return true;
}

// Inserts the rows with one statement in one transaction: either they are all stored or none is.
// It also spares SQLite a commit per row. An empty list succeeds without inserting anything.
bool insertRows(const QString &path, const QString &statement, const QList<QVariantList> &rows)
{
    sqlite3 *db = openCreating(path);
    if (!db)
        return false;
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The empty list is checked here because run() would otherwise execute the INSERT once with
    // nothing bound and add a row of NULLs or break a NOT NULL rule.
    ok = ok && (rows.isEmpty() || run(db, statement, rows));
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // After a failure the COMMIT is skipped, and closing the connection rolls the open transaction
    // back.
    sqlite3_close(db);
    return ok;
}

// Writes one cookie per host key, in the given order, to the Cookies file directly in the profile.
// A host listed twice gives two cookies. The columns that the INSERT does not name take the
// defaults of the schema.
bool writeChromeCookies(const QStringList &hostKeys)
{
    const QString path = chromeCookiesPath();
    if (!execute(path,
            {QStringLiteral("CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR)"),
                QStringLiteral("CREATE TABLE cookies(creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL, "
                               "top_frame_site_key TEXT NOT NULL DEFAULT '', name TEXT NOT NULL, value TEXT NOT NULL, "
                               "encrypted_value BLOB NOT NULL DEFAULT '', path TEXT NOT NULL, expires_utc INTEGER NOT NULL, "
                               "is_secure INTEGER NOT NULL, is_httponly INTEGER NOT NULL, last_access_utc INTEGER NOT NULL, "
                               "has_expires INTEGER NOT NULL DEFAULT 1, is_persistent INTEGER NOT NULL DEFAULT 1, "
                               "priority INTEGER NOT NULL DEFAULT 1, samesite INTEGER NOT NULL DEFAULT -1, "
                               "source_scheme INTEGER NOT NULL DEFAULT 0, source_port INTEGER NOT NULL DEFAULT -1, "
                               "last_update_utc INTEGER NOT NULL DEFAULT 0)")}))
        return false;
    QList<QVariantList> rows;
    qint64 n = 0;
    // A braced list is evaluated from left to right, so the creation time uses n before n++ in the
    // name raises it. Two hosts get times ending in 0 and 1 and the names c0 and c1; moving the
    // name ahead of the time would shift the times by one.
    for (const QString &host : hostKeys)
        rows.append({13300000000000000LL + n, host, QStringLiteral("c%1").arg(n++), QStringLiteral("v"), QStringLiteral("/"),
            13400000000000000LL, 0, 0, 13300000000000000LL});
    return insertRows(path,
        QStringLiteral("INSERT INTO cookies(creation_utc, host_key, name, value, path, expires_utc, is_secure, is_httponly, "
                       "last_access_utc) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        rows);
}

// Writes one cookie per domain to cookies.sqlite in the given profile folder, with or without the
// baseDomain column. The ids are left to SQLite, so they follow the order of the list.
bool writeFirefoxCookies(const QStringList &domains, bool withBaseDomain, const QString &profile)
{
    const QString path = profile + QStringLiteral("/cookies.sqlite");
    const QString table = withBaseDomain
        ? QStringLiteral("CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, baseDomain TEXT, originAttributes TEXT NOT NULL "
                         "DEFAULT '', name TEXT, value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, "
                         "creationTime INTEGER, isSecure INTEGER, isHttpOnly INTEGER)")
        : QStringLiteral("CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', name TEXT, "
                         "value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER, isSecure "
                         "INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0, sameSite INTEGER DEFAULT 0, schemeMap "
                         "INTEGER DEFAULT 0, isPartitionedAttributeSet INTEGER DEFAULT 0, CONSTRAINT moz_uniqueid UNIQUE (name, host, "
                         "path, originAttributes))");
    if (!execute(path, {table}))
        return false;
    QList<QVariantList> rows;
    int n = 0;
    for (const QString &domain : domains) {
        if (withBaseDomain)
            rows.append({domain, QStringLiteral("c%1").arg(n++), QStringLiteral("v"), domain, QStringLiteral("/")});
        else
            rows.append({QStringLiteral("c%1").arg(n++), QStringLiteral("v"), domain, QStringLiteral("/")});
    }
    return insertRows(path,
        withBaseDomain ? QStringLiteral("INSERT INTO moz_cookies(baseDomain, name, value, host, path) VALUES(?, ?, ?, ?, ?)")
                       : QStringLiteral("INSERT INTO moz_cookies(name, value, host, path) VALUES(?, ?, ?, ?)"),
        rows);
}

// Fills only the urls table. The visits table is created but stays empty, so visit_count and
// last_visit_time come straight from the caller and have no visit rows behind them;
// writeCurrentChromeHistory() is the writer that adds visits.
bool writeChromeHistory(const QList<ChromeUrl> &urls)
{
    const QString path = chromeHistoryPath();
    if (!execute(path,
            {QStringLiteral("CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT, url LONGVARCHAR, title LONGVARCHAR, "
                            "visit_count INTEGER DEFAULT 0 NOT NULL, typed_count INTEGER DEFAULT 0 NOT NULL, "
                            "last_visit_time INTEGER NOT NULL, hidden INTEGER DEFAULT 0 NOT NULL)"),
                QStringLiteral("CREATE TABLE visits(id INTEGER PRIMARY KEY, url INTEGER NOT NULL, visit_time INTEGER NOT NULL, "
                               "from_visit INTEGER, transition INTEGER DEFAULT 0 NOT NULL, segment_id INTEGER)")}))
        return false;
    QList<QVariantList> rows;
    for (const ChromeUrl &url : urls)
        rows.append({url.url, url.title, url.visitCount, url.lastVisitTime});
    return insertRows(path, QStringLiteral("INSERT INTO urls(url, title, visit_count, last_visit_time) VALUES(?, ?, ?, ?)"), rows);
}

// Writes places, visits and icons in one of two layouts. The older one keeps icons in moz_favicons
// inside places.sqlite, tied to a place by favicon_id; the other one puts them in a separate
// favicons.sqlite. Each insertRows() call commits by itself, so a false result can leave earlier
// tables, or the first file, already filled.
bool writeFirefoxPlaces(const QList<Place> &places, bool olderLayout, const QList<FirefoxIcon> &icons, const QString &profile)
{
    const QString path = profile + QStringLiteral("/places.sqlite");
    QStringList schema;
    if (olderLayout) {
        schema << QStringLiteral("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
                                 "rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, "
                                 "typed INTEGER DEFAULT 0 NOT NULL, favicon_id INTEGER, frecency INTEGER DEFAULT -1 NOT NULL, "
                                 "last_visit_date INTEGER, guid TEXT)")
               << QStringLiteral("CREATE TABLE moz_favicons (id INTEGER PRIMARY KEY, url LONGVARCHAR UNIQUE, data BLOB, "
                                 "mime_type VARCHAR(32), expiration LONG, guid TEXT)");
    } else {
        schema << QStringLiteral("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, "
                                 "rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, "
                                 "typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date "
                                 "INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT "
                                 "NULL, description TEXT, preview_image_url TEXT, origin_id INTEGER)");
    }
    schema << QStringLiteral("CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, "
                             "visit_date INTEGER, visit_type INTEGER, session INTEGER)");
    if (!execute(path, schema))
        return false;
    QList<QVariantList> placeRows;
    QList<QVariantList> visitRows;
    // The order of these values must match the column list of the matching INSERT below, which is
    // why both depend on olderLayout. The last visit date comes from the place itself and is not
    // worked out from its visits. The visit_count column is not set and stays at its default of 0,
    // however many visits are added.
    for (const Place &place : places) {
        if (olderLayout)
            placeRows.append({place.id, place.url, place.title, place.lastVisitDate, place.faviconId});
        else
            placeRows.append({place.id, place.url, place.title, place.lastVisitDate});
        for (qint64 time : place.visits)
            visitRows.append({place.id, time, 1});
    }
    bool ok = insertRows(path,
        olderLayout ? QStringLiteral("INSERT INTO moz_places(id, url, title, last_visit_date, favicon_id) VALUES(?, ?, ?, ?, ?)")
                    : QStringLiteral("INSERT INTO moz_places(id, url, title, last_visit_date) VALUES(?, ?, ?, ?)"),
        placeRows);
    ok = ok
        && insertRows(path, QStringLiteral("INSERT INTO moz_historyvisits(place_id, visit_date, visit_type) VALUES(?, ?, ?)"), visitRows);
    if (olderLayout) {
        QList<QVariantList> iconRows;
        for (const FirefoxIcon &icon : icons)
            iconRows.append({icon.id, QStringLiteral("https://icon/%1").arg(icon.id), icon.data});
        ok = ok && insertRows(path, QStringLiteral("INSERT INTO moz_favicons(id, url, data) VALUES(?, ?, ?)"), iconRows);
    } else {
        // The second database is created even when there are no icons, so a profile in this layout
        // has both files.
        const QString favicons = profile + QStringLiteral("/favicons.sqlite");
        ok = ok
            && execute(favicons,
                {QStringLiteral("CREATE TABLE moz_icons (id INTEGER PRIMARY KEY, icon_url TEXT NOT NULL, fixed_icon_url_hash "
                                "INTEGER NOT NULL, width INTEGER NOT NULL DEFAULT 0, root INTEGER NOT NULL DEFAULT 0, color "
                                "INTEGER, expire_ms INTEGER NOT NULL DEFAULT 0, data BLOB)"),
                    QStringLiteral("CREATE TABLE moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT NOT NULL, "
                                   "page_url_hash INTEGER NOT NULL)"),
                    QStringLiteral("CREATE TABLE moz_icons_to_pages (page_id INTEGER NOT NULL, icon_id INTEGER NOT NULL, "
                                   "expire_ms INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (page_id, icon_id)) WITHOUT ROWID")});
        QList<QVariantList> iconRows;
        for (const FirefoxIcon &icon : icons)
            iconRows.append({icon.id, QStringLiteral("https://icon/%1").arg(icon.id), 0, icon.data});
        // A place's icon goes through its page in favicons.sqlite.
        QList<QVariantList> pageRows;
        QList<QVariantList> linkRows;
        // The place's id is reused as the page's id. A place with id 7 and icon 3 gives page 7 and
        // the link (7, 3), so no separate numbering has to be kept in step between the two files.
        // Places without an icon get neither a page nor a link.
        for (const Place &place : places) {
            if (place.faviconId.isNull())
                continue;
            pageRows.append({place.id, place.url});
            linkRows.append({place.id, place.faviconId});
        }
        ok = ok
            && insertRows(
                favicons, QStringLiteral("INSERT INTO moz_icons(id, icon_url, fixed_icon_url_hash, data) VALUES(?, ?, ?, ?)"), iconRows)
            && insertRows(favicons, QStringLiteral("INSERT INTO moz_pages_w_icons(id, page_url, page_url_hash) VALUES(?, ?, 0)"), pageRows)
            && insertRows(favicons, QStringLiteral("INSERT INTO moz_icons_to_pages(page_id, icon_id) VALUES(?, ?)"), linkRows);
    }
    return ok;
}

namespace {

// No column here has a default, and all are NOT NULL, so an INSERT has to supply every one of
// them. The INSERT in writeCurrentChromeCookies() names no columns and depends on this exact
// order; a column added or moved here needs the same change there.
const QString kChromeCookiesTable = QStringLiteral(
    "CREATE TABLE cookies(creation_utc INTEGER NOT NULL, host_key TEXT NOT NULL, top_frame_site_key TEXT NOT NULL, name TEXT NOT "
    "NULL, value TEXT NOT NULL, encrypted_value BLOB NOT NULL, path TEXT NOT NULL, expires_utc INTEGER NOT NULL, is_secure INTEGER "
    "NOT NULL, is_httponly INTEGER NOT NULL, last_access_utc INTEGER NOT NULL, has_expires INTEGER NOT NULL, is_persistent INTEGER "
    "NOT NULL, priority INTEGER NOT NULL, samesite INTEGER NOT NULL, source_scheme INTEGER NOT NULL, source_port INTEGER NOT NULL, "
    "last_update_utc INTEGER NOT NULL, source_type INTEGER NOT NULL, has_cross_site_ancestor INTEGER NOT NULL)");

} // namespace

// Writes one cookie per host to the Cookies file in the profile's Network folder, with a unique
// index and version rows in meta. The path differs from that of writeChromeCookies(), so the two
// can be used in one home.
bool writeCurrentChromeCookies(const QStringList &hostKeys)
{
    const QString path = chromeNetworkCookiesPath();
    if (!execute(path,
            {QStringLiteral("CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR)"), kChromeCookiesTable,
                QStringLiteral("CREATE UNIQUE INDEX cookies_unique_index ON cookies(host_key, top_frame_site_key, "
                               "has_cross_site_ancestor, name, path, source_scheme, source_port)"),
                QStringLiteral("INSERT INTO meta VALUES('version', '24'), ('last_compatible_version', '24')")}))
        return false;
    QList<QVariantList> rows;
    qint64 n = 0;
    // The numbered name is part of the unique index, so a host listed twice still gives two valid
    // rows. As in the older writer, the creation time is read before n++ takes effect. The value
    // contains the host, for example value-of-a.com, so cookies of different hosts carry different
    // values.
    for (const QString &host : hostKeys)
        rows.append({13300000000000000LL + n, host, QStringLiteral("c%1").arg(n++), QStringLiteral("value-of-%1").arg(host)});
    return insertRows(path,
        QStringLiteral("INSERT INTO cookies VALUES(?, ?, '', ?, ?, x'', '/', 13400000000000000, 1, 0, 13300000000000000, 1, 1, 1, 0, 2, "
                       "443, 13300000000000000, 0, 0)"),
        rows);
}

// Writes a history in which each page leaves traces in several tables: its url row, segment, usage
// and visited link, a search term if it has one, and for each visit a row in visits with its
// source, annotations and cluster entry. The schema is committed first by execute(); the rows
// follow in one transaction, so a failure leaves the tables but no pages.
bool writeCurrentChromeHistory(const QList<Page> &pages)
{
    const QString path = chromeHistoryPath();
    if (!execute(path,
            {QStringLiteral("CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR)"),
                QStringLiteral("CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT,url LONGVARCHAR,title LONGVARCHAR,visit_count "
                               "INTEGER DEFAULT 0 NOT NULL,typed_count INTEGER DEFAULT 0 NOT NULL,last_visit_time INTEGER NOT NULL,hidden "
                               "INTEGER DEFAULT 0 NOT NULL)"),
                QStringLiteral("CREATE TABLE visits(id INTEGER PRIMARY KEY AUTOINCREMENT,url INTEGER NOT NULL,visit_time INTEGER NOT "
                               "NULL,from_visit INTEGER,external_referrer_url TEXT,transition INTEGER DEFAULT 0 NOT NULL,segment_id "
                               "INTEGER,visit_duration INTEGER DEFAULT 0 NOT NULL,incremented_omnibox_typed_score BOOLEAN DEFAULT FALSE "
                               "NOT NULL,opener_visit INTEGER,originator_cache_guid TEXT,originator_visit_id INTEGER,originator_from_visit "
                               "INTEGER,originator_opener_visit INTEGER,is_known_to_sync BOOLEAN DEFAULT FALSE NOT "
                               "NULL,consider_for_ntp_most_visited BOOLEAN DEFAULT FALSE NOT NULL,visited_link_id INTEGER DEFAULT 0 NOT "
                               "NULL,app_id TEXT)"),
                QStringLiteral("CREATE TABLE visit_source(id INTEGER PRIMARY KEY,source INTEGER NOT NULL)"),
                QStringLiteral("CREATE TABLE keyword_search_terms (keyword_id INTEGER NOT NULL,url_id INTEGER NOT NULL,term LONGVARCHAR "
                               "NOT NULL,normalized_term LONGVARCHAR NOT NULL)"),
                QStringLiteral("CREATE TABLE segments (id INTEGER PRIMARY KEY,name VARCHAR,url_id INTEGER NON NULL)"),
                QStringLiteral("CREATE TABLE segment_usage (id INTEGER PRIMARY KEY,segment_id INTEGER NOT NULL,time_slot INTEGER NOT "
                               "NULL,visit_count INTEGER DEFAULT 0 NOT NULL)"),
                QStringLiteral("CREATE TABLE content_annotations (visit_id INTEGER PRIMARY KEY,visibility_score "
                               "NUMERIC,floc_protected_score NUMERIC,categories VARCHAR,page_topics_model_version INTEGER,annotation_flags "
                               "INTEGER NOT NULL,entities VARCHAR,related_searches VARCHAR,search_normalized_url VARCHAR,search_terms "
                               "LONGVARCHAR,alternative_title VARCHAR,page_language VARCHAR,password_state INTEGER DEFAULT 0 NOT "
                               "NULL,has_url_keyed_image BOOLEAN NOT NULL DEFAULT FALSE)"),
                QStringLiteral("CREATE TABLE context_annotations(visit_id INTEGER PRIMARY KEY,context_annotation_flags INTEGER NOT "
                               "NULL,duration_since_last_visit INTEGER,page_end_reason INTEGER,total_foreground_duration "
                               "INTEGER,browser_type INTEGER DEFAULT 0 NOT NULL,window_id INTEGER DEFAULT -1 NOT NULL,tab_id INTEGER "
                               "DEFAULT -1 NOT NULL,task_id INTEGER DEFAULT -1 NOT NULL,root_task_id INTEGER DEFAULT -1 NOT "
                               "NULL,parent_task_id INTEGER DEFAULT -1 NOT NULL,response_code INTEGER DEFAULT 0 NOT NULL)"),
                QStringLiteral("CREATE TABLE clusters(cluster_id INTEGER PRIMARY KEY AUTOINCREMENT,should_show_on_prominent_ui_surfaces "
                               "BOOLEAN NOT NULL,label VARCHAR NOT NULL,raw_label VARCHAR NOT NULL,triggerability_calculated BOOLEAN NOT "
                               "NULL,originator_cache_guid TEXT NOT NULL,originator_cluster_id INTEGER NOT NULL)"),
                QStringLiteral("CREATE TABLE clusters_and_visits(cluster_id INTEGER NOT NULL,visit_id INTEGER NOT NULL,score NUMERIC "
                               "DEFAULT 0 NOT NULL,engagement_score NUMERIC DEFAULT 0 NOT NULL,url_for_deduping LONGVARCHAR NOT "
                               "NULL,normalized_url LONGVARCHAR NOT NULL,url_for_display LONGVARCHAR NOT NULL,interaction_state INTEGER "
                               "DEFAULT 0 NOT NULL,PRIMARY KEY(cluster_id,visit_id))WITHOUT ROWID"),
                QStringLiteral("CREATE TABLE visited_links(id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,link_url_id INTEGER NOT "
                               "NULL,top_level_url LONGVARCHAR NOT NULL,frame_url LONGVARCHAR NOT NULL,visit_count INTEGER DEFAULT 0 NOT "
                               "NULL)"),
                QStringLiteral("CREATE INDEX visits_url_index ON visits (url)"),
                QStringLiteral("CREATE INDEX visits_time_index ON visits (visit_time)"),
                QStringLiteral("CREATE INDEX urls_url_index ON urls (url)"), QStringLiteral("CREATE INDEX segments_name ON segments(name)"),
                QStringLiteral("CREATE INDEX segments_url_id ON segments(url_id)"),
                QStringLiteral("CREATE INDEX segment_usage_time_slot_segment_id ON segment_usage(time_slot, segment_id)"),
                QStringLiteral("CREATE INDEX keyword_search_terms_index2 ON keyword_search_terms (url_id)"),
                QStringLiteral("CREATE UNIQUE INDEX visited_links_index ON visited_links (link_url_id, top_level_url, frame_url)"),
                QStringLiteral("INSERT INTO meta VALUES('version', '70'), ('last_compatible_version', '16')"),
                QStringLiteral("INSERT INTO clusters VALUES(1, 1, 'Browsing', 'Browsing', 1, '', 0)")}))
        return false;
    sqlite3 *db = nullptr;
    // Opened without the CREATE flag because execute() has just made the file. One connection is
    // kept for the whole loop, since the rows go to many tables and must share a single
    // transaction, which insertRows() with its one statement can't offer.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Visit numbers run on across pages and do not restart: a page with two visits followed by a
    // page with one gives the visits 1, 2 and 3. The side tables use visit_id as their key, so a
    // repeated number would make the insert fail.
    qint64 visitID = 0;
    for (qsizetype i = 0; ok && i < pages.size(); ++i) {
        const Page &page = pages.at(i);
        // The page's place in the list, counted from 1, serves as the id of its url, segment,
        // usage and visited link rows. Rows that belong together can therefore be found by one
        // number.
        const qint64 urlID = i + 1;
        // The last element is taken as the latest visit, so the caller has to list visits from
        // oldest to newest. A page without visits gets 0 here, and with it a time slot and a visit
        // count of 0.
        const qint64 last = page.visits.isEmpty() ? 0 : page.visits.last();
        // The time slot is the last visit rounded down to a multiple of 86400000000, the
        // microseconds in a day. A visit at 13300000000000000 leaves a remainder of 16000000000
        // and so falls into slot 13299984000000000.
        ok = run(db, QStringLiteral("INSERT INTO urls VALUES(?, ?, ?, ?, 0, ?, 0)"),
                 {{urlID, page.url, page.title, qint64(page.visits.size()), last}})
            && run(db, QStringLiteral("INSERT INTO segments VALUES(?, ?, ?)"), {{urlID, page.url, urlID}})
            && run(db, QStringLiteral("INSERT INTO segment_usage VALUES(?, ?, ?, ?)"),
                {{urlID, urlID, last - last % 86400000000LL, qint64(page.visits.size())}})
            && run(db, QStringLiteral("INSERT INTO visited_links VALUES(?, ?, ?, ?, ?)"),
                {{urlID, urlID, page.url, page.url, qint64(page.visits.size())}});
        // The term is stored as given and once more in lower case for the normalized column. A
        // page without a term gets no row in this table.
        if (ok && !page.searchTerm.isEmpty())
            ok = run(db, QStringLiteral("INSERT INTO keyword_search_terms VALUES(2, ?, ?, ?)"),
                {{urlID, page.searchTerm, page.searchTerm.toLower()}});
        for (qint64 time : page.visits) {
            if (!ok)
                break;
            ++visitID;
            // The visits row is written first, then the rows that refer to it by visitID. The
            // clusters_and_visits row points to cluster 1, the single cluster created along with
            // the schema, so all visits end up in the same cluster.
            ok = run(db,
                     QStringLiteral("INSERT INTO visits(id, url, visit_time, from_visit, transition, segment_id, visited_link_id) "
                                    "VALUES(?, ?, ?, 0, 805306368, ?, ?)"),
                     {{visitID, urlID, time, urlID, urlID}})
                && run(db, QStringLiteral("INSERT INTO visit_source VALUES(?, 1)"), {{visitID}})
                && run(db,
                    QStringLiteral("INSERT INTO content_annotations(visit_id, annotation_flags, search_normalized_url, "
                                   "search_terms, alternative_title) VALUES(?, 0, ?, ?, ?)"),
                    {{visitID, page.url, page.searchTerm, page.title}})
                && run(db, QStringLiteral("INSERT INTO context_annotations(visit_id, context_annotation_flags) VALUES(?, 0)"), {{visitID}})
                && run(db, QStringLiteral("INSERT INTO clusters_and_visits VALUES(1, ?, 1, 1, ?, ?, ?, 0)"),
                    {{visitID, page.url, page.url, page.url}});
        }
    }
    // COMMIT runs only if every insert worked. Otherwise closing the connection discards the rows,
    // and the caller sees false with an empty schema on disk.
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Builds a large history quickly by letting SQLite generate the rows, with no round trip per page.
// One start page is written the normal way, which creates the schema and takes id 1; the generated
// urls get the ids from 2 on. They have a url and one visit each, but no segments, annotations or
// cluster entries.
bool writeHeavyChromeHistory(int pages, bool realLengths)
{
    Page start;
    start.url = QStringLiteral("https://start.example/");
    start.title = QStringLiteral("Start");
    start.visits = {13300000000000000LL};
    if (!writeCurrentChromeHistory({start}))
        return false;
    const QString address = realLengths
        ? QStringLiteral("'https://www.host' || (i % 2000) || '.example.com/articles/2026/' || (i % 12 + 1) || '/' || i || "
                         "'-how-to-tidy-up-a-home-folder?utm_source=news'")
        : QStringLiteral("'https://host' || (i % 2000) || '.example/page' || i");
    const QString title
        = realLengths ? QStringLiteral("'How to tidy up a home folder, part ' || i || ' | Example News'") : QStringLiteral("'Page ' || i");
    // The recursion starts at 1 and stops once i reaches pages, so it yields that many rows; for 0
    // or less it still yields one. Times grow by 1000000, one second, per page. The visits are
    // then copied from the urls, with id > 1 leaving out the start page, which already has its
    // visit.
    return execute(chromeHistoryPath(),
        {QStringLiteral("insert into urls(url, title, visit_count, typed_count, last_visit_time, hidden) with recursive n(i) as (select 1 "
                        "union all select i + 1 from n where i < %1) select %2, %3, 1, 0, 13300000000000000 + i * 1000000, 0 from n")
                .arg(pages)
                .arg(address, title),
            QStringLiteral(
                "insert into visits(url, visit_time, transition) select id, last_visit_time, 805306368 from urls where id > 1")});
}

// Writes places.sqlite in the fuller layout, with origins, bookmarks, input history, metadata and
// the extra tables, so that one page is mentioned in many places. As in
// writeCurrentChromeHistory(), the schema is committed first and the rows follow in one
// transaction. The indexes make guid values unique in both moz_places and moz_bookmarks.
bool writeCurrentFirefoxPlaces(const QList<Page> &pages, const QString &profile)
{
    const QString path = profile + QStringLiteral("/places.sqlite");
    if (!execute(path,
            {QStringLiteral("CREATE TABLE moz_origins ( id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL, frecency "
                            "INTEGER NOT NULL, recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, recalc_alt_frecency "
                            "INTEGER NOT NULL DEFAULT 0, UNIQUE (prefix, host) )"),
                QStringLiteral("CREATE TABLE moz_places (   id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host "
                               "LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 "
                               "NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER , guid TEXT, foreign_count "
                               "INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL , description TEXT, preview_image_url "
                               "TEXT, site_name TEXT, origin_id INTEGER REFERENCES moz_origins(id), recalc_frecency INTEGER NOT NULL "
                               "DEFAULT 0, alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0)"),
                QStringLiteral("CREATE TABLE moz_historyvisits (  id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, "
                               "visit_date INTEGER, visit_type INTEGER, session INTEGER, source INTEGER DEFAULT 0 NOT NULL, "
                               "triggeringPlaceId INTEGER)"),
                QStringLiteral("CREATE TABLE moz_inputhistory (  place_id INTEGER NOT NULL, input LONGVARCHAR NOT NULL, use_count "
                               "INTEGER, PRIMARY KEY (place_id, input))"),
                QStringLiteral("CREATE TABLE moz_bookmarks (  id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent "
                               "INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER, "
                               "lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0, syncChangeCounter INTEGER NOT "
                               "NULL DEFAULT 1)"),
                QStringLiteral("CREATE TABLE moz_bookmarks_deleted (  guid TEXT PRIMARY KEY, dateRemoved INTEGER NOT NULL DEFAULT 0)"),
                QStringLiteral("CREATE TABLE moz_keywords (  id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE, place_id "
                               "INTEGER, post_data TEXT)"),
                QStringLiteral("CREATE TABLE moz_anno_attributes (  id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE NOT NULL)"),
                QStringLiteral("CREATE TABLE moz_annos (  id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, anno_attribute_id INTEGER, "
                               "content LONGVARCHAR, flags INTEGER DEFAULT 0, expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0, "
                               "dateAdded INTEGER DEFAULT 0, lastModified INTEGER DEFAULT 0)"),
                QStringLiteral("CREATE TABLE moz_items_annos (  id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL, anno_attribute_id "
                               "INTEGER, content LONGVARCHAR, flags INTEGER DEFAULT 0, expiration INTEGER DEFAULT 0, type INTEGER "
                               "DEFAULT 0, dateAdded INTEGER DEFAULT 0, lastModified INTEGER DEFAULT 0)"),
                QStringLiteral("CREATE TABLE moz_meta (key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID"),
                QStringLiteral("CREATE TABLE moz_places_metadata (id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, referrer_place_id "
                               "INTEGER, created_at INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NOT NULL DEFAULT 0, total_view_time "
                               "INTEGER NOT NULL DEFAULT 0, typing_time INTEGER NOT NULL DEFAULT 0, key_presses INTEGER NOT NULL DEFAULT "
                               "0, scrolling_time INTEGER NOT NULL DEFAULT 0, scrolling_distance INTEGER NOT NULL DEFAULT 0, "
                               "document_type INTEGER NOT NULL DEFAULT 0, search_query_id INTEGER, FOREIGN KEY (place_id) REFERENCES "
                               "moz_places(id) ON DELETE CASCADE, FOREIGN KEY (referrer_place_id) REFERENCES moz_places(id) ON DELETE "
                               "CASCADE, FOREIGN KEY(search_query_id) REFERENCES moz_places_metadata_search_queries(id) ON DELETE "
                               "CASCADE, CHECK(place_id != referrer_place_id) )"),
                QStringLiteral("CREATE TABLE moz_places_metadata_search_queries ( id INTEGER PRIMARY KEY, terms TEXT NOT NULL UNIQUE )"),
                QStringLiteral("CREATE TABLE moz_previews_tombstones ( hash TEXT PRIMARY KEY ) WITHOUT ROWID"),
                QStringLiteral("CREATE TABLE moz_places_extra (  place_id INTEGER PRIMARY KEY NOT NULL, sync_json TEXT, FOREIGN KEY "
                               "(place_id) REFERENCES moz_places(id) ON DELETE CASCADE )"),
                QStringLiteral("CREATE TABLE moz_historyvisits_extra (  visit_id INTEGER PRIMARY KEY NOT NULL, sync_json TEXT, FOREIGN "
                               "KEY (visit_id) REFERENCES moz_historyvisits(id) ON DELETE CASCADE )"),
                QStringLiteral("CREATE INDEX moz_places_url_hashindex ON moz_places (url_hash)"),
                QStringLiteral("CREATE INDEX moz_places_hostindex ON moz_places (rev_host)"),
                QStringLiteral("CREATE INDEX moz_places_visitcount ON moz_places (visit_count)"),
                QStringLiteral("CREATE INDEX moz_places_frecencyindex ON moz_places (frecency)"),
                QStringLiteral("CREATE INDEX moz_places_lastvisitdateindex ON moz_places (last_visit_date)"),
                QStringLiteral("CREATE UNIQUE INDEX moz_places_guid_uniqueindex ON moz_places (guid)"),
                QStringLiteral("CREATE INDEX moz_places_originidindex ON moz_places (origin_id)"),
                QStringLiteral("CREATE INDEX moz_historyvisits_placedateindex ON moz_historyvisits (place_id, visit_date)"),
                QStringLiteral("CREATE INDEX moz_historyvisits_fromindex ON moz_historyvisits (from_visit)"),
                QStringLiteral("CREATE INDEX moz_historyvisits_dateindex ON moz_historyvisits (visit_date)"),
                QStringLiteral("CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type)"),
                QStringLiteral("CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position)"),
                QStringLiteral("CREATE UNIQUE INDEX moz_bookmarks_guid_uniqueindex ON moz_bookmarks (guid)"),
                QStringLiteral("CREATE UNIQUE INDEX moz_annos_placeattributeindex ON moz_annos (place_id, anno_attribute_id)"),
                QStringLiteral("INSERT INTO moz_meta VALUES('origin_frecency_count', 0)"),
                QStringLiteral("INSERT INTO moz_bookmarks(id, type, fk, parent, position, title, guid) VALUES(1, 2, NULL, 0, 0, '', "
                               "'root________'), (2, 2, NULL, 1, 0, 'menu', 'menu________')")}))
        return false;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    qint64 visitID = 0;
    // Remembers which origin id was given to which scheme and host, so pages on the same site
    // share one moz_origins row, as its UNIQUE rule on prefix and host demands.
    QHash<QString, qint64> origins;
    for (qsizetype i = 0; ok && i < pages.size(); ++i) {
        const Page &page = pages.at(i);
        const qint64 placeID = i + 1;
        const QUrl url(page.url);
        const QString prefix = url.scheme() + QStringLiteral("://");
        // Looking up an unknown key inserts it with the value 0, which no real origin has, so 0
        // marks a new one. The reference stays valid because the hash is not changed again during
        // this pass.
        qint64 &origin = origins[prefix + url.host()];
        if (origin == 0) {
            origin = origins.size();
            ok = run(db, QStringLiteral("INSERT INTO moz_origins(id, prefix, host, frecency) VALUES(?, ?, ?, 100)"),
                {{origin, prefix, url.host()}});
        }
        // The host is stored backwards with a closing dot, which the INSERT below adds: a.com
        // becomes moc.a. with the dot at its end. This lets an index on the column find a domain
        // together with its subdomains by a common beginning.
        QString reversed = url.host();
        std::reverse(reversed.begin(), reversed.end());
        const QVariant last = page.visits.isEmpty() ? QVariant() : QVariant(page.visits.last());
        // The origin row has to exist by now, since origin_id refers to it. The guid is padded to
        // eight digits, so place 1 gets guid00000001, and stays unique because it is built from
        // the id. The hash is cut to 31 bits, which keeps it from being negative. The extra row
        // holds the page's address in its sync_json column, one more spot where the address can be
        // found.
        ok = ok
            && run(db,
                QStringLiteral(
                    "INSERT INTO moz_places(id, url, title, rev_host, visit_count, frecency, last_visit_date, guid, "
                    "foreign_count, url_hash, description, site_name, origin_id) VALUES(?, ?, ?, ?, ?, 100, ?, ?, ?, ?, ?, ?, ?)"),
                {{placeID, page.url, page.title, reversed + QLatin1Char('.'), qint64(page.visits.size()), last,
                    QStringLiteral("guid%1").arg(placeID, 8, 10, QLatin1Char('0')), page.bookmarked ? 1 : 0,
                    qint64(qHash(page.url) & 0x7fffffff), page.title, url.host(), origin}})
            && run(db, QStringLiteral("INSERT INTO moz_places_extra VALUES(?, ?)"), {{placeID, page.url}})
            && run(db, QStringLiteral("INSERT INTO moz_places_metadata(place_id, created_at, updated_at) VALUES(?, ?, ?)"),
                {{placeID, last, last}});
        // A bookmark hangs under folder 2, the menu folder added with the schema, and points back
        // to its place through fk. Its position and guid are both taken from the place's id: place
        // 1 gives bookmark0001. The foreign_count of 1 set on the place above stands for this row.
        if (ok && page.bookmarked)
            ok = run(db, QStringLiteral("INSERT INTO moz_bookmarks(type, fk, parent, position, title, guid) VALUES(1, ?, 2, ?, ?, ?)"),
                {{placeID, placeID, page.title, QStringLiteral("bookmark%1").arg(placeID, 4, 10, QLatin1Char('0'))}});
        if (ok && !page.searchTerm.isEmpty())
            ok = run(db, QStringLiteral("INSERT INTO moz_inputhistory VALUES(?, ?, 1)"), {{placeID, page.searchTerm}});
        for (qint64 time : page.visits) {
            if (!ok)
                break;
            // As in the Chrome history, the numbers run on across pages, because the same number
            // is the key in moz_historyvisits and in moz_historyvisits_extra.
            ++visitID;
            ok = run(db,
                     QStringLiteral("INSERT INTO moz_historyvisits(id, from_visit, place_id, visit_date, visit_type, source) "
                                    "VALUES(?, 0, ?, ?, 1, 0)"),
                     {{visitID, placeID, time}})
                && run(db, QStringLiteral("INSERT INTO moz_historyvisits_extra VALUES(?, ?)"), {{visitID, page.url}});
        }
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Writes the sites in list order, ranked from 0. The layouts differ in the table's name and in
// whether a title may be missing. The url is the primary key in both, so a repeated address fails
// and none of the rows is kept.
bool writeChromeTopSites(const QList<TopSite> &sites, bool olderLayout)
{
    const QString path = chromeTopSitesPath();
    const QString table = olderLayout ? QStringLiteral("urls") : QStringLiteral("top_sites");
    const QString schema = olderLayout
        ? QStringLiteral("CREATE TABLE urls(url LONGVARCHAR PRIMARY KEY, url_rank INTEGER, title LONGVARCHAR, thumbnail BLOB, "
                         "redirects LONGVARCHAR, at_top INTEGER, last_updated INTEGER, load_completed INTEGER, last_forced "
                         "INTEGER)")
        : QStringLiteral("CREATE TABLE top_sites(url LONGVARCHAR PRIMARY KEY, url_rank INTEGER NOT NULL, title LONGVARCHAR "
                         "NOT NULL)");
    if (!execute(path, {QStringLiteral("CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR)"), schema}))
        return false;
    QList<QVariantList> rows;
    int rank = 0;
    for (const TopSite &site : sites)
        rows.append({site.url, rank++, site.title.isNull() && !olderLayout ? QVariant(QString()) : site.title});
    return insertRows(path, QStringLiteral("INSERT INTO %1(url, url_rank, title) VALUES(?, ?, ?)").arg(table), rows);
}

// Writes page-to-icon links and icon images, which belong together through the icon id the caller
// gives to both. The favicons table is created but gets no rows, so a join through it finds
// nothing. Links and images are committed separately: if the images fail, the links remain.
bool writeChromeFavicons(const QList<IconLink> &links, const QList<IconBlob> &icons)
{
    const QString path = chromeFaviconsPath();
    if (!execute(path,
            {QStringLiteral("CREATE TABLE favicons(id INTEGER PRIMARY KEY, url LONGVARCHAR NOT NULL, icon_type INTEGER DEFAULT 1)"),
                QStringLiteral("CREATE TABLE favicon_bitmaps(id INTEGER PRIMARY KEY, icon_id INTEGER NOT NULL, last_updated "
                               "INTEGER DEFAULT 0, image_data BLOB, width INTEGER DEFAULT 0, height INTEGER DEFAULT 0, "
                               "last_requested INTEGER NOT NULL DEFAULT 0)"),
                QStringLiteral("CREATE TABLE icon_mapping(id INTEGER PRIMARY KEY, page_url LONGVARCHAR NOT NULL, icon_id INTEGER)")}))
        return false;
    QList<QVariantList> linkRows;
    for (const IconLink &link : links)
        linkRows.append({link.pageUrl, link.iconId});
    QList<QVariantList> iconRows;
    for (const IconBlob &icon : icons)
        iconRows.append({icon.iconId, icon.data});
    return insertRows(path, QStringLiteral("INSERT INTO icon_mapping(page_url, icon_id) VALUES(?, ?)"), linkRows)
        && insertRows(
            path, QStringLiteral("INSERT INTO favicon_bitmaps(icon_id, image_data, width, height) VALUES(?, ?, 16, 16)"), iconRows);
}

// The same two lists as for Chrome, in Safari's tables; IconInfo is created but stays empty. The
// ON CONFLICT REPLACE rules mean that a repeated page address or icon id does not fail: the later
// entry takes the place of the earlier one.
bool writeSafariIcons(const QList<IconLink> &links, const QList<IconBlob> &icons)
{
    const QString path = safariIconsPath();
    if (!execute(path,
            {QStringLiteral("CREATE TABLE PageURL (url TEXT NOT NULL ON CONFLICT FAIL UNIQUE ON CONFLICT REPLACE, iconID "
                            "INTEGER NOT NULL ON CONFLICT FAIL)"),
                QStringLiteral("CREATE TABLE IconInfo (iconID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE ON CONFLICT REPLACE, url "
                               "TEXT NOT NULL UNIQUE ON CONFLICT FAIL, stamp INTEGER)"),
                QStringLiteral("CREATE TABLE IconData (iconID INTEGER NOT NULL ON CONFLICT FAIL UNIQUE ON CONFLICT REPLACE, data "
                               "BLOB)")}))
        return false;
    QList<QVariantList> linkRows;
    for (const IconLink &link : links)
        linkRows.append({link.pageUrl, link.iconId});
    QList<QVariantList> iconRows;
    for (const IconBlob &icon : icons)
        iconRows.append({icon.iconId, icon.data});
    return insertRows(path, QStringLiteral("INSERT INTO PageURL(url, iconID) VALUES(?, ?)"), linkRows)
        && insertRows(path, QStringLiteral("INSERT INTO IconData(iconID, data) VALUES(?, ?)"), iconRows);
}

// Builds one history entry for writeSafariHistory(). A null title leaves the key out altogether,
// while an empty but non-null title is stored, so a test can have both cases. The visit date is
// kept as text, and the visit count is fixed at 1.
QVariantMap safariEntry(const QString &url, const QString &title, const QString &lastVisitedDate)
{
    QVariantMap entry{{QString(), url}, {QStringLiteral("lastVisitedDate"), lastVisitedDate}, {QStringLiteral("visitCount"), qint64(1)}};
    if (!title.isNull())
        entry.insert(QStringLiteral("title"), title);
    return entry;
}

// Writes the entries as a property list, in binary or XML form. otherKeys are extra top-level keys
// to be stored beside them; a WebHistoryDates among them is overwritten by the entries.
bool writeSafariHistory(const QVariantList &entries, bool binary, const QVariantMap &otherKeys)
{
    QVariantMap root = otherKeys;
    root.insert(QStringLiteral("WebHistoryDates"), entries);
    // The version is filled in only when the caller has not given one, so a test can store a
    // different version through otherKeys.
    if (!root.contains(QStringLiteral("WebHistoryFileVersion")))
        root.insert(QStringLiteral("WebHistoryFileVersion"), qint64(1));
    QDir().mkpath(safariFolder());
    return PlistCodec::writeFile(safariHistoryPath(), root, binary);
}

// Builds one entry for writeSafariTopSites(). As with safariEntry(), a null title means that the
// title key is absent.
QVariantMap safariTopSite(const QString &url, const QString &title)
{
    QVariantMap entry{{QStringLiteral("TopSiteURLString"), url}};
    if (!title.isNull())
        entry.insert(QStringLiteral("TopSiteTitle"), title);
    return entry;
}

// Works like writeSafariHistory() but adds no version of its own: beyond the entries, the file
// holds just what otherKeys contains. A TopSites key in there is replaced by the entries.
bool writeSafariTopSites(const QVariantList &entries, bool binary, const QVariantMap &otherKeys)
{
    QVariantMap root = otherKeys;
    root.insert(QStringLiteral("TopSites"), entries);
    QDir().mkpath(safariFolder());
    return PlistCodec::writeFile(safariTopSitesPath(), root, binary);
}

// Assembles a complete cookie file from pairs of domain and name: the "cook" signature, the page
// count, the page sizes, the pages, a checksum, eight closing bytes and the caller's trailer. The
// sizes stand together ahead of the pages, so all pages have to be built before the first one is
// written.
QByteArray binaryCookies(const QList<QPair<QString, QString>> &cookies, const QByteArray &trailer)
{
    QList<QByteArray> first;
    QList<QByteArray> second;
    // Cookies are dealt out in turn, so three of them put numbers 0 and 2 on the first page and
    // number 1 on the second. The file has two pages in every case; with fewer than two cookies at
    // least one of them holds no records.
    for (int i = 0; i < cookies.size(); ++i)
        (i % 2 == 0 ? first : second).append(cookieRecord(cookies.at(i).first, cookies.at(i).second));
    const QList<QByteArray> pages{cookiePage(first), cookiePage(second)};
    QByteArray out("cook");
    appendBE32(out, quint32(pages.size()));
    for (const QByteArray &page : pages)
        appendBE32(out, quint32(page.size()));
    quint32 checksum = 0;
    for (const QByteArray &page : pages) {
        out.append(page);
        // The checksum adds every fourth byte, starting at the first byte of each page. The 16
        // header bytes of a page with one record contribute 0 + 1 + 16 + 0 = 17: tag, count, first
        // offset and closing zero. The cast to uchar matters because a plain char of 0x80 or more
        // may be negative and would be subtracted.
        for (qsizetype i = 0; i < page.size(); i += 4)
            checksum += uchar(page.at(i));
    }
    appendBE32(out, checksum);
    // The length is given because the bytes contain NULs, at which a plain C string would end.
    out.append(QByteArray("\x07\x17\x20\x05\x00\x00\x00\x4b", 8));
    out.append(trailer);
    return out;
}

// Replaces an existing cookie file, since opening with WriteOnly empties it first. The folder is
// created beforehand because QFile does not make missing folders.
bool writeSafariCookies(const QList<QPair<QString, QString>> &cookies)
{
    QDir().mkpath(QFileInfo(safariCookiesPath()).absolutePath());
    QFile file(safariCookiesPath());
    return file.open(QIODevice::WriteOnly) && file.write(binaryCookies(cookies)) >= 0;
}

QByteArray pngBytes()
{
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
}

// Non-empty data without an image signature, for the case where an icon is present but can't be
// decoded, as opposed to one that is missing.
QByteArray badImageBytes()
{
    return QByteArray("not an image at all");
}

// Writes 16 + 4080 = 4096 bytes that pass a look at the signature but can't be used as a database.
// The page size field right behind the signature reads 0xA5A5, which is not a power of two as
// SQLite requires. An existing file at the path is overwritten.
bool writeDamaged(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The start of a SQLite header followed by garbage.
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xA5')) >= 0;
}

// Returns labelled byte strings, each broken in a different way, for a reader that expects a list
// under the given key. The first three are not readable as property lists; the last two parse well
// but have the wrong shape, so they test the checks made after parsing. The label lets a test say
// which case failed.
QList<QPair<QString, QByteArray>> damagedPlists(const QString &key)
{
    const QVariantMap good{{key, QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("t")}}}}};
    // The small valid list is encoded once, and two of the cases are made from it. Cutting it in
    // half loses the trailer at the end, without which a binary property list can't be read.
    const QByteArray binary = PlistCodec::toBinary(good);
    QByteArray badReference = binary;
    // The top-object number in the trailer, pointed past every object.
    badReference[badReference.size() - 9] = char(0x7f);
    return {
        {QStringLiteral("garbage"), QByteArray("not a property list at all")},
        {QStringLiteral("cut short"), binary.left(binary.size() / 2)},
        {QStringLiteral("bad reference"), badReference},
        {QStringLiteral("top is an array"), PlistCodec::toXml(QVariantList{good})},
        {QStringLiteral("no list under the key"), PlistCodec::toXml(QVariantMap{{key, QStringLiteral("text")}})},
    };
}

// Writes the bytes exactly as given, and counts a partial write as a failure. It suits the values
// from damagedPlists(), which must not pass through the codec again.
bool writeDamagedPlist(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes a healthy SQLite database that has none of the browser tables, for the case where a file
// opens well but isn't the expected store. A second call on the same path returns false, because
// the table is already there.
bool writeUnknown(const QString &path)
{
    return execute(path, {QStringLiteral("CREATE TABLE other(a INTEGER)"), QStringLiteral("INSERT INTO other VALUES(1)")});
}

// Holds a lock on an existing database for as long as the object lives, from a connection of its
// own. The file is opened without the CREATE flag, so a missing one is not made and no lock is
// taken. Whether the lock was obtained is kept in m_locked, so a test should check that before
// relying on it.
StoreLock::StoreLock(const QString &path, Hold hold)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return;
    if (hold == Hold::Writing) {
        // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
        // statement. Other connections can't write while it is held, and outside WAL mode they
        // can't read either.
        m_locked = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        return;
    }
    // A read transaction holds its lock from its first read on.
    m_locked = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Ends the transaction, and with it the lock, before the connection is closed. ROLLBACK is enough
// because nothing was written through this connection, so the database stays as it was.
StoreLock::~StoreLock()
{
    if (m_locked)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

} // namespace BrowserFixtures
