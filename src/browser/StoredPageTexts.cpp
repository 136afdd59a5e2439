#include "browser/StoredPageTexts.h"

#include <QMutexLocker>

#include "platform/ConsoleLog.h"

namespace {
// What a page keeps of the texts it read: some screens of rows, however long their texts.
constexpr qsizetype kCachedRows = 4096;
constexpr qint64 kCachedBytes = qint64(8) * 1024 * 1024;
// How long a store that could not be read is left alone.
constexpr qint64 kRetryMs = 2000;
// One row by its id needs a few dozen steps; a store changed into a view or
// a table of huge rows since the scan ends at once.
constexpr qint64 kLookupSteps = 100000;
constexpr qint64 kLookupBytes = qint64(16) * 1024 * 1024;
} // namespace

StoredPageTexts::StoredPageTexts(const QString &storePath, const QString &table)
    : m_table(table)
    , m_select(QStringLiteral("select url, title from %1 where id = ?").arg(table))
    , m_db(storePath)
{
    m_db.setBusyTimeout(0);
    // Prepared once: a page asks one row at a time as it draws.
    m_db.setShouldCacheStatements(true);
    SqliteGuard::Budget budget;
    budget.steps = kLookupSteps;
    budget.rows = 1;
    budget.bytes = kLookupBytes;
    m_db.setBudget(budget);
}

ItemTexts::Texts StoredPageTexts::textsOf(qint64 key) const
{
    QMutexLocker locker(&m_lock);
    if (const auto it = m_cache.constFind(key); it != m_cache.cend())
        return *it;
    if (m_sinceFailure.isValid() && !m_sinceFailure.hasExpired(kRetryMs))
        return {QStringLiteral("no title"), QString()};
    const std::optional<Texts> texts = read(key);
    if (!texts) {
        m_db.close();
        m_sinceFailure.start();
        ConsoleLog::log(QStringLiteral("History: the store's pages could not be read again; they show no title"));
        return {QStringLiteral("no title"), QString()};
    }
    m_sinceFailure.invalidate();
    const qint64 bytes = 2 * (texts->name.size() + texts->path.size());
    if (m_cache.size() >= kCachedRows || m_cachedBytes + bytes > kCachedBytes) {
        m_cache.clear();
        m_cachedBytes = 0;
    }
    m_cache.insert(key, *texts);
    m_cachedBytes += bytes;
    return *texts;
}

std::optional<ItemTexts::Texts> StoredPageTexts::read(qint64 key) const
{
    if (!m_db.isOpen() && (!m_db.open(SqliteDatabase::ReadOnly) || !m_db.requireTables({m_table})))
        return std::nullopt;
    Texts texts{QStringLiteral("no title"), QString()};
    const bool read = m_db.forEachRow(m_select, {key}, [&texts](const QVariantList &row) {
        const QString url = row.at(0).toString();
        const QString title = row.at(1).toString();
        texts.path = url;
        texts.name = !title.isEmpty() ? title : !url.isEmpty() ? url : QStringLiteral("no title");
        return false;
    });
    if (!read)
        return std::nullopt;
    return texts;
}
