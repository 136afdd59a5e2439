/*
 * Collects the visits of three browsers into one list of day items, and later takes the checked
 * ones out of their stores and out of that list. Safari's visits are built here from the entries
 * of its file, while Chrome's and Firefox's come as rows from their stores and pass through
 * addRows; both ways end in addVisit, which finds the day through the index made by dayIndex. A
 * visit's country name holds its browser, and removeHistory picks the store by it. Stop flags stay
 * set until clearStop, which therefore has to run before the next scan.
 */
#include "browser/HistoryManager.h"

#include <QDateTime>
#include <QSet>

#include "browser/FaviconBatch.h"
#include "browser/FaviconLoader.h"
#include "browser/LocalDayCache.h"
#include "browser/SafariPlistList.h"
#include "platform/ConsoleLog.h"
#include "platform/FileRemover.h"
#include "platform/OutsideTime.h"
#include "platform/SharedInstance.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"

namespace {
const QString kHistoryKey = QStringLiteral("WebHistoryDates");
} // namespace

HistoryManager &HistoryManager::shareHistory()
{
    static SharedInstance<HistoryManager> shared([] { return new HistoryManager; });
    return *shared.get();
}

HistoryManager::HistoryManager()
{
    m_chromeHistoryDB.connectDatabase(QStringLiteral("chrome"));
    m_firefoxCookieDB.connectDatabase(QStringLiteral("firefox"));
}

// Each reader tests its own flag between visits, and the two database readers also hand theirs to
// the store, so a long select can end early.
void HistoryManager::stopScan()
{
    for (auto &flag : m_stop)
        flag = true;
}

void HistoryManager::clearStop()
{
    for (auto &flag : m_stop)
        flag = false;
}

QString HistoryManager::safariHistoryPath()
{
    return QStringLiteral("%1/Library/Safari/History.plist").arg(FileManagerAddation::homePath());
}

QString HistoryManager::safariDay(const QVariant &lastVisitedDate, LocalDayCache *days)
{
    // Milliseconds from 1970 to 2001-01-01 UTC, where Safari counts from.
    constexpr qint64 kReference = 978307200000LL;
    // Stored as text; a number works alike.
    return LocalDayCache::textOf(OutsideTime::fromSeconds(lastVisitedDate.toDouble(), kReference), days);
}

// Lets a reader continue a list that another browser has already filled. The index shares the
// list's day items, so a visit added through it shows up in the list. When two items carry the
// same day, the first one gets the visits.
QHash<QString, ScaneOuputObjectPtr> HistoryManager::dayIndex(const ScaneOuputObjectList &days)
{
    QHash<QString, ScaneOuputObjectPtr> index;
    for (const ScaneOuputObjectPtr &day : days) {
        if (!index.contains(day->dateStr()))
            index.insert(day->dateStr(), day);
    }
    return index;
}

void HistoryManager::addVisit(
    ScaneOuputObjectList &days, QHash<QString, ScaneOuputObjectPtr> &index, const QString &day, const ScaneOuputObjectPtr &visit)
{
    // For a new day this puts an empty pointer into the index, and the reference lets the new item
    // fill that same slot. The next visit of the day then finds it.
    ScaneOuputObjectPtr &item = index[day];
    if (!item) {
        item = ScaneOuputObject::create();
        item->setName(day);
        item->setDateStr(day);
        item->setSubObjects({});
        // Days are appended as they are first met; no order by date is made here.
        days.append(item);
    }
    item->addSubObject(visit);
}

void HistoryManager::getSafariHistory(ScaneOuputObjectList &days)
{
    // The list's reading ends at this Stop too.
    const FileRemover::StopScope stopScope(&m_stop[Safari]);
    const QVariantList entries = SafariPlistList::entries(safariHistoryPath(), kHistoryKey);
    QHash<QString, ScaneOuputObjectPtr> index = dayIndex(days);
    FaviconBatch icons(Safari, FaviconBatch::ByHost);
    LocalDayCache dayTexts;
    for (const QVariant &value : entries) {
        // Visits already filed stay in the list when a Stop ends the reading.
        if (m_stop[Safari])
            return;
        const QVariantMap entry = value.toMap();
        const QString url = entry.value(QString()).toString();
        const QString title = entry.value(QStringLiteral("title")).toString();
        auto visit = ScaneOuputObject::create();
        visit->setPath(url);
        // The shown name falls back from the title to the address, and then to a fixed text, so it
        // is never empty.
        visit->setName(!title.isEmpty() ? title : !url.isEmpty() ? url : QStringLiteral(" no title"));
        visit->setCountryName(QStringLiteral("Safari"));
        // The entry is kept exactly as read, because removeHistory hands it to
        // SafariPlistList::removeEntries to find it again in the file.
        visit->setHistoryItem(entry);
        addVisit(days, index, safariDay(entry.value(QStringLiteral("lastVisitedDate")), &dayTexts), visit);
        icons.add(visit, url);
    }
}

void HistoryManager::getChromeHistory(ScaneOuputObjectList &days)
{
    // Declared ahead of the read because the callback adds to it by reference for each visit,
    // along with the address bytes.
    FaviconBatch icons(Chrome);
    addRows(days,
        m_chromeHistoryDB.getData(QStringLiteral("chrome"), &m_stop[Chrome],
            [&icons](const ScaneOuputObjectPtr &visit, QByteArrayView url) { icons.addAddress(visit, url); }),
        Chrome);
}

void HistoryManager::getFirfoxHistory(ScaneOuputObjectList &days)
{
    // Looked up at every scan: a profile made after Moravel started is found, and a clean works on the store listed.
    m_firefoxCookieDB.connectDatabase(QStringLiteral("firefox"));
    FaviconBatch icons(Firefox);
    const ScaneOuputObjectList rows = m_firefoxCookieDB.getData(QStringLiteral("firefox"), &m_stop[Firefox],
        [&icons](const ScaneOuputObjectPtr &visit, QByteArrayView url) { icons.addAddress(visit, url); });
    // Only the number: titles and addresses of visits never go to the log.
    ConsoleLog::log(QStringLiteral("Firefox history: %1 visited places").arg(rows.size()));
    addRows(days, rows, Firefox);
}

void HistoryManager::addRows(ScaneOuputObjectList &days, const ScaneOuputObjectList &rows, Browser browser)
{
    QHash<QString, ScaneOuputObjectPtr> index = dayIndex(days);
    // Only Chrome and Firefox may be passed: any other value would be labelled Firefox, and a
    // removal would look for the visit in that store.
    const QString browserName = browser == Chrome ? QStringLiteral("Chrome") : QStringLiteral("Firefox");
    // The rows are fresh from the reader and become the visits themselves: a
    // second object per visit doubled the allocations of a heavy history.
    // They keep their page, last date and place; the day moves to the day item.
    for (const ScaneOuputObjectPtr &visit : rows) {
        if (m_stop[browser])
            return;
        visit->setCountryName(browserName);
        // The day has to be taken before the next line empties it, or all rows would land in one
        // day without a date.
        const QString day = visit->dateStr();
        visit->setDateStr(QString());
        addVisit(days, index, day, visit);
    }
}

// Works in three phases: gather the checked visits, remove them store by store, then prune the
// list. The first two only read the list, and the lock is taken just for the last, so it is not
// held while files and databases are written.
int HistoryManager::removeHistory(ScaneOuputObjectList &days, QRecursiveMutex *listLock, const std::atomic<bool> *stop)
{
    // Both lists are filled in step: a position that removeEntries returns for an entry is also
    // the position of its visit.
    QVariantList safariEntries;
    ScaneOuputObjectList safariVisits;
    for (const ScaneOuputObjectPtr &day : std::as_const(days)) {
        for (const ScaneOuputObjectPtr &visit : day->subObjects()) {
            if (visit->isCheck() && visit->countryName() == QLatin1String("Safari")) {
                safariEntries.append(visit->historyItem());
                safariVisits.append(visit);
            }
        }
    }
    // Safari goes first: its visits leave their days only when the file lost them.
    QSet<const ScaneOuputObject *> removed;
    // Emptied even when no Safari visit is checked, so the failure of an earlier removal is not
    // reported again.
    m_safariWriteFailure.clear();
    if (!safariEntries.isEmpty()) {
        for (const qsizetype at : SafariPlistList::removeEntries(safariHistoryPath(), kHistoryKey, safariEntries, &m_safariWriteFailure))
            removed.insert(safariVisits.at(at).get());
    }
    // One transaction per store: a visit leaves its day only once the store kept the removal.
    KypDBManager::WriteBatch chrome(m_chromeHistoryDB, stop);
    KypDBManager::WriteBatch firefox(m_firefoxCookieDB, stop);
    // Each store's pages all at once: a few statements per table, however many.
    QList<const ScaneOuputObject *> checked[3];
    // The plain pointers stay valid because the days keep their visits until the pruning at the
    // end.
    for (const ScaneOuputObjectPtr &day : std::as_const(days)) {
        for (const ScaneOuputObjectPtr &visit : day->subObjects()) {
            if (visit->isCheck() && visit->countryName() == QLatin1String("Chrome"))
                checked[Chrome].append(visit.get());
            else if (visit->isCheck() && visit->countryName() == QLatin1String("Firefox"))
                checked[Firefox].append(visit.get());
        }
    }
    // Stays without a value for a store that had no checked page or whose delete failed; otherwise
    // it holds one answer per page, in the order of the checked list.
    std::optional<QList<bool>> deleted[3];
    if (!checked[Chrome].isEmpty()) {
        // The number returned to the batch only tells success from failure; which pages really
        // went is kept aside until the commit.
        chrome.run([&] {
            deleted[Chrome] = m_chromeHistoryDB.deleteChromePages(checked[Chrome], stop);
            return deleted[Chrome] ? 1 : -1;
        });
    }
    if (!checked[Firefox].isEmpty()) {
        firefox.run([&] {
            deleted[Firefox] = m_firefoxCookieDB.deleteFirefoxPlaces(checked[Firefox], stop);
            return deleted[Firefox] ? 1 : -1;
        });
    }
    for (const Browser browser : {Chrome, Firefox}) {
        KypDBManager::WriteBatch &batch = browser == Chrome ? chrome : firefox;
        // The answers count only after the commit went through. With true, false, true the first
        // and third page are taken as removed and the second stays. A failure in one store leaves
        // the other's result alone.
        if (batch.commit() && deleted[browser]) {
            for (qsizetype at = 0; at < deleted[browser]->size(); ++at) {
                if (deleted[browser]->at(at))
                    removed.insert(checked[browser].at(at));
            }
        }
    }
    // Compares the objects themselves and not their addresses, so two visits to the same page are
    // told apart.
    const auto wasRemoved = [&removed](const ScaneOuputObjectPtr &visit) { return removed.contains(visit.get()); };
    // Without a mutex the locker does nothing; with one it holds until the method returns.
    QMutexLocker<QRecursiveMutex> locker(listLock);
    for (const ScaneOuputObjectPtr &day : std::as_const(days)) {
        // What stays stays checked, marked as not removed.
        for (const ScaneOuputObjectPtr &visit : day->subObjects()) {
            // Has to run before the visits are taken out, while the removed ones can still be told
            // from those that stayed.
            if (visit->isCheck() && !wasRemoved(visit))
                visit->setCanotRemove(true);
        }
        if (ScaneOuputObjectList *visits = day->mutableSubObjects())
            visits->removeIf(wasRemoved);
    }
    // Days that had no visit before the removal go as well.
    days.removeIf([](const ScaneOuputObjectPtr &day) { return day->subObjects().isEmpty(); });
    return int(removed.size());
}

// Covers the two database stores only; Safari's file is never named here.
QSet<QString> HistoryManager::unreadableBrowsers() const
{
    QSet<QString> names;
    if (m_chromeHistoryDB.readFailed())
        names.insert(QStringLiteral("Chrome"));
    if (m_firefoxCookieDB.readFailed())
        names.insert(QStringLiteral("Firefox"));
    return names;
}
