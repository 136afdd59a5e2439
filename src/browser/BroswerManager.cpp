/*
 * Holds what browsers keep about the user (cookies, history, top sites, cache and session files)
 * as 17 numbered modules in six groups, and scans, counts, ticks and cleans them. askScan() clears
 * the stops, then scan() fills the modules from tasks running side by side; createCleanData()
 * builds a progress row for each group with ticked items, then clean() removes those items and
 * finishes the rows. Each module's list has a tally beside it, so counts and tick states come
 * without walking the items. m_busyLock keeps scans and cleans from overlapping, while m_lock
 * guards lists, tallies and failure notes and is taken again by nested calls, so it must be
 * recursive.
 */
#include "browser/BroswerManager.h"

#include <QSemaphore>

#include "browser/CookieManager.h"
#include "browser/FaviconLoader.h"
#include "browser/HistoryManager.h"
#include "browser/TopsiteManager.h"
#include "platform/BrowserProcesses.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "platform/ReadBudget.h"
#include "platform/ScannedIdentity.h"
#include "platform/SharedInstance.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/SettingModel.h"

namespace {

// One kind of data of one browser. The key is the text callers name the module by, and the group
// ties together the modules that share one progress row.
struct Module
{
    const char *key;
    const char *icon;
    const char *group;
};

// The position in this table is the module's number, and the code below uses those numbers
// directly, so rows must not be moved. A cookie module's risky counterpart stands 14 places
// further on (1 and 15 are both Chrome), and modules 8 to 13 are the ones with a file lister.
// Within a group the order is Safari, Chrome, Firefox, which createData() relies on to name its
// rows.
const Module kModules[BroswerManager::kModuleCount] = {
    {"Safari Cookie", "cookie-icon", "Cookie"},
    {"Chrom Cookie", "cookie-icon", "Cookie"},
    {"Firefox Cookie", "cookie-icon", "Cookie"},
    {"Safari History", "history-icon", "History"},
    {"Chrom History", "history-icon", "History"},
    {"Firefox History", "history-icon", "History"},
    {"Safari Topsite", "topsite-icon", "Topsite"},
    {"Chrom Topsite", "topsite-icon", "Topsite"},
    {"Safari Cache", "cache-icon", "Cache"},
    {"Chrom Cache", "cache-icon", "Cache"},
    {"Firefox Cache", "cache-icon", "Cache"},
    {"Safari Session", "session-icon", "Session"},
    {"Chrom Session", "session-icon", "Session"},
    {"Firefox Session", "session-icon", "Session"},
    {"Malicious Safari Cookie", "Risky-icon", "Malicious Cookie"},
    {"Malicious Chrom Cookie", "Risky-icon", "Malicious Cookie"},
    {"Malicious Firefox Cookie", "Risky-icon", "Malicious Cookie"},
};

// The match is exact and case-sensitive. An unknown key gives -1, which is never stored in m_data,
// so lookups with it come back empty rather than failing.
int moduleOf(const QString &key)
{
    for (int module = 0; module < BroswerManager::kModuleCount; ++module) {
        if (key == QLatin1String(kModules[module].key))
            return module;
    }
    return -1;
}

// The lister of a cache or session module (8-13), in the listers' order.
int listerOf(int module)
{
    // Indexed by module - 8, because m_listers alternates cache and session for each browser while
    // the modules list all caches first. Module 9 (Chrome cache) gives lister 2 and module 12
    // (Chrome session) gives lister 3. Any module outside 8 to 13 would read past the array.
    static const int kListers[] = {0, 2, 4, 1, 3, 5};
    return kListers[module - 8];
}

// A QSet has no fixed order, so the names are put in a steady one for display. A name other than
// these three is dropped.
QStringList inBrowserOrder(const QSet<QString> &browsers)
{
    QStringList names;
    for (const char *name : {"Safari", "Chrome", "Firefox"}) {
        if (browsers.contains(QLatin1String(name)))
            names.append(QString::fromLatin1(name));
    }
    return names;
}

// As ItemSort::sort with ScaneOuputObject::compareWithName, each name read
// once: tens of thousands of cookies made a name copy per comparison.
void sortByName(ScaneOuputObjectList &list)
{
    QList<std::pair<QString, ScaneOuputObjectPtr>> keyed;
    keyed.reserve(list.size());
    // Each pointer is moved out of its slot and put back in sorted order by the last loop, so the
    // list keeps its size and no reference count is touched on the way.
    for (ScaneOuputObjectPtr &item : list)
        keyed.append({item->name(), std::move(item)});
    ItemSort::sort(keyed, [](const auto &a, const auto &b) { return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0; });
    for (qsizetype at = 0; at < keyed.size(); ++at)
        list[at] = std::move(keyed[at].second);
}

// A browser's database with the names it is reported under. The browser's name is compared with
// those of the running browsers, so it has to be spelled the same way. The database belongs to its
// manager and is only borrowed here.
struct StoreOf
{
    QString browser;
    QString store;
    const KypDBManager *db;
};

// The stores of the list the last listing could not read, with why; held
// only counts as the browser's when the browser runs.
QList<BroswerManager::UnreadableStore> unreadableOf(const QList<StoreOf> &stores)
{
    // Asked once before the loop, so that all stores are judged against the same set of running
    // browsers.
    const QSet<QString> running = BrowserProcesses::runningBrowsers();
    QList<BroswerManager::UnreadableStore> found;
    for (const StoreOf &store : stores) {
        if (!store.db->readFailed())
            continue;
        const SqliteDatabase::Reason reason = store.db->readFailure();
        found.append({store.browser, store.store, reason, reason == SqliteDatabase::Reason::Busy && running.contains(store.browser)});
    }
    return found;
}

// The stores whose rows a scan reads, as one list.
QList<SqliteDatabase *> rowStores()
{
    // Safari has no entry, as its data is not read through these databases. A database added to
    // the scan belongs here too, or its rows would not count against the shared read budget.
    CookieManager &cookies = CookieManager::shareCookie();
    HistoryManager &history = HistoryManager::shareHistory();
    return {&cookies.chromeCookieDB().db(), &cookies.firefoxCookieDB().db(), &history.chromeHistoryDB().db(),
        &history.firefoxCookieDB().db(), &TopsiteManager::shareTopsite().chromeTopsitDB().db()};
}

// Runs the tasks side by side on the global queue and waits for all of them.
void runGroup(const QList<std::function<void()>> &tasks)
{
    // The tasks hold the semaphore, and often the caller's own variables, by reference. That works
    // because this function returns only after each task has released once; an empty list acquires
    // 0 and returns at once.
    QSemaphore done;
    for (const std::function<void()> &task : tasks) {
        Dispatch::async([task, &done] {
            task();
            done.release();
        });
    }
    done.acquire(int(tasks.size()));
}

} // namespace

BroswerManager &BroswerManager::shareBroswerManager()
{
    // The three store managers are asked for before this one is built, since its scan, stop and
    // clean all go through them.
    static SharedInstance<BroswerManager> shared([] {
        CookieManager::shareCookie();
        HistoryManager::shareHistory();
        TopsiteManager::shareTopsite();
        return new BroswerManager;
    });
    return *shared.get();
}

BroswerManager::BroswerManager()
{
    const QString session = QStringLiteral("session");
    // Even places hold the cache listers and odd places the session listers, for Safari, Chrome
    // and Firefox in turn. listerOf() maps module numbers to these places, so the two must be
    // changed together.
    m_listers[0] = std::make_unique<BrowserFileScan>(&BrowserFileScan::safariCachePath, QString(), true);
    m_listers[1] = std::make_unique<BrowserFileScan>(&BrowserFileScan::safariSessionPath, session, false);
    m_listers[2] = std::make_unique<BrowserFileScan>(&BrowserFileScan::getChromPath, QString(), true);
    m_listers[3] = std::make_unique<BrowserFileScan>(&BrowserFileScan::getChromSessionPath, session, false);
    m_listers[4] = std::make_unique<BrowserFileScan>(&BrowserFileScan::getFirefoxPath, QString(), true);
    m_listers[5] = std::make_unique<BrowserFileScan>(&BrowserFileScan::getFirefoxSessionPath, session, false);
}

// Runs a whole scan on the calling thread, which waits for the side-by-side tasks. False means it
// was refused because a scan or a clean was under way, and the old results are then untouched.
// True means the scan came to its end, not that each store could be read; unreadableStores() tells
// which could not.
bool BroswerManager::scan()
{
    {
        QMutexLocker locker(&m_busyLock);
        if (m_isScanning || m_isCleaning) {
            ConsoleLog::log(QStringLiteral("Privacy scan refused: a scan or a clean is running"));
            return false;
        }
        // The stops are left as askScan() set them: a stop since then holds.
        m_isScanning = true;
    }
    {
        // The tallies are not reset with the lists. Readers look at a tally only for a module
        // m_data holds, so an old one stays out of sight until addModuleData() replaces it.
        QMutexLocker locker(&m_lock);
        m_data.clear();
        m_unreadable.clear();
        m_unreadableStores.clear();
        m_cookieRefused.clear();
        m_uncleanedStores.clear();
    }
    ReadBudget::giveMemoryBack();
    // What the rows of every store hold together; the last scan's results
    // are dropped, so it starts whole.
    ReadBudget budget(ReadBudget::kScanBytes);
    const QList<SqliteDatabase *> stores = rowStores();
    for (SqliteDatabase *store : stores)
        store->setReadBudget(&budget);
    // These loads finish before the group starts, so the side-by-side tasks do not depend on one
    // another for them.
    CookieManager &cookies = CookieManager::shareCookie();
    cookies.loadBadCookie();
    FaviconLoader::loader().loadData();
    SettingModel::shareSettingModel().loadKeepCookie();

    HistoryManager &history = HistoryManager::shareHistory();
    TopsiteManager &topsites = TopsiteManager::shareTopsite();
    const auto byName = [](ScaneOuputObjectList &list) { sortByName(list); };
    const auto byDate = [](ScaneOuputObjectList &list) { ItemSort::sort(list, &ScaneOuputObject::compareWithDate); };
    const auto bySize = [](ScaneOuputObjectList &list) { ItemSort::sort(list, &ScaneOuputObject::compare); };
    // Makes a task that fills one list, sorts it and stores it as its module. The parameters are
    // copied into the task because they are gone by the time it runs; the managers can be held by
    // reference, as scan() waits for the group.
    const auto single = [this](int module, auto fill, auto sort) {
        return [this, module, fill, sort] {
            ScaneOuputObjectList list;
            fill(list);
            sort(list);
            addModuleData(list, module);
        };
    };
    // One reading of a browser's cookies yields two modules, the normal cookies and the risky ones
    // 14 numbers higher: Firefox fills 2 and 16. Both are stored even when empty, so hasModule()
    // is true for both afterwards.
    const auto cookieTask = [this, byName](int module, auto fill) {
        return [this, module, fill, byName] {
            ScaneOuputObjectList normal;
            ScaneOuputObjectList risky;
            fill(normal, risky);
            byName(normal);
            byName(risky);
            addModuleData(normal, module);
            addModuleData(risky, module + 14);
        };
    };
    const auto lister = [this, bySize, single](int module) {
        BrowserFileScan *scanner = m_listers[listerOf(module)].get();
        return single(
            module, [scanner](ScaneOuputObjectList &list) { scanner->scan(list); }, bySize);
    };
    // Each task writes modules of its own, and they meet only in addModuleData(), which locks. The
    // order in which they finish, and so the order of the notifications, is not fixed.
    runGroup({
        single(
            6, [&topsites](ScaneOuputObjectList &list) { topsites.getSafariTopsit(list); }, byName),
        single(
            7, [&topsites](ScaneOuputObjectList &list) { topsites.getChromeTopsit(list); }, byName),
        cookieTask(0, [&cookies](ScaneOuputObjectList &n, ScaneOuputObjectList &r) { cookies.getSafariCookie(n, r); }),
        cookieTask(1, [&cookies](ScaneOuputObjectList &n, ScaneOuputObjectList &r) { cookies.getChromeCookie(n, r); }),
        cookieTask(2, [&cookies](ScaneOuputObjectList &n, ScaneOuputObjectList &r) { cookies.getFireFoxCookie(n, r); }),
        single(
            3, [&history](ScaneOuputObjectList &list) { history.getSafariHistory(list); }, byDate),
        single(
            4, [&history](ScaneOuputObjectList &list) { history.getChromeHistory(list); }, byDate),
        single(
            5, [&history](ScaneOuputObjectList &list) { history.getFirfoxHistory(list); }, byDate),
        lister(8),
        lister(11),
        lister(9),
        lister(12),
        lister(10),
        lister(13),
    });
    // The stores live on after the scan while the budget is a local of it, so the pointer must be
    // taken back before this function returns.
    for (SqliteDatabase *store : stores)
        store->setReadBudget(nullptr);
    // This set names whole browsers and comes from the managers' own accounts, while the list
    // below names the single databases with the reason for each.
    const QSet<QString> unreadable = cookies.unreadableBrowsers() + history.unreadableBrowsers()
        + (topsites.chromeUnreadable() ? QSet<QString>{QStringLiteral("Chrome")} : QSet<QString>());
    const QList<UnreadableStore> unread = unreadableOf({
        {QStringLiteral("Chrome"), QStringLiteral("cookies"), &cookies.chromeCookieDB()},
        {QStringLiteral("Chrome"), QStringLiteral("history"), &history.chromeHistoryDB()},
        {QStringLiteral("Chrome"), QStringLiteral("top sites"), &topsites.chromeTopsitDB()},
        {QStringLiteral("Firefox"), QStringLiteral("cookies"), &cookies.firefoxCookieDB()},
        {QStringLiteral("Firefox"), QStringLiteral("history"), &history.firefoxCookieDB()},
    });
    {
        QMutexLocker locker(&m_lock);
        m_unreadable = inBrowserOrder(unreadable);
        m_unreadableStores = unread;
    }
    m_isScanning = false;
    return true;
}

// Has to be called when a scan is asked for, before scan() itself. scan() leaves the stops alone,
// so without this call a stop from the run before would still be set for the new one.
void BroswerManager::askScan()
{
    QMutexLocker locker(&m_busyLock);
    // Cleared here only, never by the stores, so that a stop made before a
    // store's listing began still reaches it.
    m_scanStop = false;
    CookieManager::shareCookie().clearStop();
    HistoryManager::shareHistory().clearStop();
    TopsiteManager::shareTopsite().clearStop();
    FaviconLoader::loader().clearStop();
    for (const auto &lister : m_listers)
        lister->clearStop();
}

void BroswerManager::stopScan()
{
    // The same lock as in askScan(), so a stop and a clearing never mix halfway across the
    // managers. scan() holds it only while setting its flag, so a stop need not wait for the scan
    // to end.
    QMutexLocker locker(&m_busyLock);
    m_scanStop = true;
    CookieManager::shareCookie().stopScan();
    HistoryManager::shareHistory().stopScan();
    TopsiteManager::shareTopsite().stopScan();
    FaviconLoader::loader().stopLoad();
    for (const auto &lister : m_listers)
        lister->stopScan();
}

// Stores a module's list with its tally and tells the page. Scan tasks call it from several
// threads at once, and storeModule() uses it too. An existing list of the module is replaced.
void BroswerManager::addModuleData(const ScaneOuputObjectList &list, int module)
{
    // Counted here, on the scan's worker: no tick or count walks the list later.
    PrivacyCheckTally tally(list);
    {
        // List and tally change under one lock, so no count is ever taken from a tally that
        // belongs to another list.
        QMutexLocker locker(&m_lock);
        m_data.insert(module, list);
        m_tallies[module] = std::move(tally);
    }
    // The size counts the top entries only. A list of 3 entries holding 40 items below them
    // reports 3, whereas the data counts work on the leaves.
    const QVariantMap info{{QStringLiteral("module"), module}, {QStringLiteral("size"), int(list.size())}};
    NotificationCenter::defaultCenter().postOnMain(QStringLiteral("browser_scan_size_not"), info);
}

// Removes the ticked items of all modules and returns once the four tasks are done. Call
// createCleanData() first: it clears the last stop and builds the rows finished here. False means
// refused, with nothing changed.
bool BroswerManager::clean()
{
    {
        QMutexLocker locker(&m_busyLock);
        if (m_isScanning || m_isCleaning) {
            ConsoleLog::log(QStringLiteral("Privacy clean refused: a scan or a clean is running"));
            return false;
        }
        m_isCleaning = true;
    }
    {
        QMutexLocker locker(&m_lock);
        m_cookieRefused.clear();
        m_uncleanedStores.clear();
    }
    m_cleanRemoved = 0;
    {
        QMutexLocker locker(&m_lock);
        m_failedGroups.clear();
    }
    // The file task writes these three through references. They are read only after runGroup() has
    // returned, so they need no lock.
    qint64 bytes = 0;
    QString cacheWhy;
    QString sessionWhy;
    runGroup({
        [this] { cleanCookies(); },
        [this] { cleanHistory(); },
        [this] { cleanTopsites(); },
        [this, &bytes, &cacheWhy, &sessionWhy] { bytes = cleanFiles(&cacheWhy, &sessionWhy); },
    });
    // The cache and session task reports after the others, so its
    // notifications always come last.
    finishGroup(QStringLiteral("Cache"), cacheWhy);
    finishGroup(QStringLiteral("Session"), sessionWhy);
    // Copied under the lock and called later on the main thread, so the callback runs without
    // m_lock held and a replacement set meanwhile does not disturb this run. It is not called when
    // no bytes were freed.
    std::function<void(qint64)> addCleanTotle;
    {
        QMutexLocker locker(&m_lock);
        addCleanTotle = m_addCleanTotle;
    }
    Dispatch::mainAsync([bytes, addCleanTotle] {
        if (bytes > 0 && addCleanTotle)
            addCleanTotle(bytes);
    });
    postCleanFinish({8, 10, 11, 12, 13, 9});
    m_isCleaning = false;
    return true;
}

// Drops from the modules whatever is not in the kept list, comparing the objects themselves rather
// than their names or paths. With A, B and C in a module and A and C kept, only B goes. The kept
// list holds shared pointers, so the addresses compared stay valid.
void BroswerManager::keepOnly(const QList<int> &modules, const ScaneOuputObjectList &kept)
{
    QSet<const ScaneOuputObject *> stays;
    for (const ScaneOuputObjectPtr &item : kept)
        stays.insert(item.get());
    QMutexLocker locker(&m_lock);
    for (int module : modules) {
        const auto found = m_data.find(module);
        if (found != m_data.end())
            found->removeIf([&stays](const ScaneOuputObjectPtr &item) { return !stays.contains(item.get()); });
    }
    // Done under the same lock as the removal, so no reader sees a shortened list with its old
    // counts. It is needed even if no top entry went, as an entry that stayed may have lost items
    // below it.
    recountModules(modules);
}

// Normal and risky cookies of all three browsers go to the manager in one list. What is in that
// list afterwards is taken as what stayed, and keepOnly() cuts the modules down to it.
void BroswerManager::cleanCookies()
{
    const QList<int> modules{0, 1, 2, 14, 15, 16};
    ScaneOuputObjectList items;
    for (int module : modules)
        items += moduleData(QLatin1String(kModules[module].key));
    CookieManager &cookies = CookieManager::shareCookie();
    m_cleanRemoved += cookies.removeCookie(items, &m_cleanStop);
    {
        QMutexLocker locker(&m_lock);
        m_cookieRefused = inBrowserOrder(cookies.refusedBrowsers());
    }
    // A cookie that stayed may have stayed for its browser running, which the page tells apart.
    QString why = failureWhy(cookies.safariWriteFailure(),
        noteUncleaned({{QStringLiteral("Chrome"), &cookies.chromeCookieDB()}, {QStringLiteral("Firefox"), &cookies.firefoxCookieDB()}},
            QStringLiteral("cookies")),
        {});
    // The first call above passes no items on purpose. Otherwise a cookie kept because its browser
    // runs could be reported as changed since the scan, since that is the last cause failureWhy()
    // falls back on.
    if (why.isEmpty() && !cookies.refusedBrowsers().isEmpty())
        why = QStringLiteral("its browser is running");
    if (why.isEmpty())
        why = failureWhy({}, {}, items);
    keepOnly(modules, items);
    // Both groups get the same cause, but finishGroup() shows it only on a group that still has
    // ticked items. It must come after keepOnly(), or the cookies just removed would still count
    // as left.
    finishGroup(QStringLiteral("Cookie"), why);
    finishGroup(QStringLiteral("Malicious Cookie"), why);
    postCleanFinish(modules);
}

void BroswerManager::cleanHistory()
{
    const QList<int> modules{3, 4, 5};
    ScaneOuputObjectList days;
    for (int module : modules)
        days += moduleData(QLatin1String(kModules[module].key));
    HistoryManager &history = HistoryManager::shareHistory();
    // The manager's own lock is handed over because the day items are the very objects that m_data
    // holds and other threads count, not copies of them.
    m_cleanRemoved += history.removeHistory(days, &m_lock, &m_cleanStop);
    const QString stores
        = noteUncleaned({{QStringLiteral("Chrome"), &history.chromeHistoryDB()}, {QStringLiteral("Firefox"), &history.firefoxCookieDB()}},
            QStringLiteral("history"));
    const QString why = failureWhy(history.safariWriteFailure(), stores, days);
    keepOnly(modules, days);
    finishGroup(QStringLiteral("History"), why);
    postCleanFinish(modules);
}

// The same steps as for history: remove, work out the cause, cut the lists down, and only then
// finish the group, whose outcome is read from the new counts.
void BroswerManager::cleanTopsites()
{
    const QList<int> modules{6, 7};
    ScaneOuputObjectList items;
    for (int module : modules)
        items += moduleData(QLatin1String(kModules[module].key));
    TopsiteManager &topsites = TopsiteManager::shareTopsite();
    m_cleanRemoved += topsites.removeTopsit(items, &m_cleanStop);
    const QString why = failureWhy(topsites.safariWriteFailure(),
        noteUncleaned({{QStringLiteral("Chrome"), &topsites.chromeTopsitDB()}}, QStringLiteral("top sites")), items);
    keepOnly(modules, items);
    finishGroup(QStringLiteral("Topsite"), why);
    postCleanFinish(modules);
}

// Removes the ticked cache and session entries one module after another and returns the bytes
// freed. The first cause met for caches and for sessions goes into the two strings; clean()
// finishes those two groups itself.
qint64 BroswerManager::cleanFiles(QString *cacheWhy, QString *sessionWhy)
{
    qint64 total = 0;
    for (int module : {8, 9, 10, 11, 12, 13}) {
        if (m_cleanStop)
            break;
        // Modules 8 to 10 are the caches and 11 to 13 the sessions.
        QString &firstWhy = module <= 10 ? *cacheWhy : *sessionWhy;
        const ScaneOuputObjectList items = moduleData(QLatin1String(kModules[module].key));
        QSet<const ScaneOuputObject *> removed;
        int counted = 0;
        for (const ScaneOuputObjectPtr &item : items) {
            // A stop leaves this loop only, so the entries already removed from the disk are still
            // taken out of the list and counted below.
            if (m_cleanStop)
                break;
            if (!item->isCheck())
                continue;
            // Only the entry the scan listed goes. What stays keeps its
            // check; what was gone already leaves the list without counting.
            QString why;
            if (!FileRemover::instance().removeScanned(item->path(), item->scanned(), &why)) {
                // A failed removal is judged by whether something is still at the path. Say three
                // ticked entries of 500 bytes each: one is removed, one was already gone and one
                // is refused. Then 500 bytes and one removal are counted, two entries leave the
                // list, and the refused one stays with its cause.
                if (ScannedIdentity::of(item->path()).isValid()) {
                    item->setCanotRemove(true);
                    item->setCanotRemoveWhy(why);
                    if (firstWhy.isEmpty())
                        firstWhy = why;
                } else {
                    removed.insert(item.get());
                }
                continue;
            }
            removed.insert(item.get());
            total += item->fileSize();
            ++counted;
        }
        m_cleanRemoved += counted;
        // Taken only now, so the lock is not held during the disk work. The loop above ran on its
        // own copy of the list, so the module is searched again and entries are matched by object.
        QMutexLocker locker(&m_lock);
        const auto found = m_data.find(module);
        if (found != m_data.end())
            found->removeIf([&removed](const ScaneOuputObjectPtr &item) { return removed.contains(item.get()); });
        recountModules({module});
    }
    return total;
}

// Collects the stores whose last write failed, logging each, and returns the cause of the first,
// or an empty string if none failed. Three clean tasks may be in here at once, so the shared list
// is locked for each append.
QString BroswerManager::noteUncleaned(const QList<std::pair<QString, const KypDBManager *>> &stores, const QString &what)
{
    QString why;
    for (const auto &[browser, store] : stores) {
        if (!store->writeFailed())
            continue;
        const UnreadableStore failed{browser, what, store->writeFailure(), false};
        ConsoleLog::log(QStringLiteral("%1 %2 could not be cleaned: %3").arg(browser, what, cleanWhy(failed.reason)));
        if (why.isEmpty())
            why = cleanWhy(failed.reason);
        QMutexLocker locker(&m_lock);
        m_uncleanedStores.append(failed);
    }
    return why;
}

// Picks one cause to show, in a fixed order: Safari's own failure, then a database's, then items
// marked as not removable at any depth. An empty result means none of these was found, and
// finishGroup() then checks for a stop.
QString BroswerManager::failureWhy(const QString &safari, const QString &stores, const ScaneOuputObjectList &items)
{
    if (!safari.isEmpty())
        return safari;
    if (!stores.isEmpty())
        return stores;
    // What stayed in a file or store the clean could change is no longer the
    // one listed (visited again, or another page under its row).
    const std::function<bool(const ScaneOuputObjectList &)> stayed = [&stayed](const ScaneOuputObjectList &list) {
        return std::any_of(list.cbegin(), list.cend(),
            [&stayed](const ScaneOuputObjectPtr &item) { return item->canotRemove() || stayed(item->subObjects()); });
    };
    return stayed(items) ? QStringLiteral("its contents changed since the scan") : QString();
}

QString BroswerManager::cleanWhy(SqliteDatabase::Reason reason)
{
    return whyOf(reason, true);
}

QString BroswerManager::readWhy(SqliteDatabase::Reason reason)
{
    return whyOf(reason, false);
}

// Gives one wording for reading and one for cleaning where they differ. A stop or a full disk is
// worded as such only for a clean; for a read both come out as damage.
QString BroswerManager::whyOf(SqliteDatabase::Reason reason, bool cleaning)
{
    using Reason = SqliteDatabase::Reason;
    // There is no default label, so a compiler that warns about switches can point out a Reason
    // added later. Until it is handled, such a value falls through to the damage text.
    switch (reason) {
    case Reason::Stopped:
        return cleaning ? QStringLiteral("the clean was stopped") : QStringLiteral("it is damaged");
    case Reason::Full:
        return cleaning ? QStringLiteral("it would have grown, or its disk is full") : QStringLiteral("it is damaged");
    case Reason::Busy:
        return QStringLiteral("another program holds it");
    case Reason::Permission:
        return cleaning ? QStringLiteral("you have no permission to change it") : QStringLiteral("you have no permission to read it");
    case Reason::ReadOnly:
        return QStringLiteral("the disk is read-only");
    case Reason::OverBudget:
        return cleaning ? QStringLiteral("cleaning it went on far too long") : QStringLiteral("reading it went on far too long");
    case Reason::TooLarge:
        return QStringLiteral("it holds far more than a browser writes");
    case Reason::NotATable:
        return QStringLiteral("it does not hold the tables the browser keeps");
    case Reason::NotRegular:
        return QStringLiteral("it is not a regular file");
    case Reason::Journal:
        return QStringLiteral("its journal is not a regular file");
    case Reason::WriteAheadLog:
        return QStringLiteral("its write-ahead log is not a regular file");
    case Reason::SharedMemory:
        return QStringLiteral("its shared-memory file is not a regular file");
    case Reason::None:
    case Reason::Damaged:
        break;
    }
    return QStringLiteral("it is damaged");
}

QList<BroswerManager::UnreadableStore> BroswerManager::uncleanedStores() const
{
    QMutexLocker locker(&m_lock);
    return m_uncleanedStores;
}

// Settles a group by what is left: a ticked item still in its modules means the group failed. So
// the lists and tallies must be up to date before the call. A cause passed for a group with
// nothing left is discarded.
void BroswerManager::finishGroup(const QString &group, const QString &why)
{
    CleanDataList rows;
    {
        QMutexLocker locker(&m_lock);
        // The count takes m_lock a second time inside this block, which works only with a
        // recursive lock.
        if (dataCount2(group) > 0)
            m_failedGroups.insert(group);
        rows = m_cleanData;
    }
    const bool failed = failedGroups().contains(group);
    // A checked item that stayed with no cause named stayed for the Stop.
    const QString said = failed && why.isEmpty() && m_cleanStop ? QStringLiteral("the clean was stopped") : why;
    // The rows are changed on the main thread from a copied list, so a newer createCleanData()
    // cannot swap them underneath. The outcome is set before the finish, so a row that reads as
    // finished already carries it.
    Dispatch::mainAsync([rows, group, failed, said] {
        for (const CleanDataPtr &row : rows) {
            if (row->obj().toString() == group) {
                row->setFailed(failed);
                row->setFailedWhy(failed ? said : QString());
                row->setFinish(true);
            }
        }
    });
}

// Tells the page of each module by its key, also for modules that had nothing to remove. Callers
// post it after the group's row has been settled.
void BroswerManager::postCleanFinish(const QList<int> &modules) const
{
    for (int module : modules)
        NotificationCenter::defaultCenter().postOnMain(
            QStringLiteral("broswerCleanModuleFinish"), QString::fromLatin1(kModules[module].key));
}

QStringList BroswerManager::unreadableBrowsers() const
{
    QMutexLocker locker(&m_lock);
    return m_unreadable;
}

QList<BroswerManager::UnreadableStore> BroswerManager::unreadableStores() const
{
    QMutexLocker locker(&m_lock);
    return m_unreadableStores;
}

QStringList BroswerManager::cookieRefusedBrowsers() const
{
    QMutexLocker locker(&m_lock);
    return m_cookieRefused;
}

QSet<QString> BroswerManager::failedGroups() const
{
    QMutexLocker locker(&m_lock);
    return m_failedGroups;
}

void BroswerManager::setAddCleanTotle(std::function<void(qint64)> callback)
{
    QMutexLocker locker(&m_lock);
    m_addCleanTotle = std::move(callback);
}

// Builds the progress rows from the ticks as they stand now, so it belongs after the user's last
// tick and before clean(). A group with nothing ticked gets no row.
void BroswerManager::createCleanData()
{
    // Cleared where the clean is asked for, not on its worker: a Stop
    // pressed before the worker starts holds.
    m_cleanStop = false;
    CleanDataList rows;
    for (const QString &group : groups()) {
        if (dataCount2(group) <= 0)
            continue;
        auto row = CleanData::create();
        row->setPath(LanguageSetting::localizedString(group));
        row->setIcon(switchModule140Image(group));
        row->setNoShowPath(true);
        // The group the row stands for, so that its own task finishes it.
        row->setObj(group);
        // The first row alone carries the module's name and icon, whichever group that is: with no
        // cookies ticked, it may be History.
        if (rows.isEmpty()) {
            row->setModuleName(LanguageSetting::localizedString(QStringLiteral("Privacy")));
            row->setModuleIcon(QStringLiteral("leftbutton-broswer-normal"));
        }
        rows.append(row);
    }
    QMutexLocker locker(&m_lock);
    m_cleanData = rows;
}

CleanDataList BroswerManager::cleanData() const
{
    QMutexLocker locker(&m_lock);
    return m_cleanData;
}

QString BroswerManager::switchModule(int module)
{
    return module >= 0 && module < kModuleCount ? QString::fromLatin1(kModules[module].key) : QString();
}

QString BroswerManager::switchModuleImage(int module)
{
    return module >= 0 && module < kModuleCount ? QString::fromLatin1(kModules[module].icon) : QString();
}

// All modules of a group share one icon, so the first match is enough. An unknown group gets the
// top sites' icon.
QString BroswerManager::switchModule140Image(const QString &group)
{
    for (const Module &module : kModules) {
        if (group == QLatin1String(module.group))
            return QString::fromLatin1(module.icon);
    }
    return QStringLiteral("topsite-icon");
}

QStringList BroswerManager::groups()
{
    return {QStringLiteral("Cookie"), QStringLiteral("History"), QStringLiteral("Topsite"), QStringLiteral("Cache"),
        QStringLiteral("Session"), QStringLiteral("Malicious Cookie")};
}

// The numbers come in rising order, so "Malicious Cookie" gives 14, 15, 16 and "Topsite" gives 6,
// 7. An unknown group gives an empty list, which counts as 0.
QList<int> BroswerManager::groupModules(const QString &group)
{
    QList<int> modules;
    for (int module = 0; module < kModuleCount; ++module) {
        if (group == QLatin1String(kModules[module].group))
            modules.append(module);
    }
    return modules;
}

// The list returned is the caller's own, but its items are shared with the manager. Taking an
// entry out of it changes nothing here, whereas ticking an item directly would leave the tally
// behind; ticks go through setCheck() or setItemCheck().
ScaneOuputObjectList BroswerManager::moduleData(const QString &key) const
{
    QMutexLocker locker(&m_lock);
    return m_data.value(moduleOf(key));
}

// Takes over a new order for a module, but only if it holds exactly the same objects. A list
// sorted from an earlier state is refused with false, and the module stays as it was.
bool BroswerManager::setModuleOrder(const QString &key, const ScaneOuputObjectList &ordered)
{
    QMutexLocker locker(&m_lock);
    const int module = moduleOf(key);
    if (!m_data.contains(module))
        return false;
    const ScaneOuputObjectList current = m_data.value(module);
    if (current.size() != ordered.size())
        return false;
    QSet<const ScaneOuputObject *> items;
    for (const ScaneOuputObjectPtr &item : current)
        items.insert(item.get());
    // Each object may be used up once, so a stranger and a repeat both fail. For a module of A and
    // B, the list A, A has the right length but is refused at its second A.
    for (const ScaneOuputObjectPtr &item : ordered) {
        if (!items.remove(item.get()))
            return false;
    }
    // The tally is left as it is, since the order of the entries does not change what they add up
    // to.
    m_data[module] = ordered;
    return true;
}

bool BroswerManager::hasModule(const QString &key) const
{
    QMutexLocker locker(&m_lock);
    return m_data.contains(moduleOf(key));
}

// The sum behind the counts below. The leaves are counted, not the entries that group them, either
// all of them or just the ticked ones.
int BroswerManager::countOf(const QList<int> &modules, bool checkedOnly) const
{
    QMutexLocker locker(&m_lock);
    qint64 count = 0;
    for (int module : modules) {
        // Skips modules not yet scanned, and -1 from an unknown key, before the tally is touched.
        // For -1 the tally's index would be out of range.
        if (!m_data.contains(module))
            continue;
        const PrivacyCheckTally::Counts &counts = m_tallies[module].total();
        count += checkedOnly ? counts.checked : counts.leaves;
    }
    return int(count);
}

// Counts the ticked items only, which the name does not say.
int BroswerManager::dataCount(const QString &key) const
{
    return countOf({moduleOf(key)}, true);
}

// Counts all items whether ticked or not; the name means that the tick is not looked at.
int BroswerManager::dataCountWithoutCheck(const QString &key) const
{
    return countOf({moduleOf(key)}, false);
}

int BroswerManager::dataCount2(const QString &group) const
{
    return countOf(groupModules(group), true);
}

int BroswerManager::dataCountWithoutCheck2(const QString &group) const
{
    return countOf(groupModules(group), false);
}

// Walks the given list anew, so it also works for lists that are no module's, at a cost that grows
// with the number of items.
int BroswerManager::arrayCountWithCheck(const ScaneOuputObjectList &items)
{
    return int(PrivacyCheckTally::walk(items).checked);
}

int BroswerManager::arrayCount(const ScaneOuputObjectList &items)
{
    return int(PrivacyCheckTally::walk(items).leaves);
}

// The lock is held around both the listing of the modules and the sum, so a scan cannot add or
// clear modules in between. countOf() takes it again.
int BroswerManager::allDataCount() const
{
    QMutexLocker locker(&m_lock);
    return countOf(m_data.keys(), true);
}

int BroswerManager::allDataCountWithNOCheck() const
{
    QMutexLocker locker(&m_lock);
    return countOf(m_data.keys(), false);
}

int BroswerManager::cookieCount() const
{
    return dataCount2(QStringLiteral("Cookie"));
}

int BroswerManager::riskyCookieCount() const
{
    return dataCount2(QStringLiteral("Malicious Cookie"));
}

int BroswerManager::historyCount() const
{
    return dataCount2(QStringLiteral("History"));
}

int BroswerManager::topsiteCount() const
{
    return dataCount2(QStringLiteral("Topsite"));
}

int BroswerManager::cacheCount() const
{
    return dataCount2(QStringLiteral("Cache"));
}

int BroswerManager::sessionCount() const
{
    return dataCount2(QStringLiteral("Session"));
}

int BroswerManager::getBrowserCheck(int browser) const
{
    Q_UNUSED(browser);
    return allDataCount();
}

int BroswerManager::getBrowserType(int browser) const
{
    Q_UNUSED(browser);
    return allDataCountWithNOCheck();
}

bool BroswerManager::hasCheck(const QString &key) const
{
    return dataCount(key) > 0;
}

QStringList BroswerManager::needCleanModule() const
{
    QStringList keys;
    for (int module = 0; module < kModuleCount; ++module) {
        if (countOf({module}, true) > 0)
            keys.append(QString::fromLatin1(kModules[module].key));
    }
    return keys;
}

int BroswerManager::checkStatus(const ScaneOuputObjectList &items)
{
    return PrivacyCheckTally::walk(items).status();
}

// Finds the module an object belongs to, by its address and through the tallies. With asGroup set,
// entries that hold others are looked for; otherwise only the top entries of the lists are. It
// takes no lock itself, so the caller must hold m_lock.
int BroswerManager::moduleHolding(const ScaneOuputObject &item, bool asGroup) const
{
    for (auto it = m_data.cbegin(); it != m_data.cend(); ++it) {
        const PrivacyCheckTally &tally = m_tallies[it.key()];
        if (asGroup ? tally.holdsGroup(&item) : tally.holdsTop(&item))
            return it.key();
    }
    return -1;
}

// Recognises the browser rows made by createData(), which are in no list themselves, by their
// first item. The caller must hold m_lock.
int BroswerManager::moduleOfRow(const ScaneOuputObject &row) const
{
    // A row holds its module's items, the first of them first.
    const ScaneOuputObjectList &items = row.subObjects();
    if (items.isEmpty())
        return -1;
    const int module = moduleHolding(*items.first(), false);
    // The sizes must agree as well. A row made when the module had 5 items no longer stands for it
    // once a clean has left 3, and -1 sends the caller another way.
    return module >= 0 && m_data.value(module).size() == items.size() ? module : -1;
}

// Finds the counts of anything a page can show in the cheapest way. A single item is looked at
// directly, a group inside a module and a whole browser row are read from the tally, and anything
// else is walked. The caller must hold m_lock.
PrivacyCheckTally::Counts BroswerManager::countsOfShown(const ScaneOuputObject &item) const
{
    if (!item.hasSubObjects())
        return PrivacyCheckTally::walk(item);
    int module = moduleHolding(item, true);
    if (module >= 0)
        return m_tallies[module].countsOf(item);
    module = moduleOfRow(item);
    if (module >= 0)
        return m_tallies[module].total();
    return PrivacyCheckTally::walk(item);
}

int BroswerManager::checkStatusOf(const ScaneOuputObject &item) const
{
    QMutexLocker locker(&m_lock);
    return countsOfShown(item).status();
}

// The counts are added up before the status is taken, so one fully ticked row beside an unticked
// one is judged as a mixture and not by either row alone.
int BroswerManager::checkStatusOf(const ScaneOuputObjectList &rows) const
{
    QMutexLocker locker(&m_lock);
    PrivacyCheckTally::Counts counts;
    for (const ScaneOuputObjectPtr &row : rows)
        counts += countsOfShown(*row);
    return counts.status();
}

// Makes one row for each browser of the group that has items. The rows are new on each call, but
// the items under them are the module's own, so ticks made there concern the same objects.
ScaneOuputObjectList BroswerManager::createData(const QString &group) const
{
    static const char *const kNames[] = {"Safari", "Chrome", "Firfox"};
    static const char *const kIcons[] = {"safair-listicon-click", "chrome-listicon-click", "firefox-listicon-click"};
    ScaneOuputObjectList rows;
    const QList<int> modules = groupModules(group);
    // The position in the group picks the name and icon, so an empty module is skipped without
    // shifting the others: with no Safari top sites, Chrome is still at 1.
    for (int i = 0; i < modules.size(); ++i) {
        const ScaneOuputObjectList items = moduleData(QLatin1String(kModules[modules[i]].key));
        if (items.isEmpty())
            continue;
        // Modules of a group come Safari, Chrome, Firefox; the top sites have no Firefox.
        const int browser = i;
        auto row = ScaneOuputObject::create();
        row->setName(QString::fromLatin1(kNames[browser]));
        row->setIcon(QString::fromLatin1(kIcons[browser]));
        row->setSubObjects(items);
        rows.append(row);
    }
    return rows;
}

// The tally does the ticking, so items and counts change together under the lock. A key that is
// unknown or not yet scanned is ignored.
void BroswerManager::setCheck(const QString &key, bool check)
{
    QMutexLocker locker(&m_lock);
    const int module = moduleOf(key);
    if (m_data.contains(module))
        m_tallies[module].setAll(m_data.value(module), check);
}

void BroswerManager::setBrowserCheck(int browser, bool check)
{
    Q_UNUSED(browser);
    for (int module = 0; module < kModuleCount; ++module)
        setCheck(QString::fromLatin1(kModules[module].key), check);
}

void BroswerManager::setGroupCheck(const QString &group, bool check)
{
    for (int module : groupModules(group))
        setCheck(QString::fromLatin1(kModules[module].key), check);
}

// Ticks one item as the page shows it. The list above holds its ancestors, outermost first and
// without the item itself. It is passed by value because a browser row at its head is taken off
// here.
void BroswerManager::setItemCheck(QList<const ScaneOuputObject *> above, const ScaneOuputObjectPtr &item, bool check)
{
    QMutexLocker locker(&m_lock);
    // A row of createData stands for its module and is no item of the lists.
    const ScaneOuputObject &outer = above.isEmpty() ? *item : *above.first();
    const int rowModule = moduleHolding(outer, false) < 0 ? moduleOfRow(outer) : -1;
    // The browser row itself was ticked, so its whole module follows.
    if (rowModule >= 0 && above.isEmpty()) {
        m_tallies[rowModule].setAll(m_data.value(rowModule), check);
        return;
    }
    // The tally knows the module's entries but not the row around them. For a history page the
    // path Safari row, day becomes just day, which is a top entry of the module.
    if (rowModule >= 0)
        above.removeFirst();
    const int module = moduleHolding(above.isEmpty() ? *item : *above.first(), false);
    // The item is in no current list, or not in the one its row stands for, as with a page still
    // showing older data. The tick then goes on the item alone and the tallies are left untouched.
    if (module < 0 || (rowModule >= 0 && module != rowModule)) {
        item->setCheck(check);
        return;
    }
    m_tallies[module].setCheck(above, *item, check);
}

void BroswerManager::recount()
{
    recountModules(m_data.keys());
}

// Builds the tallies afresh by walking the lists, which is needed after entries were taken out
// without going through a tally. The walk runs under the lock, so its cost is felt by anyone
// waiting for a count; modules without a list are passed over.
void BroswerManager::recountModules(const QList<int> &modules)
{
    QMutexLocker locker(&m_lock);
    for (int module : modules) {
        if (m_data.contains(module))
            m_tallies[module] = PrivacyCheckTally(m_data.value(module));
    }
}

// Puts a list in place as a scan would, with a new tally and the same notification to the page. An
// unknown key is dropped without a word.
void BroswerManager::storeModule(const QString &key, const ScaneOuputObjectList &items)
{
    const int module = moduleOf(key);
    if (module >= 0)
        addModuleData(items, module);
}
