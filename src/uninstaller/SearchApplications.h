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
#include "uninstaller/AppItem.h"
#include "uninstaller/LeftoverRules.h"

// The uninstaller's engine: the inventory of installed applications, the
// leftovers of each, and their removal. Three process-wide instances: the
// uninstaller's (persists its unremovable rows under "SAVEPATH"), the
// extensions page's ("SAVEPATH2") and the adware scan's ("SAVEPATH", light
// mode: no ignore list, icons or sizing).
//
// Two modes: all mode lists every application of the catalog walk over
// "/Applications" and the real home's Applications folder; single mode lists
// the applications handed over one by one. allApplicationsForUninstall() is
// the list of the current mode, and leftovers and removal work on it.
//
// Threads: searches, leftover discovery and removal run on workers. The
// application lists are replaced as a whole under the instance's list lock
// and handed out as snapshots; items and rows are shared and carry their own
// atomics and locks. cleanApps, selectCount and allCheckAppSize share one
// recursive lock, so counters wait while a removal runs. Progress goes out
// through NotificationCenter::postOnMain.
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
    // Drops rows whose file is gone and persists the rest.
    void updateCannotObj();

    // ---- leftovers -------------------------------------------------------

    // A new item for the bundle, checked (isSelected 2), not measured.
    static AppItemPtr appItem(const QString &bundlePath);
    // Every leftover row of the item, checked when its isSelected is 2.
    SubAppFileObjList deleteFiles(const AppItemPtr &item) const;
    // The uninstaller's rules with the Dock list and the installed applications now.
    LeftoverRules uninstallerRules() const;
    // The applications of the catalog walk over "/Applications" and the home's
    // Applications folder, and those listed here.
    QList<LeftoverMatch::InstalledApp> installedApps() const;
    // The item's leftover rows under the rules (the Dock entries among them).
    // Nothing another installed application owns (rules.installed); only the
    // bundle's own rows when another copy with the identifier is installed.
    static SubAppFileObjList leftoverRows(const AppItemPtr &item, const LeftoverRules &rules);
    static QStringList getCommonFilesByBundleAndKeyWords(const QString &bundleID, const QString &word, const QStringList &folders);
    static QStringList getSupportFilesByBundleAndKeyWords(const QString &bundleID, const QString &word, const QString &folder, bool roop);
    static QStringList getPrivateByBundleAndKeyWords(const QString &bundleID, const QStringList &folders);
    // The item's launch agents in the home's LaunchAgents folder.
    static SubAppFileObjList searchAppServer(const AppItemPtr &item);
    static SubAppFileObjList searchAppServer(const AppItemPtr &item, const LeftoverRules &rules);
    static QString getAppPathFromExe(const QString &path);
    // Whether a session login item has exactly this name (never for "").
    static bool hasLogin(const QString &name);
    // Reads "persistent-apps" of the Dock preferences into dockApps().
    void loadDockIconApps();
    QVariantList dockApps() const;
    // The first Dock entry for the key; an invalid QVariant when none.
    QVariant hasDickIcon(const QString &key) const;

    static QStringList commonFolders();
    // The common folders of the real home only.
    static QStringList homeCommonFolders();
    static QString supportFolder();
    static QStringList privateFolders();
    static QString launchAgentsFolder();
    static QString dockPlistPath();
    static QString loginWindowPlistPath();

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

    static QString safariExtensionsFolder();
    // Chrome's "Default" profile folder.
    static QString chromeProfileFolder();
    static QString firefoxProfilesFolder();
    // Where Firefox add-on icons are kept, one PNG per add-on.
    static QString firefoxIconCacheFolder();

    // The first profile folder ending in ".default"; empty when none.
    static QString firefoxSettingPath();
    // The add-ons of the profile's "extensions.json".
    static AppItemList parseSetting(const QString &profile);
    static QString chormeExtensionName(const QString &identifier, const QJsonObject &settings);
    // The manifest's icon path, relative to a version folder; empty when none.
    static QString chormeExtensionIconpath(const QString &identifier, const QJsonObject &settings);
    // The icon file of an add-on folder for its "iconURL"; empty when none.
    static QString iconPath(const QString &folder, const QJsonValue &iconURL);
    // The last file named `fileName` under the folder, links not followed.
    static QString searchFile(const QString &folder, const QString &fileName);
    // The bundles one level inside the folders whose extension holds the key.
    static AppItemList search(const QStringList &folders, const QString &key);
    static AppItemPtr commonAppitem(const QString &bundlePath);
    static bool isSymbolLink(const QString &path);
    // An add-on path of extensions.json that lies below the profile folder,
    // with no ".." and no link on the way from the profile to it.
    static bool descriptorInside(const QString &profile, const QString &descriptor);
    // The relative path lexically inside the folder, through no link; empty
    // for an absolute path, a ".." that leads out, or a link on the way.
    static QString pathInside(const QString &folder, const QString &relative);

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
    // Takes the identifiers out of Chrome's extension table. False when a
    // file needed rewriting and could not be written.
    static bool cleanChromExtension(const QStringList &identifiers);

    // ---- removal ---------------------------------------------------------

    // One clean line per application with checked rows.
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
    bool removeAppItem(const AppItemPtr &item, AppItemList *removed, const CleanResultPtr &result);
    // Removes or trashes a file row, only while it is what was listed; the
    // remover's answer. A bundle trashed here is noted in OwnTrashMoves.
    static bool removeFileRow(const SubAppFileObjPtr &row, const AppItemPtr &item, bool immediate);
    // Takes the item out of the session login items (by name) and out of
    // "loginwindow.plist" (by path). True when no entry is left.
    bool removeItem(const AppItemPtr &item);
    // Takes every session login item of the name out of
    // "com.apple.loginitems.plist", which is rewritten only when one is there.
    // True when none is left.
    static bool removeLoginItemsNamed(const QString &name);
    // Takes the entries `pick` chooses out of "AutoLaunchedApplicationDictionary"
    // of "loginwindow.plist", which is rewritten only when one is there. True
    // when none is left (also when the file is missing or no dictionary).
    static bool removeLoginWindowEntries(const std::function<bool(const QVariantMap &)> &pick);
    // Takes the key's entry out of the Dock preferences as they are now.
    // True when no entry for the key is left.
    bool removeAppsFromDock(const QString &key);
    // The Dock preferences as they are now lose the key's first entry; false
    // when the file cannot be read as a dictionary or written.
    static bool removeDockEntry(const QString &key);
    // Deletes the agent's property list, and its program when that lies inside
    // the bundle. True when what was to go is gone.
    static bool removeServer(const SubAppFileObjPtr &row, const QString &bundlePath);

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
    void recordCannotRemove(const SubAppFileObjPtr &row);
    void persistCannotObjs(const SubAppFileObjList &rows);
    void restoreCannotObjs();

    const QString m_key;
    const bool m_forAdware;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_signalMode{false};
    std::atomic<bool> m_stop{false};

    mutable QMutex m_waitLock;
    QWaitCondition m_waitChanged;

    mutable QMutex m_listLock;
    AppItemList m_allTheApplicationPath;
    AppItemList m_apps;
    QList<AppItemList> m_extensions{6};
    SubAppFileObjList m_cannotObjs;
    QVariantList m_dockApps;
    CleanDataList m_unClceanData;

    QRecursiveMutex m_lock;
};
