#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QWaitCondition>
#include <atomic>
#include <functional>

#include "platform/RunningApplications.h"
#include "public/CleanData.h"
#include "public/CleanResult.h"
#include "uninstaller/AddonInventory.h"
#include "uninstaller/AppItem.h"
#include "uninstaller/LeftoverRemoval.h"
#include "uninstaller/LeftoverRules.h"
#include "uninstaller/LeftoverSearch.h"
#include "uninstaller/UninstallFolders.h"
#include "uninstaller/UnremovableRows.h"

// The uninstaller's engine: the inventory of installed applications, the
// leftovers of each, and their removal. Three process-wide instances: the
// uninstaller's (persists its unremovable rows under "SAVEPATH"), the
// extensions page's ("SAVEPATH2") and the adware scan's ("SAVEPATH", light
// mode: no ignore list, icons or sizing).
//
// Two modes: all mode lists every application of the catalog walk over
// "/Applications" and the whole real home (not its Library, its Trash,
// hidden folders or links; bounded and stoppable), which finds the home's
// installer files in the same listing (InventoryWalk); single mode lists
// the applications handed over one by one. allApplicationsForUninstall() is
// the list of the current mode, and leftovers and removal work on it.
//
// Threads: searches, leftover discovery and removal run on workers. The
// application lists are replaced as a whole under the instance's list lock
// and handed out as snapshots; items and rows are shared and carry their own
// atomics and locks. cleanApps, selectCount and allCheckAppSize share one
// recursive lock, so counters wait while a removal runs. Progress goes out
// through NotificationCenter::postOnMain.
//
// The stateless work lives in its own classes: LeftoverSearch finds rows,
// AddonInventory reads the add-ons, LeftoverRemoval removes single entries,
// UninstallCleanLines builds the clean lines and UnremovableRows keeps what
// could not be removed.
class SearchApplications
{
public:
    // The lists of add-ons the extension inventory fills.
    enum ExtensionList { Widgets, Plugins, Preferences, SafariExtension, FirefoxExtension, ChromeExtension };

    static SearchApplications *shareSearchApplications();
    static SearchApplications *shareSearchApplicationsForExtesion();
    static SearchApplications *shareSearchApplicationsForAdware();

    // An engine of its own (tests and benchmarks use these); restores the
    // unremovable rows persisted under `key` and reads the Dock list.
    SearchApplications(const QString &key, bool forAdware);
    SearchApplications(const SearchApplications &) = delete;
    SearchApplications &operator=(const SearchApplications &) = delete;

    static QString uninstallProgressNotification() { return QStringLiteral("uninstallPathScanModuleFinsh"); }
    static QString adwareProgressNotification() { return QStringLiteral("adwaresPathScanModuleFinsh"); }
    // Object: the AppItemList just measured; observers are called on the main thread.
    static QString sizeUpdateNotification() { return QStringLiteral("appSizeUpdate"); }
    static QString loadingText() { return QStringLiteral("Loading Applications..."); }

    QString key() const { return m_key; }
    bool forAdware() const { return m_forAdware; }

    // ---- inventory -------------------------------------------------------

    // Builds the list of the current mode from application paths (".app"
    // folders, alias files, links, ".desktop" entries) and folders. Call on a
    // worker. With folders it returns once the catalog walk is started and
    // done() turns true later; wait with waitFinish().
    void searchApplications(const QStringList &paths);
    // Blocks until done() or stopWait(); clears an earlier stop request first.
    void waitFinish();
    // Ends a waitFinish (also one that has not begun yet is not ended: a
    // later waitFinish clears the request). Changes nothing else.
    void stopWait();
    bool isStopped() const { return m_bStop.load(); }
    // A search is asked for: clears an earlier stopSearch. Call where the
    // search is asked, before its worker starts.
    void askSearch() { m_searchStop.store(false); }
    // Ends the walk of the folders a search was given at its next folder;
    // what it found so far is listed.
    void stopSearch() { m_searchStop.store(true); }
    bool done() const { return m_done.load(); }

    // The all-mode inventory.
    AppItemList allApplications() const;
    // The single-mode list in single mode, else the inventory.
    AppItemList allApplicationsForUninstall() const;
    bool signalMode() const { return m_signalMode.load(); }
    void setSignalMode(bool single) { m_signalMode.store(single); }
    // Empties the single-mode list.
    void resetData();
    // Takes the item out of the list of the current mode.
    void ignoreData(const AppItemPtr &item);
    static qint64 directorySize(const QString &path);

    // Rows that could not be removed, newest first.
    SubAppFileObjList cannotObjs() const;
    // The rows the last removal's Stop cut short or came before, and the
    // entries (login item, Dock icon, agent) it could not remove, with why and
    // the size that stayed; they stay with their application, not among cannotObjs.
    SubAppFileObjList stoppedRows() const;
    // Drops rows whose file is gone (of both lists) and persists the rest.
    void updateCannotObj();

    // ---- leftovers -------------------------------------------------------
    // The static helpers below forward to LeftoverSearch, UninstallFolders,
    // AddonInventory and LeftoverRemoval, where they are described.

    static AppItemPtr appItem(const QString &bundlePath) { return LeftoverSearch::appItem(bundlePath); }
    // Every leftover row of the item, checked when its isSelected is 2.
    SubAppFileObjList deleteFiles(const AppItemPtr &item) const;
    // The uninstaller's rules with the Dock list and the installed applications now.
    LeftoverRules uninstallerRules() const;
    // The applications of the catalog walk over "/Applications" and the home's
    // Applications folder, and those listed here.
    QList<LeftoverMatch::InstalledApp> installedApps() const;
    static SubAppFileObjList leftoverRows(const AppItemPtr &item, const LeftoverRules &rules)
    {
        return LeftoverSearch::leftoverRows(item, rules);
    }
    static QStringList getCommonFilesByBundleAndKeyWords(const QString &bundleID, const QString &word, const QStringList &folders)
    {
        return LeftoverSearch::getCommonFilesByBundleAndKeyWords(bundleID, word, folders);
    }
    static QStringList getSupportFilesByBundleAndKeyWords(const QString &bundleID, const QString &word, const QString &folder, bool roop)
    {
        return LeftoverSearch::getSupportFilesByBundleAndKeyWords(bundleID, word, folder, roop);
    }
    static QStringList getPrivateByBundleAndKeyWords(const QString &bundleID, const QStringList &folders)
    {
        return LeftoverSearch::getPrivateByBundleAndKeyWords(bundleID, folders);
    }
    // The item's launch agents in the home's LaunchAgents folder.
    static SubAppFileObjList searchAppServer(const AppItemPtr &item);
    static SubAppFileObjList searchAppServer(const AppItemPtr &item, const LeftoverRules &rules)
    {
        return LeftoverSearch::searchAppServer(item, rules);
    }
    static QString getAppPathFromExe(const QString &path);
    static bool hasLogin(const QString &name) { return LeftoverSearch::hasLogin(name); }
    // Reads "persistent-apps" of the Dock preferences into dockApps().
    void loadDockIconApps();
    QVariantList dockApps() const;
    // The first Dock entry for the key; an invalid QVariant when none.
    QVariant hasDickIcon(const QString &key) const;

    static QStringList commonFolders() { return UninstallFolders::commonFolders(); }
    static QStringList homeCommonFolders() { return UninstallFolders::homeCommonFolders(); }
    static QString supportFolder() { return UninstallFolders::supportFolder(); }
    static QStringList privateFolders() { return UninstallFolders::privateFolders(); }
    static QString launchAgentsFolder() { return UninstallFolders::launchAgentsFolder(); }
    static QString dockPlistPath() { return UninstallFolders::dockPlistPath(); }
    static QString loginWindowPlistPath() { return UninstallFolders::loginWindowPlistPath(); }

    // Whether any application or add-on has a stored check state.
    bool hasCheck() const;
    // The checked applications of the uninstaller instance and this
    // instance's add-ons; cut short by a stop.
    AppItemList selectAllApps() const;
    // The checked rows of the items; cut short by a stop.
    SubAppFileObjList selectFile(const AppItemList &items) const;

    AppItemList extensionList(ExtensionList list) const;
    void setExtensionList(ExtensionList list, const AppItemList &items);

    // ---- add-ons (the extensions instance) ---------------------------------

    // The six add-on searches, in the order the extensions page lists them
    // last to first: panes, plug-ins, widgets, Safari, Chrome, Firefox. Each
    // replaces its list and gives every item its leftover rows. Call on a worker.
    void searchApplicationsOther();
    void searchPreferences();
    void searchPlugIns();
    void searchWidgets();
    void scanExtensionWithSafari();
    void searchChromExtension();
    void searchFirefoxExtension();

    AppItemList allSafariExtensions() const { return extensionList(SafariExtension); }
    AppItemList allChromeExtensions() const { return extensionList(ChromeExtension); }
    AppItemList allFirefoxExtensions() const { return extensionList(FirefoxExtension); }
    AppItemList allWidgets() const { return extensionList(Widgets); }
    AppItemList allPlugins() const { return extensionList(Plugins); }
    AppItemList allPreferences() const { return extensionList(Preferences); }

    // Items over the six lists.
    qint64 extensionCount() const;
    // Whether any row of any add-on is checked.
    bool hasExtensionCheck() const;
    // Over all rows of the items: 0 none checked (also without rows), 2 all, 1 some.
    static qint64 selectType(const AppItemList &items);

    static QString safariExtensionsFolder() { return UninstallFolders::safariExtensionsFolder(); }
    static QString chromeProfileFolder() { return UninstallFolders::chromeProfileFolder(); }
    static QString firefoxProfilesFolder() { return UninstallFolders::firefoxProfilesFolder(); }
    static QString firefoxIconCacheFolder() { return UninstallFolders::firefoxIconCacheFolder(); }

    static QString firefoxSettingPath() { return AddonInventory::firefoxSettingPath(); }
    static AppItemList parseSetting(const QString &profile) { return AddonInventory::parseSetting(profile); }
    static QString chormeExtensionName(const QString &identifier, const QJsonObject &settings)
    {
        return AddonInventory::chormeExtensionName(identifier, settings);
    }
    static QString chormeExtensionIconpath(const QString &identifier, const QJsonObject &settings)
    {
        return AddonInventory::chormeExtensionIconpath(identifier, settings);
    }
    static QString iconPath(const QString &folder, const QJsonValue &iconURL) { return AddonInventory::iconPath(folder, iconURL); }
    static QString searchFile(const QString &folder, const QString &fileName) { return AddonInventory::searchFile(folder, fileName); }
    static AppItemList search(const QStringList &folders, const QString &key) { return AddonInventory::search(folders, key); }
    static AppItemPtr commonAppitem(const QString &bundlePath) { return AddonInventory::commonAppitem(bundlePath); }
    static bool isSymbolLink(const QString &path) { return AddonInventory::isSymbolLink(path); }
    static bool descriptorInside(const QString &profile, const QString &descriptor)
    {
        return AddonInventory::descriptorInside(profile, descriptor);
    }
    static QString pathInside(const QString &folder, const QString &relative) { return AddonInventory::pathInside(folder, relative); }

    // Running applications that must quit before the checked add-ons go.
    QList<RunningApplication> needColseAppsForExtension() const;
    // The same out of a given list of running applications.
    QList<RunningApplication> needColseAppsForExtension(const QList<RunningApplication> &running) const;
    // The add-ons with a checked row: plug-ins, Firefox, panes, widgets, Safari, Chrome.
    AppItemList cleanExtensionData() const;
    // One clean line per checked row: widgets, plug-ins, panes, Safari, Chrome, Firefox.
    void createExtensionCleanData();
    void createExtensionCleanData(const AppItemList &items);
    // Removes the checked rows of the add-ons; every clean line ends finished.
    CleanResultPtr cleanExtension();
    static bool cleanChromExtension(const QStringList &identifiers) { return AddonInventory::cleanChromExtension(identifiers); }

    // ---- removal ---------------------------------------------------------

    // One clean line per application with checked rows; also clears the stop
    // for the removal about to start.
    void createCleanData();
    CleanDataList unClceanData() const;
    // The applications with a check state other than 0, in list order.
    AppItemList cleanData() const;
    // Removes the checked rows of every application; every clean line is
    // finished at the end, also after a stop.
    CleanResultPtr cleanApps();
    void stopClean() { m_stop.store(true); }
    bool cleanStopped() const { return m_stop.load(); }
    // Removes the checked rows of one item. False when a checked row could
    // not be removed. `removed` receives the item when it is gone as a whole.
    // After a Stop no row begins; a row it cut short stays with the item,
    // checked, as does the item's choice (see stoppedRows).
    // `left` receives the bytes of the checked rows that stayed, as the report lists them.
    bool removeAppItem(const AppItemPtr &item, AppItemList *removed, const CleanResultPtr &result, qint64 *left = nullptr);
    static bool removeFileRow(
        const SubAppFileObjPtr &row, const AppItemPtr &item, bool immediate, bool *removedNow = nullptr, QString *why = nullptr)
    {
        return LeftoverRemoval::removeFileRow(row, item, immediate, removedNow, why);
    }
    // Takes the item out of the session login items (by name) and out of
    // "loginwindow.plist" (by path). True when no entry is left; else *why
    // may say why a list stayed as it was.
    bool removeItem(const AppItemPtr &item, QString *why = nullptr);
    static bool removeLoginItemsNamed(const QString &name) { return LeftoverRemoval::removeLoginItemsNamed(name); }
    static bool removeLoginWindowEntries(const std::function<bool(const QVariantMap &)> &pick, QString *why = nullptr)
    {
        return LeftoverRemoval::removeLoginWindowEntries(pick, why);
    }
    // Takes the key's entry out of the Dock preferences as they are now.
    // True when no entry for the key is left; else *why says why.
    bool removeAppsFromDock(const QString &key, QString *why = nullptr);
    static bool removeDockEntry(const QString &key, QString *why = nullptr) { return LeftoverRemoval::removeDockEntry(key, why); }
    static bool removeServer(const SubAppFileObjPtr &row, const QString &bundlePath, bool *removedNow = nullptr, QString *why = nullptr)
    {
        return LeftoverRemoval::removeServer(row, bundlePath, removedNow, why);
    }

    static qint64 appCheckCount2(const AppItemPtr &item);
    qint64 selectCount();
    static qint64 appCheckCount(const AppItemPtr &item);
    qint64 allCheckAppSize();
    qint64 selectSize() const;

    // Running programs that belong to one of the items (by bundle identifier,
    // else by name), one entry per matching pair; appResult gets the items.
    static QList<RunningApplication> appIsRun(const AppItemList &items, AppItemList *appResult);
    static QList<RunningApplication> hasBrowserRun();

private:
    void setDone();
    void fillRows(ExtensionList list, const AppItemList &items);
    void removalRound(ExtensionList list, const CleanResultPtr &result);
    void postProgress(const QString &path) const;
    void startCatalogSearch(const QStringList &folders);
    void catalogFinished(const QStringList &folders);
    void useQueueScanApp(const QString &root);
    void measureInBackground(const AppItemList &items);
    AppItemPtr singleItem(const QString &path) const;
    void replaceList(const AppItemList &list);
    void keepStopped(const SubAppFileObjPtr &row, const AppItemPtr &item, const CleanResultPtr &result);
    // The checked rows a Stop came before (all but those tried): they stay
    // chosen and are listed among stoppedRows. The bytes of those files.
    qint64 keepUnreached(const SubAppFileObjList &rows, const SubAppFileObjList &tried, const CleanResultPtr &result);
    void countWhatWent(const SubAppFileObjPtr &row, const AppItemPtr &item, const CleanResultPtr &result);

    const QString m_key;
    const bool m_forAdware;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_signalMode{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_searchStop{false};
    UnremovableRows m_cannot;

    mutable QMutex m_waitLock;
    QWaitCondition m_waitChanged;

    mutable QMutex m_listLock;
    AppItemList m_allTheApplicationPath;
    AppItemList m_apps;
    QList<AppItemList> m_extensions{6};
    QVariantList m_dockApps;
    CleanDataList m_unClceanData;
    SubAppFileObjList m_stoppedRows;

    QRecursiveMutex m_lock;
};
