/*
 * Opens the SQLite databases of a photo library, reads version rows completed with the image paths
 * of their masters, and deletes records together with the files that belong to them. A read goes
 * from getDeleteInfo through getTableInfo to queryData, which asks getPhotoPathqueryData about the
 * master of each row. A removal goes from deleteImagesData through deleteImage, where
 * inOneTransaction wraps the single deletes and files are touched only after the library's commit.
 * Table and column names are spliced into the SQL text, so they must be fixed names, while values
 * are bound. The Stop held by the instance is handed down to both paths.
 */
#include "photos/KypPhotoSqlite.h"

#include <cstdio>
#include <sqlite3.h>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteGuard.h"
#include "public/StringAddition.h"

namespace {

// The part before the last slash, without that slash: "a/b.jpg" gives "a". A path with no slash,
// or with its only slash in front, gives an empty text, which callers read as no folder.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

// Runs a statement with bound text values under the Stop given; false
// (logged) on failure.
bool run(sqlite3 *db, const QString &sql, const QStringList &values = QStringList(), const std::atomic<bool> *stop = nullptr)
{
    // Set up before the prepare, so that compiling the statement is covered by the guard as well
    // as running it.
    const SqliteGuard guard(db, stop);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ConsoleLog::log(QStringLiteral("Delete Failure %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        return false;
    }
    // SQLite numbers parameters from 1, hence i + 1. The UTF-8 buffer is a temporary that is gone
    // after this call, so SQLITE_TRANSIENT is needed to make SQLite take its own copy.
    for (int i = 0; i < values.size(); ++i)
        sqlite3_bind_text(statement, i + 1, values[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
    // One step carries a DELETE, BEGIN or COMMIT to its end. A row is accepted as success too, for
    // a statement that hands one back.
    const int status = sqlite3_step(statement);
    // Finalized on success and on failure alike, before the result is judged: a statement left
    // open would keep sqlite3_close from closing the database.
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE && status != SQLITE_ROW) {
        // If the guard ended the statement, its reason is logged; otherwise the message is
        // SQLite's own.
        const QString why = guard.end() != SqliteGuard::End::Running ? guard.why() : QString::fromUtf8(sqlite3_errmsg(db));
        ConsoleLog::log(QStringLiteral("Delete Failure %1").arg(why));
        return false;
    }
    return true;
}

// Asks whether a row with this value is left. deleteImage removes the records of a whole project
// on a false answer, so a table that cannot be used or a query that does not prepare counts as a
// row found.
bool hasRow(sqlite3 *db, const QString &table, const QString &column, const QString &value)
{
    if (!KypPhotoSqlite::isUsableTable(table, db))
        return true; // unknown: keep the project's records
    const SqliteGuard guard(db, nullptr);
    sqlite3_stmt *statement = nullptr;
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, column);
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return true; // unknown: keep the project's records
    sqlite3_bind_text(statement, 1, value.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// Moves a file into Moravel's own data folder under its own name; a taken
// name or a missing file leaves it where it is.
// Only the item the library was read with, never over anything in the data folder.
void moveAside(const QString &path, const ScannedIdentity &scanned)
{
    if (path.isEmpty() || !JunkFolderWalk::entryAt(path, nullptr))
        return;
    FileRemover::instance().moveScannedTo(path, scanned, AppPaths::dataPath(), StringAddition::lastPathComponent(path));
}

} // namespace

sqlite3 *KypPhotoSqlite::openDatabase(const QString &path)
{
    // Checked first, so a library that lacks this database gives nullptr without the console line
    // about a failed opening.
    if (path.isEmpty() || !JunkFolderWalk::entryAt(path, nullptr))
        return nullptr;
    // Opened as every store another program wrote is: a regular file,
    // nothing odd beside it, its values and memory bounded.
    sqlite3 *db = SqliteDatabase::openStore(path, SqliteDatabase::ReadWrite, 2000);
    if (!db) {
        ConsoleLog::log(QStringLiteral("Cannot open the photo library database %1").arg(path));
        return nullptr;
    }
    ConsoleLog::log(QStringLiteral("SQLites is opened."));
    return db;
}

void KypPhotoSqlite::closeDatabase(sqlite3 *db)
{
    // sqlite3_close refuses with SQLITE_BUSY while a statement is still open. The functions here
    // therefore finalize what they prepared before they return, and new ones must do the same.
    if (db)
        sqlite3_close(db);
}

QList<QVariantMap> KypPhotoSqlite::getTableInfo(const QString &table, sqlite3 *db)
{
    QList<QVariantMap> columns;
    if (!db || !isUsableTable(table, db))
        return columns;
    const SqliteGuard guard(db, nullptr);
    sqlite3_stmt *statement = nullptr;
    const QString sql = QStringLiteral("PRAGMA table_info(%1)").arg(table);
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return columns;
    // Each row of table_info describes one column of the table; its field 1 is the name and field
    // 2 the declared type.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
        const auto *type = reinterpret_cast<const char *>(sqlite3_column_text(statement, 2));
        // One map per column instead of one for all: a QVariantMap sorts by key, and queryData
        // needs the table's own order to match names with the values of SELECT *.
        columns.append(QVariantMap{{QString::fromUtf8(name ? name : ""), QString::fromUtf8(type ? type : "")}});
    }
    sqlite3_finalize(statement);
    return columns;
}

// Steps through the matching rows and overwrites the result each time, so the last one wins. The
// text alone cannot tell a missing row from a failed read; a caller that must know the difference
// passes ok.
QString KypPhotoSqlite::getPhotoPathqueryData(const QString &table, const QString &column, const QString &value, const QString &keyName,
    sqlite3 *db, bool *ok, const std::atomic<bool> *stop)
{
    if (ok)
        *ok = true;
    if (!db)
        return {};
    if (!SqliteGuard::isTable(db, table)) {
        // A table that is not there is no failure; a view or the like is.
        const bool present = SqliteGuard::isNamed(db, table);
        // Called for its console line only; that the name is no ordinary table is already known
        // here.
        if (present)
            isUsableTable(table, db);
        // A missing table leaves ok true, a view or virtual table turns it false. queryData goes
        // on with empty lookups in the first case and stops reading in the second.
        if (ok)
            *ok = !present;
        return {};
    }
    SqliteGuard guard(db, stop);
    sqlite3_stmt *statement = nullptr;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(keyName, table, column);
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return {};
    sqlite3_bind_text(statement, 1, value.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    QString found;
    int rc = SQLITE_ROW;
    // The order matters for ok: when takeRow refuses a row, rc still holds SQLITE_ROW, so a lookup
    // cut short by the guard is not taken for a finished one.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW && guard.takeRow()) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        found = QString::fromUtf8(text ? text : "");
    }
    if (guard.end() != SqliteGuard::End::Running)
        ConsoleLog::log(QStringLiteral("The photo library lookup in %1 ended: %2").arg(table, guard.why()));
    sqlite3_finalize(statement);
    // Only SQLITE_DONE proves that all matching rows were seen; an error, a Stop or a used-up
    // budget leaves another code in rc.
    if (ok)
        *ok = rc == SQLITE_DONE;
    return found;
}

// Reads the table in one scan and turns each row into a version record, with two lookups in
// RKMaster per row. The columns must come from getTableInfo for the same table, because values are
// matched to names by position. An empty column name means no WHERE clause, so the whole table is
// read.
QList<QVariantMap> KypPhotoSqlite::queryData(
    const QString &table, const QString &column, const QString &value, const QList<QVariantMap> &columns, sqlite3 *db) const
{
    QList<QVariantMap> rows;
    if (!db || !isUsableTable(table, db))
        return rows;
    SqliteGuard guard(db, m_stop);
    sqlite3_stmt *statement = nullptr;
    QString sql = QStringLiteral("SELECT * FROM %1").arg(table);
    if (!column.isEmpty())
        sql += QStringLiteral(" WHERE %1 = ?").arg(column);
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ConsoleLog::log(QStringLiteral("Open %1 table Error!").arg(table));
        return rows;
    }
    if (!column.isEmpty())
        sqlite3_bind_text(statement, 1, value.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW && guard.takeRow()) {
        QVariantMap row;
        for (int i = 0; i < columns.size() && i < sqlite3_column_count(statement); ++i) {
            const QString name = columns[i].firstKey();
            const QString type = columns[i].first().toString();
            // Columns of another declared type are left out of the map. Code further down must
            // therefore tell a missing key from an empty value, as the contains() checks for
            // versions do.
            if (type.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0) {
                row.insert(name, QString::number(sqlite3_column_int(statement, i)));
            } else if (type.compare(QLatin1String("varchar"), Qt::CaseInsensitive) == 0) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                row.insert(name, text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
            } else if (type.compare(QLatin1String("blob"), Qt::CaseInsensitive) == 0) {
                // Stores a flag and not the data: true means the column came back without bytes.
                row.insert(name, sqlite3_column_blob(statement, i) == nullptr);
            }
        }
        const QString masterUuid = row.value(QStringLiteral("masterUuid")).toString();
        bool pathRead = false;
        bool groupRead = false;
        // Both lookups use the Stop of this instance and report into separate flags, so a failure
        // of either ends the scan.
        const QString masterPath = getPhotoPathqueryData(
            QStringLiteral("RKMaster"), QStringLiteral("uuid"), masterUuid, QStringLiteral("imagePath"), db, &pathRead, m_stop);
        const QString importGroup = getPhotoPathqueryData(
            QStringLiteral("RKMaster"), QStringLiteral("uuid"), masterUuid, QStringLiteral("importGroupUuid"), db, &groupRead, m_stop);
        // A damaged database can fail the lookup and start this scan over
        // from its first row, again and again: stop at the first failure.
        if (!pathRead || !groupRead) {
            ConsoleLog::log(QStringLiteral("The photo library database is damaged; %1 is read no further").arg(table));
            break;
        }
        const QString name = row.value(QStringLiteral("name")).toString();
        // Versions of one photo fold into the first row met.
        bool folded = false;
        // Rows of tables without these two columns have empty names and uuids; without this test
        // they would all look alike and fold into one.
        const bool isVersion = row.contains(QStringLiteral("name")) && row.contains(QStringLiteral("masterUuid"));
        for (qsizetype i = rows.size() - 1; isVersion && i >= 0; --i) {
            if (rows[i].value(QStringLiteral("name")).toString() == name
                && rows[i].value(QStringLiteral("masterUuid")).toString() == masterUuid) {
                // Example: rows A and B share a name and a masterUuid. A stays in the list with
                // subUuid B, and B gets no row of its own; deleteImage can then remove both
                // RKVersion rows for one master record.
                rows[i].insert(QStringLiteral("subUuid"), row.value(QStringLiteral("uuid")));
                folded = true;
                break;
            }
        }
        if (folded)
            continue;
        row.insert(QStringLiteral("importGroupUuid"), importGroup.isEmpty() ? QStringLiteral("No ImportGroupUuid") : importGroup);
        row.insert(QStringLiteral("isMasterFile"), true);
        const QString d = folderOf(masterPath);
        const QString x = StringAddition::pathExtension(masterPath);
        // The text after the last hyphen, or the whole name if it has none: "IMG_1 - Version 2"
        // gives " Version 2", with the leading space that the next test relies on.
        const QString p = name.section(QLatin1Char('-'), -1);
        if (!d.isEmpty() && !p.startsWith(QLatin1String(" Version"))) {
            // With the master at "2014/05/IMG_1.JPG" and the name "IMG_1" this gives
            // "2014/05/IMG_1.JPG". All three values go in with one arg() call, so a "%1" inside a
            // file name is not replaced in turn.
            row.insert(QStringLiteral("imagePath"), QStringLiteral("%1/%2.%3").arg(d, name, x));
        } else if (!d.isEmpty()) {
            // A derived version points to its rendered picture: uuid "U7" and name "IMG_1 -
            // Version 2" under "2014/05" give "2014/05/U7/thumb_IMG_1 - Version 2_1024.jpg".
            row.insert(QStringLiteral("imagePath"),
                QStringLiteral("%1/%2/thumb_%3_1024.jpg").arg(d, row.value(QStringLiteral("uuid")).toString(), name));
            row.insert(QStringLiteral("isMasterFile"), false);
        }
        if (!name.isEmpty())
            row.insert(QStringLiteral("originalFileName"), name);
        rows.append(row);
    }
    sqlite3_finalize(statement);
    // Half a table is no basis for removals.
    const bool stopped = m_stop && m_stop->load();
    if (stopped || guard.end() != SqliteGuard::End::Running) {
        ConsoleLog::log(
            QStringLiteral("The photo library's %1 was not read: %2").arg(table, stopped ? QStringLiteral("stopped") : guard.why()));
        rows.clear();
    }
    return rows;
}

QList<QVariantMap> KypPhotoSqlite::getDeleteInfo(const QString &table, const QString &column, const QString &value, sqlite3 *db) const
{
    // An unusable table yields no columns here and no rows from queryData, so the caller gets an
    // empty list.
    return queryData(table, column, value, getTableInfo(table, db), db);
}

bool KypPhotoSqlite::deleteData(
    const QString &table, const QString &column, const QString &value, sqlite3 *db, const std::atomic<bool> *stop)
{
    if (!db || !isUsableTable(table, db))
        return false;
    ConsoleLog::log(QStringLiteral("Delete Values is :%1 = %2").arg(column, value));
    // A value that matches no row still ends in SQLITE_DONE and counts as success, so a record
    // that is already gone does not undo the surrounding transaction.
    const bool ok = run(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, column), {value}, stop);
    if (ok)
        ConsoleLog::log(QStringLiteral("Delete Success."));
    return ok;
}

bool KypPhotoSqlite::isUsableTable(const QString &table, sqlite3 *db)
{
    if (SqliteGuard::isTable(db, table))
        return true;
    ConsoleLog::log(QStringLiteral("The photo library's %1 is not a table (a view, a virtual table or missing); left alone").arg(table));
    return false;
}

// Compares whole path parts: "a/../b" is refused, while "a..b/c" passes. An empty or absolute path
// is refused as well.
bool KypPhotoSqlite::isInsideRoot(const QString &relative)
{
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = relative.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

bool KypPhotoSqlite::deleteImage(const KypPicDataObj &record, sqlite3 *library, sqlite3 *proxies) const
{
    if (!library)
        return false;
    const auto remove = [this](const char *table, const char *column, const QString &value, sqlite3 *db) {
        return deleteData(QLatin1String(table), QLatin1String(column), value, db, m_stop);
    };
    // Everything in this block stands or falls together: the first delete that returns false rolls
    // back the ones before it.
    const bool kept = inOneTransaction(library, [&] {
        if (record.isMasterFile) {
            if (!remove("RKMaster", "uuid", record.masterUuid, library))
                return false;
            // Asked after the master's own row is gone, so it sees only the other masters of the
            // project. With two masters, the first removal keeps import group, folder and albums,
            // and the second takes them along.
            if (!hasRow(library, QStringLiteral("RKMaster"), QStringLiteral("projectUuid"), record.projectUuid)
                && !(remove("RKImportGroup", "uuid", record.improtGroupId, library)
                    && remove("RKFolder", "uuid", record.projectUuid, library)
                    && remove("RKAlbum", "folderUuid", record.projectUuid, library)))
                return false;
        }
        // A derived version loses only its own row here; its master and the folded second version
        // are left alone.
        return remove("RKVersion", "uuid", record.versionUuid, library)
            && (!record.isMasterFile || record.subUuid.isEmpty() || remove("RKVersion", "uuid", record.subUuid, library));
    });
    if (!kept)
        return false;
    // The proxies are a database of their own with a transaction of their own. The library is
    // committed by now, so a failure here does not bring its records back.
    if (proxies)
        inOneTransaction(proxies, [&] { return remove("RKImageProxyState", "versionUuid", record.versionUuid, proxies); });
    if (!record.dirPath.isEmpty() || !record.name.isEmpty())
        moveAside(record.dirPath + QLatin1Char('/') + record.name, record.fileScanned);
    moveAside(record.previewImagePath, record.previewScanned);
    // Only a folder below the library's Thumbnails folder, never that folder itself.
    const QString thumbnails = record.appName + QStringLiteral("/Thumbnails/");
    // With the root "/p/Lib", a thumbnail in "/p/Lib/Thumbnails/2014" passes as "2014". One
    // directly in "/p/Lib/Thumbnails" fails, because its folder lacks the trailing slash of the
    // prefix. The whole folder is removed, not just the one picture.
    const QString thumbnailFolder = folderOf(record.thumbnailPath);
    if (thumbnailFolder.startsWith(thumbnails) && isInsideRoot(thumbnailFolder.mid(thumbnails.size())))
        FileRemover::instance().removeScanned(thumbnailFolder, record.thumbnailFolderScanned);
    return true;
}

// The steps are chained with &&, so the first failure skips the rest, COMMIT included, and falls
// through to the rollback. Autocommit is off only inside a transaction; after a BEGIN that failed,
// no ROLLBACK is sent. The ROLLBACK does not go through run(), so a Stop that is already set does
// not end it.
bool KypPhotoSqlite::inOneTransaction(sqlite3 *db, const std::function<bool()> &deletes) const
{
    // EXCLUSIVE: a library held by its application, even only read, is waited
    // on here, before any delete (a reader would keep the writer's cache from
    // spilling); then no delete may grow the file.
    if (run(db, QStringLiteral("BEGIN EXCLUSIVE"), {}, m_stop) && SqliteGuard::holdSize(db) && deletes()
        && run(db, QStringLiteral("COMMIT"), {}, m_stop))
        return true;
    // A failed write (a full disk, a store that would have grown) may have
    // rolled the transaction back already; nothing after it ran on its own.
    if (sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    ConsoleLog::log(QStringLiteral("The photo library's records were left as they were"));
    return false;
}

void KypPhotoSqlite::deleteImagesData(QList<KypPicDataObj> &records, sqlite3 *library, sqlite3 *proxies) const
{
    // The test does the work: deleteImage runs only for selected records, and those it deleted
    // leave the list. Each record has its own transaction, so a failure keeps that record listed
    // without undoing earlier ones.
    records.removeIf([&](const KypPicDataObj &record) { return record.isSelect && deleteImage(record, library, proxies); });
}
