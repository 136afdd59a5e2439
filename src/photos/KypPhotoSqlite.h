#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <functional>

#include "photos/KypPicDataObj.h"

struct sqlite3;

// The record and preview databases of a photo library ("Library.apdb" and
// "ImageProxies.apdb" under Database/apdb), on the SQLite C API. Table names
// are fixed here; every value travels as a bound text parameter. The
// databases are someone else's: each statement runs under a SqliteGuard (the
// Stop given, a budget), and a table that is a view or a virtual table is
// neither read nor written (a console line says so).
class KypPhotoSqlite
{
public:
    explicit KypPhotoSqlite(const QString &libPath = QString())
        : m_libPath(libPath)
    { }

    QString libPath() const { return m_libPath; }
    void setLibPath(const QString &path) { m_libPath = path; }
    // Every statement of this instance ends once *stop is set (nullptr: none).
    void setStop(const std::atomic<bool> *stop) { m_stop = stop; }

    // nullptr when the file is missing or cannot be opened (never created).
    static sqlite3 *openDatabase(const QString &path);
    static void closeDatabase(sqlite3 *db);
    // The table's columns in order, each as {name: declared type}.
    static QList<QVariantMap> getTableInfo(const QString &table, sqlite3 *db);
    // The rows of the table (where column = value, when a column is given)
    // as texts (declared types compared without case: SQLite reports
    // "INTEGER" and "BLOB" in capitals whatever was written): "integer" columns as decimals, "varchar" as text or "NULL",
    // "blob" as a flag that is true when the column holds no data. Each row
    // is completed as a version record (imagePath, importGroupUuid,
    // isMasterFile, originalFileName) and versions of one photo fold together.
    QList<QVariantMap> queryData(
        const QString &table, const QString &column, const QString &value, const QList<QVariantMap> &columns, sqlite3 *db) const;
    QList<QVariantMap> getDeleteInfo(const QString &table, const QString &column, const QString &value, sqlite3 *db) const;
    // The column's text in the last matching row; null when none matches.
    // `ok` (when given) turns false when stepping failed (a damaged database);
    // a table that is not there is no failure.
    static QString getPhotoPathqueryData(const QString &table, const QString &column, const QString &value, const QString &keyName,
        sqlite3 *db, bool *ok = nullptr, const std::atomic<bool> *stop = nullptr);
    // Deletes where column = value, ending once *stop is set; false (logged)
    // on failure. The store's triggers never fire (SqliteDatabase::openStore),
    // and inside deleteImage's transaction a delete that would grow the file
    // fails (SqliteGuard::holdSize).
    static bool deleteData(
        const QString &table, const QString &column, const QString &value, sqlite3 *db, const std::atomic<bool> *stop = nullptr);
    // Deletes one record from both databases (one transaction each) and
    // takes its files out of the library. Paths from the databases are used
    // only inside the library's root. The first delete that fails (a full
    // disk, growth refused, a Stop) ends its transaction and nothing of it is
    // kept; the record's files then stay too.
    bool deleteImage(const KypPicDataObj &record, sqlite3 *library, sqlite3 *proxies) const;
    // Deletes every selected record and drops the deleted ones from the list.
    void deleteImagesData(QList<KypPicDataObj> &records, sqlite3 *library, sqlite3 *proxies) const;

    // A relative path without ".." that stays inside a root.
    static bool isInsideRoot(const QString &relative);

    // Whether the table may be read or written: an ordinary table (logged when not).
    static bool isUsableTable(const QString &table, sqlite3 *db);

private:
    // Runs `deletes` (false when one failed) in one transaction of the store
    // and commits; rolls back (logged) when anything failed.
    bool inOneTransaction(sqlite3 *db, const std::function<bool()> &deletes) const;

    QString m_libPath;
    const std::atomic<bool> *m_stop = nullptr;
};
