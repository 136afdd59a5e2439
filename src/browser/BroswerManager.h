#pragma once

#include <QMap>
#include <QRecursiveMutex>
#include <QSet>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "browser/BrowserFileScan.h"
#include "browser/PrivacyCheckTally.h"
#include "platform/SqliteDatabase.h"
#include "public/CleanData.h"
#include "public/ScaneOuputObject.h"

class KypDBManager;

// The browser-privacy engine: seventeen modules (cookies, malicious cookies,
// history, top sites, caches and sessions of Safari, Chrome and Firefox),
// one result list per module under its data key, the counts and check states
// the privacy screens read, the cleaning rows, and the clean.
//
// Modules and data keys:
//   0 "Safari Cookie"   1 "Chrom Cookie"   2 "Firefox Cookie"
//   3 "Safari History"  4 "Chrom History"  5 "Firefox History"
//   6 "Safari Topsite"  7 "Chrom Topsite"
//   8 "Safari Cache"    9 "Chrom Cache"   10 "Firefox Cache"
//  11 "Safari Session" 12 "Chrom Session" 13 "Firefox Session"
//  14-16 "Malicious Safari/Chrom/Firefox Cookie"
// Groups: "Cookie", "History", "Topsite", "Cache", "Session", "Malicious Cookie".
//
// Threads: scan() and clean() block a worker; a scan and a clean never
// overlap, and either one is refused at once while the other runs. One lock
// guards every read and write of the module lists, so the main thread's
// counts and check setters may run while the clean changes the lists.
// Notifications are posted on the main thread:
//   "browser_scan_size_not" {"module": number, "size": items} per module stored;
//   "broswerCleanModuleFinish" with the data key, per module, after its task.
class BroswerManager
{
public:
    static constexpr int kModuleCount = 17;

    static BroswerManager &shareBroswerManager();
    BroswerManager();
    BroswerManager(const BroswerManager &) = delete;
    BroswerManager &operator=(const BroswerManager &) = delete;

    // Called where a scan is asked for (the screen's thread), before the
    // worker runs scan(): forgets an earlier stop, so a stop pressed at any
    // moment from here on ends the coming scan.
    void askScan();
    // The full scan; a stop since askScan() ends it at once. False, doing
    // nothing, while a scan or a clean runs.
    bool scan();
    // Removes the checked leaves of every module. False, doing nothing,
    // while a scan or a clean runs. The memory of the removed items is left
    // for the caller to give back (ReadBudget::giveMemoryBack) once it told
    // the end: after a large history that takes a fraction of a second.
    bool clean();
    void stopScan();
    // A stop since askScan(): the scan it ended (or will end) is cut short.
    bool scanStopped() const { return m_scanStop.load(); }
    void stopClean() { m_cleanStop = true; }
    bool isScanning() const { return m_isScanning.load(); }
    bool isCleaning() const { return m_isCleaning.load(); }
    bool cleanStop() const { return m_cleanStop.load(); }

    // Leaves removed by the last clean, and the groups in which a checked
    // leaf stayed.
    int cleanRemovedCount() const { return m_cleanRemoved.load(); }
    QSet<QString> failedGroups() const;
    // The browsers ("Safari", "Chrome", "Firefox", in that order) with a
    // cookie, history or top-site store the last scan found but could not
    // read (held by the running browser, or damaged).
    QStringList unreadableBrowsers() const;
    // Those stores, Chrome's before Firefox's, each with why. `inUse` only
    // when another program held the store and the browser ran at the scan's
    // end: then closing the browser helps, and nothing else does.
    struct UnreadableStore
    {
        QString browser; // "Chrome" or "Firefox"
        QString store; // "cookies", "history" or "top sites"
        SqliteDatabase::Reason reason = SqliteDatabase::Reason::Damaged;
        bool inUse = false;
    };
    QList<UnreadableStore> unreadableStores() const;
    // The cookie, history and top-site stores the last clean could not
    // change (held, refused, a write that would have grown the store or a
    // full disk, a Stop), Chrome's before Firefox's, each with why; their
    // checked items stayed. `inUse` is never set here.
    QList<UnreadableStore> uncleanedStores() const;
    // Why a clean could not change a store, in the console's English words
    // (screens look them up in the string tables).
    static QString cleanWhy(SqliteDatabase::Reason reason);
    // Why a scan could not read a store, in the same words.
    static QString readWhy(SqliteDatabase::Reason reason);
    // The browsers whose cookies the last clean left alone because they ran.
    QStringList cookieRefusedBrowsers() const;

    // The bytes of removed cache and session items go here, on the main
    // thread; the screen sets it (the application's clean total).
    void setAddCleanTotle(std::function<void(qint64)> callback);

    void createCleanData();
    CleanDataList cleanData() const;

    static QString switchModule(int module);
    static QString switchModuleImage(int module);
    static QString switchModule140Image(const QString &group);
    // The six group names in their order, and the modules of one group.
    static QStringList groups();
    static QList<int> groupModules(const QString &group);

    // A snapshot of one module's list (the items themselves are shared), and
    // whether the module was stored by the last scan.
    ScaneOuputObjectList moduleData(const QString &key) const;
    bool hasModule(const QString &key) const;
    // Puts the module's items in this order (a sorted copy of its list). A
    // list that no longer holds the same items, because a scan or a clean
    // changed it meanwhile, is left as it is; false then.
    bool setModuleOrder(const QString &key, const ScaneOuputObjectList &ordered);
    // Stores a module's items as a scan stores what it lists (a list made
    // elsewhere: generated, or read back), counted once here.
    void storeModule(const QString &key, const ScaneOuputObjectList &items);

    int dataCount(const QString &key) const;
    int dataCountWithoutCheck(const QString &key) const;
    int dataCount2(const QString &group) const;
    int dataCountWithoutCheck2(const QString &group) const;
    static int arrayCountWithCheck(const ScaneOuputObjectList &items);
    static int arrayCount(const ScaneOuputObjectList &items);
    int allDataCount() const;
    int allDataCountWithNOCheck() const;
    int cookieCount() const;
    int riskyCookieCount() const;
    int historyCount() const;
    int topsiteCount() const;
    int cacheCount() const;
    int sessionCount() const;
    // All seventeen modules; the browser number does not narrow them.
    int getBrowserCheck(int browser) const;
    int getBrowserType(int browser) const;
    bool hasCheck(const QString &key) const;
    // The data keys of the modules holding a checked leaf, in module order.
    QStringList needCleanModule() const;
    // 0 when no leaf is checked (also for an empty list), 2 when all are, 1 otherwise.
    // Walks the items: for lists that are not the engine's.
    static int checkStatus(const ScaneOuputObjectList &items);
    // The same of an item the screens show (a leaf, an item of a module or a
    // group below one, a row of createData standing for its module) and of
    // such rows together, from the counts kept: no walk of the lists. An item
    // the engine does not hold is walked.
    int checkStatusOf(const ScaneOuputObject &item) const;
    int checkStatusOf(const ScaneOuputObjectList &rows) const;
    // One row per non-empty module of the group (Safari, Chrome, Firefox),
    // holding the module's items.
    ScaneOuputObjectList createData(const QString &group) const;

    // Every check change goes through these, which keep the counts: a tick
    // costs the items it changes, never a walk of the module.
    void setCheck(const QString &key, bool check);
    void setBrowserCheck(int browser, bool check);
    // All modules of a group ("History"...).
    void setGroupCheck(const QString &group, bool check);
    // Ticks or unticks an item the screens show and all below it. `above`
    // are its groups, outermost first, from the row of createData or the
    // module's item down. An item the engine does not hold is only ticked.
    void setItemCheck(QList<const ScaneOuputObject *> above, const ScaneOuputObjectPtr &item, bool check);
    // Counts every module's checks again, for flags changed on the items
    // themselves rather than through the setters above.
    void recount();

    BrowserFileScan &safariCache() { return *m_listers[0]; }
    BrowserFileScan &safariSession() { return *m_listers[1]; }
    BrowserFileScan &chromCache() { return *m_listers[2]; }
    BrowserFileScan &chromSession() { return *m_listers[3]; }
    BrowserFileScan &firefoxCache() { return *m_listers[4]; }
    BrowserFileScan &firefoxSession() { return *m_listers[5]; }

private:
    // What cleanWhy and readWhy say: the two differ only where reading and changing do.
    static QString whyOf(SqliteDatabase::Reason reason, bool cleaning);
    void addModuleData(const ScaneOuputObjectList &list, int module);
    int countOf(const QList<int> &modules, bool checkedOnly) const;
    // The stored module whose tally holds the item (a group anywhere or a
    // module's own item), or whose row of createData it is; -1 for none.
    // Called with m_lock held.
    int moduleHolding(const ScaneOuputObject &item, bool asGroup) const;
    int moduleOfRow(const ScaneOuputObject &row) const;
    PrivacyCheckTally::Counts countsOfShown(const ScaneOuputObject &item) const;
    // Counts the modules' lists again after the clean changed them.
    void recountModules(const QList<int> &modules);
    void cleanCookies();
    void cleanHistory();
    void cleanTopsites();
    // Removes the checked cache and session items; *cacheWhy and *sessionWhy
    // get why the first item of each group that stayed could not go.
    qint64 cleanFiles(QString *cacheWhy, QString *sessionWhy);
    // Takes the items no longer in `kept` out of the modules' lists.
    void keepOnly(const QList<int> &modules, const ScaneOuputObjectList &kept);
    // Finishes the group's row, failed when a checked leaf of the group
    // stayed, with `why` (the Stop when none is given and the clean was stopped).
    void finishGroup(const QString &group, const QString &why = QString());
    // Notes the stores of the list the clean could not change; the first one's why.
    QString noteUncleaned(const QList<std::pair<QString, const KypDBManager *>> &stores, const QString &what);
    // The cause a group's line names: why Safari's file could not be written,
    // else why a store could not be changed, else, when a checked item (or
    // visit of a day) stayed, that it is no longer the one listed.
    static QString failureWhy(const QString &safari, const QString &stores, const ScaneOuputObjectList &items);
    void postCleanFinish(const QList<int> &modules) const;

    std::atomic<bool> m_isScanning{false};
    std::atomic<bool> m_isCleaning{false};
    std::atomic<bool> m_scanStop{false};
    std::atomic<bool> m_cleanStop{false};
    std::atomic<int> m_cleanRemoved{0};
    QMutex m_busyLock;
    mutable QRecursiveMutex m_lock;
    QMap<int, ScaneOuputObjectList> m_data;
    // The checks of each module's list, counted when stored; read only for
    // the modules m_data holds.
    PrivacyCheckTally m_tallies[kModuleCount];
    CleanDataList m_cleanData;
    QSet<QString> m_failedGroups;
    QStringList m_unreadable;
    QList<UnreadableStore> m_unreadableStores;
    QStringList m_cookieRefused;
    QList<UnreadableStore> m_uncleanedStores;
    std::function<void(qint64)> m_addCleanTotle;
    std::unique_ptr<BrowserFileScan> m_listers[6];
};
