#include "platform/SqliteDatabase.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/OutsideFile.h"
#include "platform/ReadBudget.h"
#include "platform/SqliteStatementCount.h"

namespace {
// How long a statement waits on a store a running browser holds before giving up.
constexpr int kBusyTimeoutMs = 250;

// The files SQLite opens beside a store by their names.
constexpr const char *kSideFiles[] = {"-journal", "-wal", "-shm"};

// SQLite's unix layer opens the store and its side files itself, the side
// files whenever a statement needs them. Its every open comes here: without
// blocking, so a named pipe at any of those paths cannot hang a scan, and
// refused unless fstat calls it a regular file or a folder (SQLite syncs a
// journal's folder). The check is made on the opened file, so nothing can be
// swapped in between. The one device SQLite opens itself is its source of
// randomness; a link to another device (SQLite resolves links) is refused.
int nonBlockingOpen(const char *path, int flags, int mode)
{
    const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return fd;
    struct stat st
    {
    };
    const bool known = ::fstat(fd, &st) == 0
        && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) || (S_ISCHR(st.st_mode) && std::strcmp(path, "/dev/urandom") == 0));
    if (!known) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Whether the file system holding the path is mounted read-only: SQLite
// opens a store there read-only and tells of it as of a refused permission.
bool onReadOnlyDisk(const QString &path)
{
    struct statvfs disk
    {
    };
    return ::statvfs(FileName::encode(path).constData(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0;
}

// The side file of the store that is refused: something at its path that is
// not a regular file. Reason::None when there is none.
SqliteDatabase::Reason refusedSideFile(const QByteArray &store, QString *why)
{
    static const SqliteDatabase::Reason kReasons[]
        = {SqliteDatabase::Reason::Journal, SqliteDatabase::Reason::WriteAheadLog, SqliteDatabase::Reason::SharedMemory};
    for (int at = 0; at < 3; ++at) {
        struct stat st
        {
        };
        const QByteArray side = store + kSideFiles[at];
        if (::stat(side.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            *why = QStringLiteral("%1 is no regular file").arg(FileName::display(FileName::decode(side)));
            return kReasons[at];
        }
    }
    return SqliteDatabase::Reason::None;
}
} // namespace

void SqliteDatabase::guardOpens()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs *vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall
            || vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&nonBlockingOpen)) != SQLITE_OK)
            ConsoleLog::log(QStringLiteral("SQLite: stores are opened without the non-blocking guard"));
    });
}

SqliteDatabase::SqliteDatabase(const QString &path)
    : m_path(path)
    , m_busyTimeoutMs(kBusyTimeoutMs)
{ }

SqliteDatabase::~SqliteDatabase()
{
    close();
}

void SqliteDatabase::setDatabasePath(const QString &path)
{
    close();
    m_path = path;
}

bool SqliteDatabase::open(Mode mode)
{
    if (m_db && (m_mode == mode || mode == ReadOnly))
        return true;
    close();
    clearError();
    Reason reason = Reason::None;
    sqlite3 *db = openStore(m_path, mode, m_busyTimeoutMs, &reason);
    if (!db) {
        m_reason = reason;
        m_lastErrorCode = reason == Reason::Busy ? SQLITE_BUSY : SQLITE_CANTOPEN;
        m_lastErrorMessage = QStringLiteral("the store could not be opened");
        return false;
    }
    m_db = db;
    m_mode = mode;
    return true;
}

sqlite3 *SqliteDatabase::openStore(const QString &path, Mode mode, int busyTimeoutMs, Reason *reason)
{
    Reason local = Reason::None;
    Reason &refused = reason ? *reason : local;
    refused = Reason::None;
    if (path.isEmpty()) {
        ConsoleLog::log(QStringLiteral("SQLite: no store to open"));
        refused = Reason::NotRegular;
        return nullptr;
    }
    // Checked first so that a missing store is never created, not even as an
    // empty journal beside it, and a pipe or device is never opened.
    const QByteArray encoded = FileName::encode(path);
    QString why;
    if (!OutsideFile::isRegularFile(path, OutsideFile::FollowLinks, &why)) {
        ConsoleLog::log(QStringLiteral("SQLite %1: no store at the path (%2)").arg(path, why));
        struct stat st
        {
        };
        const bool denied = ::stat(encoded.constData(), &st) != 0 && (errno == EACCES || errno == EPERM);
        refused = denied ? Reason::Permission : Reason::NotRegular;
        return nullptr;
    }
    // SQLite opens these when a statement needs them; named here, once.
    const Reason side = refusedSideFile(encoded, &why);
    if (side != Reason::None) {
        ConsoleLog::log(QStringLiteral("SQLite %1: store refused (%2)").arg(path, why));
        refused = side;
        return nullptr;
    }
    guardOpens();
    const int flags = (mode == ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(encoded.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int error = db ? sqlite3_system_errno(db) : 0;
        ConsoleLog::log(QStringLiteral("SQLite open %1: Err %2: %3")
                            .arg(path)
                            .arg(rc)
                            .arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))));
        sqlite3_close_v2(db);
        refused = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? Reason::Busy
            : error == EACCES || error == EPERM            ? Reason::Permission
                                                           : Reason::Damaged;
        return nullptr;
    }
    SqliteGuard::harden(db);
    SqliteGuard::disableTriggers(db);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return db;
}

void SqliteDatabase::close()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

sqlite3_stmt *SqliteDatabase::prepare(const QString &sql)
{
    if (m_cacheStatements) {
        if (sqlite3_stmt *cached = m_statements.value(sql)) {
            sqlite3_reset(cached);
            sqlite3_clear_bindings(cached);
            return cached;
        }
    }
    SqliteStatementCount::addPrepared();
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(QStringLiteral("prepare \"%1\"").arg(sql));
        return nullptr;
    }
    if (m_cacheStatements)
        m_statements.insert(sql, statement);
    return statement;
}

void SqliteDatabase::release(sqlite3_stmt *statement, const QString &sql)
{
    if (m_cacheStatements && m_statements.value(sql) == statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return;
    }
    sqlite3_finalize(statement);
}

bool SqliteDatabase::bind(sqlite3_stmt *statement, const QVariantList &arguments)
{
    if (sqlite3_bind_parameter_count(statement) != arguments.size()) {
        m_lastErrorCode = SQLITE_RANGE;
        m_lastErrorMessage = QStringLiteral("wrong number of values for the statement");
        ConsoleLog::log(QStringLiteral("SQLite %1: Err %2: %3").arg(m_path).arg(m_lastErrorCode).arg(m_lastErrorMessage));
        return false;
    }
    for (int i = 0; i < arguments.size(); ++i) {
        const QVariant &value = arguments.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            rc = sqlite3_bind_null(statement, index);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            if (value.isNull()) {
                rc = sqlite3_bind_null(statement, index);
                break;
            }
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
        if (rc != SQLITE_OK) {
            fail(QStringLiteral("bind"));
            return false;
        }
    }
    return true;
}

bool SqliteDatabase::step(const QString &sql, const QVariantList &arguments, const std::function<void(const QStringList &names)> &columns,
    const std::function<bool(const QVariantList &values)> &row, qint64 heldPerRow, Values kept)
{
    clearError();
    if (!m_db) {
        fail(QStringLiteral("query on a closed store"));
        return false;
    }
    SqliteGuard guard(m_db, m_stop, m_budget);
    sqlite3_stmt *statement = prepare(sql);
    if (!statement)
        return false;
    if (!bind(statement, arguments)) {
        release(statement, sql);
        return false;
    }
    const int count = sqlite3_column_count(statement);
    if (columns) {
        QStringList names;
        names.reserve(count);
        for (int c = 0; c < count; ++c)
            names.append(QString::fromUtf8(sqlite3_column_name(statement, c)).toLower());
        columns(names);
    }
    QVariantList values(count);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // What the row holds once handed over: a text as a QString, and what
        // the row becomes (its values, when the caller does not say).
        qint64 held = heldPerRow > 0 ? heldPerRow : qint64(sizeof(QVariant)) * count;
        for (int c = 0; c < count; ++c) {
            QVariant &value = values[c];
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                value = qint64(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(statement, c);
                break;
            case SQLITE_TEXT: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
                const int bytes = sqlite3_column_bytes(statement, c);
                if (kept == Values::Passing) {
                    value = QByteArray::fromRawData(text, bytes);
                    break;
                }
                value = QString::fromUtf8(text, bytes);
                held += ReadBudget::heldText(bytes);
                break;
            }
            case SQLITE_BLOB: {
                const void *blob = sqlite3_column_blob(statement, c);
                const int bytes = sqlite3_column_bytes(statement, c);
                if (kept == Values::Passing) {
                    value = QByteArray::fromRawData(static_cast<const char *>(blob), bytes);
                    break;
                }
                value = QByteArray(static_cast<const char *>(blob), bytes);
                held += ReadBudget::heldBlob(bytes);
                break;
            }
            default:
                value = QVariant(); // NULL stays a null value
                break;
            }
        }
        if (!guard.takeRow(held)) {
            rc = SQLITE_INTERRUPT;
            break;
        }
        if (!row(values)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    if (rc != SQLITE_DONE && guard.end() != SqliteGuard::End::Running) {
        failEnded(guard, sql);
        guard.giveBackShared();
        release(statement, sql);
        return false;
    }
    if (rc != SQLITE_DONE) {
        fail(QStringLiteral("query \"%1\"").arg(sql));
        guard.giveBackShared();
        release(statement, sql);
        return false;
    }
    release(statement, sql);
    m_readShare += guard.sharedTaken();
    return true;
}

bool SqliteDatabase::fitsReadBudget(qint64 rows, qint64 heldPerRow)
{
    const ReadBudget *budget = m_budget.shared;
    if (!budget || rows <= 0)
        return true;
    const qint64 left = budget->total() - budget->used();
    if (heldPerRow <= 0 || rows <= left / heldPerRow)
        return true;
    refuse(Reason::TooLarge,
        QStringLiteral("too large to read: %1 rows would hold more than the %2 bytes left of the scan's %3")
            .arg(rows)
            .arg(left)
            .arg(budget->total()));
    return false;
}

void SqliteDatabase::giveBackReadShare(qint64 kept)
{
    if (m_budget.shared && m_readShare > kept)
        m_budget.shared->giveBack(std::exchange(m_readShare, kept) - kept);
}

bool SqliteDatabase::forEachRow(const QString &sql, const QVariantList &arguments,
    const std::function<bool(const QVariantList &values)> &row, qint64 heldPerRow, Values values)
{
    return step(sql, arguments, nullptr, row, heldPerRow, values);
}

std::optional<QList<QVariantMap>> SqliteDatabase::executeQuery(const QString &sql, const QVariantList &arguments)
{
    QStringList names;
    QList<QVariantMap> rows;
    const bool ok = step(
        sql, arguments, [&names](const QStringList &columns) { names = columns; },
        [&names, &rows](const QVariantList &values) {
            QVariantMap map;
            for (qsizetype c = 0; c < values.size(); ++c)
                map.insert(names.at(c), values.at(c));
            rows.append(map);
            return true;
        });
    if (!ok)
        return std::nullopt;
    return rows;
}

bool SqliteDatabase::executeUpdate(const QString &sql, const QVariantList &arguments)
{
    clearError();
    m_changes = 0;
    if (!m_db) {
        fail(QStringLiteral("update on a closed store"));
        return false;
    }
    // Inside a transaction of the caller, that one keeps or drops the update.
    const bool own = !inTransaction();
    if (own && !beginWrite(QStringLiteral("begin for \"%1\"").arg(sql)))
        return false;
    SqliteGuard guard(m_db, m_stop, m_budget);
    sqlite3_stmt *statement = prepare(sql);
    bool ok = statement && bind(statement, arguments);
    if (ok) {
        const int rc = sqlite3_step(statement);
        ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
        if (!ok && guard.end() != SqliteGuard::End::Running)
            failEnded(guard, sql);
        else if (!ok)
            fail(QStringLiteral("update \"%1\"").arg(sql));
        else
            m_changes = sqlite3_changes(m_db);
    }
    if (statement)
        release(statement, sql);
    if (ok && own && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(QStringLiteral("commit for \"%1\"").arg(sql));
        ok = false;
    }
    if (!ok && own) {
        // Keeps the error of the failed step, not of the rollback.
        const int code = m_lastErrorCode;
        const QString message = m_lastErrorMessage;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_lastErrorCode = code;
        m_lastErrorMessage = message;
        m_changes = 0;
    }
    return ok;
}

bool SqliteDatabase::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

bool SqliteDatabase::beginTransaction()
{
    clearError();
    if (!m_db) {
        fail(QStringLiteral("transaction on a closed store"));
        return false;
    }
    return beginWrite(QStringLiteral("begin"));
}

bool SqliteDatabase::beginWrite(const QString &what)
{
    // The whole store from the start: while another program reads it, a
    // write whose changes outgrow the cache can write none of them to the
    // store, and SQLite then grows the cache until the heap limit ends the
    // write as out of memory. A reader is found here, as the store held.
    // (With a write-ahead log this is BEGIN IMMEDIATE: the log takes what
    // the cache cannot hold, whoever reads.)
    if (sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(what);
        return false;
    }
    // The store's size now, with the write lock held: no write of this
    // transaction may grow it.
    if (!SqliteGuard::holdSize(m_db)) {
        fail(what + QStringLiteral(" (the store's size)"));
        rollback();
        return false;
    }
    return true;
}

bool SqliteDatabase::commit()
{
    if (!inTransaction())
        return false;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(QStringLiteral("commit"));
        rollback();
        return false;
    }
    return true;
}

void SqliteDatabase::rollback()
{
    if (!inTransaction())
        return;
    // Keeps the error that made the caller give up, not the rollback's.
    const int code = m_lastErrorCode;
    const QString message = m_lastErrorMessage;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_lastErrorCode = code;
    m_lastErrorMessage = message;
}

bool SqliteDatabase::readSchema()
{
    // A held or damaged store fails here, with its own reason, rather than
    // reading as a store without the table.
    return forEachRow(QStringLiteral("select count(*) from main.sqlite_master"), {}, [](const QVariantList &) { return true; });
}

bool SqliteDatabase::requireTables(const QStringList &tables)
{
    if (!readSchema())
        return false;
    for (const QString &table : tables) {
        if (!SqliteGuard::isTable(m_db, table)) {
            refuse(Reason::NotATable,
                QStringLiteral("%1 is not a table (a view, a virtual table, a table with computed columns or missing)").arg(table));
            return false;
        }
    }
    return true;
}

QStringList SqliteDatabase::columns(const QString &table)
{
    QStringList names;
    // Only an ordinary table has the columns a browser's table would have.
    if (!readSchema() || !SqliteGuard::isTable(m_db, table))
        return names;
    forEachRow(QStringLiteral("select name from pragma_table_info(?)"), {table}, [&names](const QVariantList &row) {
        names.append(row.value(0).toString().toLower());
        return true;
    });
    return names;
}

void SqliteDatabase::fail(const QString &what)
{
    m_lastErrorCode = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
    if (m_lastErrorCode == SQLITE_OK)
        m_lastErrorCode = SQLITE_ERROR;
    m_lastErrorMessage = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : what;
    const int primary = m_lastErrorCode & 0xff;
    // A side file SQLite opens only now may be the one it is not let read.
    const int error = m_db ? sqlite3_system_errno(m_db) : 0;
    const bool denied
        = (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM) && (error == EACCES || error == EPERM);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        m_reason = Reason::Busy;
    else if (primary == SQLITE_TOOBIG || primary == SQLITE_NOMEM)
        m_reason = Reason::TooLarge;
    else if (primary == SQLITE_FULL)
        m_reason = Reason::Full;
    else if ((primary == SQLITE_READONLY && onReadOnlyDisk(m_path))
        || ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && error == EROFS))
        m_reason = Reason::ReadOnly;
    else if (primary == SQLITE_READONLY)
        m_reason = Reason::Permission;
    else
        m_reason = denied ? Reason::Permission : Reason::Damaged;
    ConsoleLog::log(QStringLiteral("SQLite %1 %2: Err %3: %4").arg(what, m_path).arg(m_lastErrorCode).arg(m_lastErrorMessage));
}

void SqliteDatabase::failEnded(const SqliteGuard &guard, const QString &sql)
{
    const Reason reason = guard.end() == SqliteGuard::End::Stopped ? Reason::Stopped
        : guard.end() == SqliteGuard::End::TooLarge                ? Reason::TooLarge
                                                                   : Reason::OverBudget;
    refuse(reason, QStringLiteral("\"%1\" %2").arg(sql, guard.why()));
}

void SqliteDatabase::refuse(Reason reason, const QString &why)
{
    m_lastErrorCode = reason == Reason::Stopped ? SQLITE_INTERRUPT : SQLITE_ERROR;
    m_lastErrorMessage = why;
    m_reason = reason;
    ConsoleLog::log(QStringLiteral("SQLite %1: store refused: %2").arg(m_path, why));
}

void SqliteDatabase::clearError()
{
    m_lastErrorCode = 0;
    m_lastErrorMessage.clear();
    m_reason = Reason::None;
}

SqliteDatabase::Session::Session(SqliteDatabase &db, Mode mode)
    : m_db(db)
{
    if (!db.isOpen() || (mode == ReadWrite && db.m_mode == ReadOnly))
        m_opened = db.open(mode);
}

SqliteDatabase::Session::~Session()
{
    if (m_opened)
        m_db.close();
}
