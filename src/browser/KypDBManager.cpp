/*
 * Gives the browser stores their common ground: finding the database file, running statements
 * within a session, and remembering why a read or write failed. A listing is framed by a Listing
 * object, which resets the failure at its start and settles the memory share at its end, while the
 * reads between them report through noteReadFailure. Deletions are framed by a WriteBatch, which
 * keeps nothing unless commit succeeds. An empty result alone does not tell an empty store from an
 * unreadable one; the noted failure does.
 */
#include "browser/KypDBManager.h"

#include "platform/ConsoleLog.h"
#include "platform/JunkFolderWalk.h"
#include "platform/ReadBudget.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/QueueAddition.h"

// Replaces the first character with the home folder: "~/Library/X" becomes "/Users/me/Library/X"
// for the home "/Users/me". The "~" must therefore stand at the very start.
QString KypDBManager::formatterPath(const QString &path)
{
    if (!path.contains(QLatin1String("~/")))
        return QString();
    return FileManagerAddation::homePath() + path.mid(1);
}

QString KypDBManager::pathOfDatabase(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return QString();
    QList<QString> stack;
    QueueAddition::queuePush(stack, folder);
    while (const auto current = QueueAddition::queuePop(stack)) {
        const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(*current);
        for (const JunkFolderWalk::Entry &entry : entries) {
            // All names of a folder are compared before its subfolders are considered, so a match
            // here wins over one further down.
            if (entry.name == name)
                return QStringLiteral("%1/%2").arg(*current, entry.name);
        }
        for (const JunkFolderWalk::Entry &entry : entries) {
            const QString path = *current + QLatin1Char('/') + entry.name;
            // Links are not followed, since one pointing back to a parent folder would keep the
            // search going round.
            if (entry.isDir && !entry.isLink && !entry.name.startsWith(QLatin1Char('.')) && !CommonFunction::isPackage(path))
                QueueAddition::queuePush(stack, path);
        }
    }
    return QString();
}

QList<QVariantMap> KypDBManager::getDataBySQL(const QString &sql, const QVariantList &arguments)
{
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadOnly);
    if (!session.isOpen()) {
        noteReadFailure();
        return {};
    }
    m_db.setShouldCacheStatements(true);
    const auto rows = m_db.executeQuery(sql, arguments);
    if (!rows)
        noteReadFailure();
    return rows.value_or(QList<QVariantMap>());
}

bool KypDBManager::forEachRowBySQL(
    const QString &sql, const QVariantList &arguments, const std::function<bool(const QVariantList &values)> &row, qint64 heldPerRow,
    SqliteDatabase::Values values)
{
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadOnly);
    if (!session.isOpen()) {
        noteReadFailure();
        return false;
    }
    m_db.setShouldCacheStatements(true);
    // Rows may already have been handed over when this fails, so after a false the caller must
    // drop what it gathered.
    if (m_db.forEachRow(sql, arguments, row, heldPerRow, values))
        return true;
    noteReadFailure();
    return false;
}

QStringList KypDBManager::columnsOf(const QString &table)
{
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadOnly);
    if (!session.isOpen()) {
        noteReadFailure();
        return {};
    }
    const QStringList columns = m_db.columns(table);
    // A table can come back without columns and without an error; only the error counts as a
    // failed read.
    if (m_db.hadError())
        noteReadFailure();
    return columns;
}

KypDBManager::Listing::Listing(KypDBManager &store, const std::atomic<bool> *stop)
    : m_store(store)
    , m_shareBefore(store.m_db.readShare())
{
    m_store.m_readFailed = false;
    m_store.m_readFailure = int(SqliteDatabase::Reason::None);
    m_store.m_db.setStop(stop);
}

KypDBManager::Listing::~Listing()
{
    // The flag belongs to the caller and may be gone after the listing, so the database must not
    // keep pointing at it.
    m_store.m_db.setStop(nullptr);
    // After a failure the rows are dropped, so their share of the budget returns to what it was
    // before. After a success the rows are still held, and so is their share.
    if (m_store.m_readFailed) {
        m_store.m_db.giveBackReadShare(m_shareBefore);
        ReadBudget::giveMemoryBack();
    }
}

void KypDBManager::noteReadFailure()
{
    noteReadFailure(m_db.reason());
}

void KypDBManager::noteReadFailure(SqliteDatabase::Reason reason)
{
    // A Stop is no failure of the store.
    if (reason == SqliteDatabase::Reason::Stopped || !JunkFolderWalk::entryAt(m_db.databasePath(), nullptr))
        return;
    // A failure for which the database names no reason is recorded as damage, so a failed read
    // never carries the reason None.
    m_readFailure = int(reason == SqliteDatabase::Reason::None ? SqliteDatabase::Reason::Damaged : reason);
    m_readFailed = true;
}

bool KypDBManager::requireTables(const QStringList &tables)
{
    if (m_db.isOpen() && m_db.requireTables(tables))
        return true;
    noteReadFailure();
    return false;
}

// Counts first, so a table too large for the budget is refused before its rows are read. An empty
// table gives 0 and a refusal or failed count -1, so callers must test for a negative number.
qint64 KypDBManager::rowsThatFit(const QString &table, qint64 heldPerRow)
{
    qint64 rows = 0;
    const bool counted = m_db.forEachRow(QStringLiteral("select count(*) from %1").arg(table), {}, [&rows](const QVariantList &row) {
        rows = row.value(0).toLongLong();
        return true;
    });
    if (counted && m_db.fitsReadBudget(rows, heldPerRow))
        return rows;
    noteReadFailure();
    return -1;
}

bool KypDBManager::deleteDataBySQL(const QString &sql, const QVariantList &arguments)
{
    SqliteDatabase::Session session(m_db, SqliteDatabase::ReadWrite);
    if (!session.isOpen())
        return false;
    m_db.setShouldCacheStatements(true);
    if (!m_db.executeUpdate(sql, arguments)) {
        ConsoleLog::log(QStringLiteral("Err %1: %2").arg(m_db.lastErrorCode()).arg(m_db.lastErrorMessage()));
        return false;
    }
    return true;
}

KypDBManager::WriteBatch::WriteBatch(KypDBManager &store, const std::atomic<bool> *stop)
    : m_store(store)
    , m_stop(stop)
{
    m_store.m_writeFailure = int(SqliteDatabase::Reason::None);
    m_store.m_db.setStop(stop);
}

KypDBManager::WriteBatch::~WriteBatch()
{
    // Undoes whatever was not committed, so leaving the scope early keeps no half-done removal.
    m_store.m_db.rollback();
    m_store.m_db.setStop(nullptr);
}

bool KypDBManager::WriteBatch::commit()
{
    // Without a session there is nothing to commit, and after a failure the changes are already
    // rolled back; the answer is then just whether the batch is still usable.
    if (!m_session || !m_usable)
        return m_usable;
    // The last moment a Stop can take effect, as a finished commit is not undone.
    if (stopped())
        return false;
    if (!m_store.m_db.commit()) {
        fail();
        return false;
    }
    return true;
}

void KypDBManager::WriteBatch::fail()
{
    m_usable = false;
    // Read before the rollback, which is a database call itself and could replace the reason.
    const SqliteDatabase::Reason reason = m_store.m_db.reason();
    m_store.m_writeFailure = int(reason == SqliteDatabase::Reason::None ? SqliteDatabase::Reason::Damaged : reason);
    m_store.m_db.rollback();
}

// Without a flag the batch cannot be stopped. Once a Stop is seen the batch stays unusable, so a
// later commit answers false even if the flag has been cleared by then.
bool KypDBManager::WriteBatch::stopped()
{
    if (!m_stop || !m_stop->load())
        return false;
    m_usable = false;
    m_store.m_writeFailure = int(SqliteDatabase::Reason::Stopped);
    m_store.m_db.rollback();
    return true;
}
