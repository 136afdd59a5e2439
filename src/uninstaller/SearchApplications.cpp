/*
 * Builds the inventory of applications and add-ons, gives the items their leftover rows and
 * removes what is checked. searchApplications either handles single items itself or hands folders
 * to catalogFinished on a worker; both ways end in setDone, which releases waitFinish. For
 * applications, createCleanData clears the Stop and draws up the report lines before cleanApps
 * works through the items with removeAppItem; add-ons go through createExtensionCleanData and
 * cleanExtension. m_listLock guards the lists and is taken for short copies and edits, while
 * m_lock keeps totals and removal apart and is taken before it.
 */
#include "uninstaller/SearchApplications.h"

#include "platform/BrowserProcesses.h"
#include "platform/SharedInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include "platform/AliasFile.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistCodec.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "uninstaller/ApplicationCatalog.h"
#include "uninstaller/InstallerScaner.h"
#include "uninstaller/InventoryWalk.h"
#include "uninstaller/LeftoverMatch.h"
#include "uninstaller/StoppedRemoval.h"
#include "uninstaller/SystemRoot.h"
#include "uninstaller/UninstallCleanLines.h"

namespace {
const QString kIgnoreList = QStringLiteral("UninstallerIgnoreList");
const QString kIgnoreSystemApp = QStringLiteral("IgnoreSystemApp");
const QString kRemoveImmediate = QStringLiteral("REMOVE_IMMEDIATE4");
// The prefix comes from an inline function, so this constant does not depend on another file's
// globals being initialized first.
const QString kSystemPrefix = LeftoverSearch::systemPrefix();
} // namespace

// ---- instances and inventory ----------------------------------------------

SearchApplications *SearchApplications::shareSearchApplications()
{
    static SharedInstance<SearchApplications> shared([] { return new SearchApplications(QStringLiteral("SAVEPATH"), false); });
    return shared.get();
}

SearchApplications *SearchApplications::shareSearchApplicationsForExtesion()
{
    static SharedInstance<SearchApplications> shared([] { return new SearchApplications(QStringLiteral("SAVEPATH2"), true); });
    return shared.get();
}

SearchApplications *SearchApplications::shareSearchApplicationsForAdware()
{
    // The key is the uninstaller's own, but the flag differs: this instance posts the other
    // progress notice, does not apply the ignore list, and leaves out the installer search and the
    // measuring of sizes.
    static SharedInstance<SearchApplications> shared([] { return new SearchApplications(QStringLiteral("SAVEPATH"), true); });
    return shared.get();
}

SearchApplications::SearchApplications(const QString &key, bool forAdware)
    : m_key(key)
    , m_forAdware(forAdware)
    , m_cannot(key)
{
    loadDockIconApps();
}

SubAppFileObjList SearchApplications::cannotObjs() const
{
    return m_cannot.rows();
}

void SearchApplications::updateCannotObj()
{
    m_cannot.update();
    QMutexLocker locker(&m_listLock);
    // An entry (a login item, a Dock icon) is no file: it stays listed.
    m_stoppedRows.removeIf([](const SubAppFileObjPtr &row) {
        return (row->type() == SubAppFileObj::File || row->type() == SubAppFileObj::LaunchAgent) && !LeftoverSearch::existsAt(row->path());
    });
}

void SearchApplications::setDone()
{
    // The flag changes under the wait lock. Without it a waiter could test the flag, miss the wake
    // that follows and sleep on.
    QMutexLocker locker(&m_waitLock);
    m_done.store(true);
    m_waitChanged.wakeAll();
}

void SearchApplications::waitFinish()
{
    // A stopWait from before this call is forgotten, so only one that comes later ends the wait
    // early. The loop also covers spurious wakes, and a search already done returns at once.
    QMutexLocker locker(&m_waitLock);
    m_bStop.store(false);
    while (!m_done.load() && !m_bStop.load())
        m_waitChanged.wait(&m_waitLock);
}

void SearchApplications::stopWait()
{
    // This ends the waiting alone. The search has its own flag, m_searchStop, and runs on.
    QMutexLocker locker(&m_waitLock);
    m_bStop.store(true);
    m_waitChanged.wakeAll();
}

void SearchApplications::postProgress(const QString &path) const
{
    NotificationCenter::defaultCenter().postOnMain(m_forAdware ? adwareProgressNotification() : uninstallProgressNotification(), path);
}

AppItemList SearchApplications::allApplications() const
{
    // The caller gets a copy of the list, but the pointers in it lead to the same items, so a
    // change to an item shows in both.
    QMutexLocker locker(&m_listLock);
    return m_allTheApplicationPath;
}

AppItemList SearchApplications::allApplicationsForUninstall() const
{
    QMutexLocker locker(&m_listLock);
    // In signal mode the short list m_apps is what gets shown, counted and removed; otherwise it
    // is the whole inventory. replaceList and ignoreData choose the same way, so an edit reaches
    // the list that was read.
    return m_signalMode.load() ? m_apps : m_allTheApplicationPath;
}

void SearchApplications::replaceList(const AppItemList &list)
{
    QMutexLocker locker(&m_listLock);
    if (m_signalMode.load())
        m_apps = list;
    else
        m_allTheApplicationPath = list;
}

void SearchApplications::resetData()
{
    // Only the short list is emptied; the inventory stays for the next time it is shown.
    QMutexLocker locker(&m_listLock);
    m_apps.clear();
}

void SearchApplications::ignoreData(const AppItemPtr &item)
{
    // This takes the item off the current list and nothing more. The stored ignore list that
    // catalogFinished reads is not written here.
    QMutexLocker locker(&m_listLock);
    (m_signalMode.load() ? m_apps : m_allTheApplicationPath).removeAll(item);
}

qint64 SearchApplications::directorySize(const QString &path)
{
    return CommonFunction::directorySize(path);
}

AppItemPtr SearchApplications::singleItem(const QString &path) const
{
    // An alias file stands for its target and is remembered on the item.
    if (AliasFile::isAliasFile(path)) {
        const QString target = AliasFile::resolve(path);
        // An alias that leads nowhere, or to something other than an application, gives no item,
        // and its path is not tried as a bundle further down.
        if (target.isEmpty() || !CommonFunction::isApp(target))
            return nullptr;
        AppItemPtr item = appItem(target);
        item->setAliasPath(path);
        return item;
    }
    if (path.endsWith(QLatin1String(".desktop"))) {
        const QString bundle = ApplicationCatalog::applicationOfDesktopEntry(path);
        return bundle.isEmpty() ? nullptr : appItem(bundle);
    }
    // A link to a bundle gives an item for the link itself.
    if (CommonFunction::isApp(path))
        return appItem(path);
    return nullptr;
}

void SearchApplications::searchApplications(const QStringList &paths)
{
    postProgress(loadingText());
    // Cleared before any work, so that a waiter blocks until the matching setDone: the one at the
    // end of this method, or the one in catalogFinished or useQueueScanApp when folders are
    // searched.
    m_done.store(false);

    QStringList folders;
    for (const QString &path : paths) {
        AppItemPtr item = singleItem(path);
        if (!item) {
            // A path that is no application becomes a search root if it is a folder; any other
            // file is passed over.
            if (QFileInfo(path).isDir())
                folders.append(path);
            continue;
        }
        postProgress(path);
        const AppItemList current = allApplicationsForUninstall();
        // Compared by path, because singleItem makes a new item each time and a pointer comparison
        // would miss the one already listed.
        const bool listed = std::any_of(current.begin(), current.end(), [&](const AppItemPtr &a) { return a->path() == item->path(); });
        if (listed)
            continue;
        // Measured before the lock is taken: walking a large bundle under m_listLock would hold up
        // every reader of the lists.
        item->setSize(directorySize(item->path()));
        QMutexLocker locker(&m_listLock);
        (m_signalMode.load() ? m_apps : m_allTheApplicationPath).append(item);
    }

    // One folder among the paths sends the request to the worker, and the single items added above
    // then get no rows in this call.
    if (!folders.isEmpty()) {
        startCatalogSearch(folders);
        return;
    }
    // Leftovers offer the installer files named after an application.
    if (!m_forAdware)
        InstallerScaner::shareInstance()->waitFinish();
    // Rows are found for a copy of the list, since leftoverRows reads folders and uninstallerRules
    // takes m_listLock itself.
    AppItemList chosen;
    {
        QMutexLocker locker(&m_listLock);
        chosen = m_apps;
    }
    // Built once for all the items, because uninstallerRules walks the application folders to
    // learn what is installed.
    const LeftoverRules rules = uninstallerRules();
    for (const AppItemPtr &item : chosen) {
        // An item that has its rows keeps them, along with what the user has checked or unchecked.
        if (!item->hasFileDatas())
            item->setFileDatas(leftoverRows(item, rules));
    }
    setDone();
}

void SearchApplications::startCatalogSearch(const QStringList &folders)
{
    // The folder list is copied into the job, but `this` is not kept alive by it, so the instance
    // has to outlast the worker.
    Dispatch::async([this, folders] { catalogFinished(folders); });
}

void SearchApplications::catalogFinished(const QStringList &folders)
{
    // The home folder as a scope means all of it, but for the folders no
    // user puts an application in.
    const QString home = QDir::cleanPath(RealHome::path());
    ApplicationCatalog::Bounds bounds;
    bounds.stop = &m_searchStop;
    QStringList roots;
    for (const QString &folder : folders) {
        roots.append(folder);
        // Both sides are cleaned, so a home folder given with a trailing slash is still
        // recognized.
        if (QDir::cleanPath(folder) == home)
            bounds.skipped += ApplicationCatalog::homeSkipped(home);
    }

    // The installer files are found in the same listing unless another walk
    // has looked for them already.
    InstallerScaner *installers = m_forAdware ? nullptr : InstallerScaner::shareInstance();
    InventoryWalk::Request request;
    request.applicationRoots = roots;
    request.skipped = bounds.skipped;
    request.maxFolders = bounds.maxFolders;
    request.stop = bounds.stop;
    // takeOver also fills in the installer root of the request. If it agrees, finishTakeOver
    // passes on what this walk found and whether it ran to its end; if not, another walk has the
    // task and is waited for, so leftovers searched afterwards have the installer files to match.
    const bool together = installers && installers->takeOver(&request.installerRoot);
    const InventoryWalk::Result walked = InventoryWalk::run(request);
    if (together)
        installers->finishTakeOver(walked.installers, !walked.stopped);
    else if (installers)
        installers->waitFinish();
    // Reaching the folder limit is logged and no more: the applications found up to then are
    // listed as usual.
    if (walked.capped)
        ConsoleLog::log(QStringLiteral("the application search ended after %1 folders").arg(bounds.maxFolders));

    const QStringList ignored = UserDefaults::standard().stringArrayForKey(kIgnoreList);
    const bool ignoreSystem = UserDefaults::standard().boolForKey(kIgnoreSystemApp);
    // Every search walks again, so an application added since the last one
    // is listed and one gone since is not. One listed before keeps its item,
    // unchecked, and finds its leftovers anew when next shown.
    QHash<QString, AppItemPtr> listedBefore;
    for (const AppItemPtr &item : allApplications())
        listedBefore.insert(item->path(), item);
    AppItemList found;
    AppItemList toMeasure;
    for (const ApplicationCatalog::Entry &entry : walked.applications) {
        // The ignore list holds full paths, so the same application in another folder is still
        // listed.
        if (!m_forAdware && ignored.contains(entry.path))
            continue;
        if (ignoreSystem && entry.bundleID.startsWith(kSystemPrefix))
            continue;
        // QHash::value gives a null pointer for a path that was not listed. A known item keeps its
        // size too and is not measured again.
        if (const AppItemPtr before = listedBefore.value(entry.path)) {
            before->forgetFileDatas();
            before->setItemEnable(false);
            found.append(before);
            continue;
        }
        AppItemPtr item = AppItem::create();
        item->setPath(entry.path);
        postProgress(entry.path);
        item->setName(QFileInfo(entry.path).fileName());
        item->setBundleID(entry.bundleID);
        // Here the display name serves as the executable string, and with it as the word
        // leftoverRows searches by; appItem takes CFBundleExecutable instead.
        item->setExecutableString(entry.displayName);
        if (!m_forAdware) {
            item->setImage(entry.path);
            item->setIsSizeLoading(true);
            item->setIsSystemApp(entry.bundleID.startsWith(kSystemPrefix));
            toMeasure.append(item);
        }
        found.append(item);
    }
    {
        QMutexLocker locker(&m_listLock);
        // The new list goes in with one assignment, so a reader sees either the old inventory or
        // the complete new one.
        m_allTheApplicationPath = found;
    }
    // A stopped search lists what it found, and walks nothing more.
    if (found.isEmpty() && !m_searchStop.load()) {
        useQueueScanApp(SystemRoot::applicationsPath());
        return;
    }
    // Waiters are released before sizes are known. The new items are marked as loading, and a
    // notice follows when they are measured.
    setDone();
    if (!toMeasure.isEmpty())
        measureInBackground(toMeasure);
}

void SearchApplications::measureInBackground(const AppItemList &items)
{
    // The list is copied into the job, which keeps the items alive even if a new search replaces
    // the inventory in the meantime.
    Dispatch::async([items] {
        // Several bundles at a time: many small ones take the time of a share.
        std::atomic<qsizetype> next{0};
        // No more threads than items: 8 cores and 3 bundles give 3 threads, 8 cores and 200
        // bundles give 8. The lower bound of 1 covers a thread count that cannot be told.
        const int threads = int(std::min<qsizetype>(std::max(1, QThread::idealThreadCount()), items.size()));
        Dispatch::apply(threads, [&](int) {
            // The shared counter hands each index to one thread. With 2 threads and 5 items, a
            // thread busy with a huge bundle at index 0 leaves 1 to 4 to the other.
            for (qsizetype i = next++; i < items.size(); i = next++)
                items.at(i)->startLoadSize();
        });
        // One notice goes out for the whole batch, after the threads are through, not one per
        // item.
        NotificationCenter::defaultCenter().postOnMain(sizeUpdateNotification(), QVariant::fromValue(items));
    });
}

void SearchApplications::useQueueScanApp(const QString &root)
{
    AppItemList found;
    QStringList chosenPaths;
    {
        // The paths are copied out first so that the lock is not held during the walk below.
        QMutexLocker locker(&m_listLock);
        for (const AppItemPtr &item : m_apps)
            chosenPaths.append(item->path());
    }
    AppItemList alsoChosen;
    for (const QString &path : ApplicationCatalog::walkApplications(root)) {
        AppItemPtr item = appItem(path);
        // appItem hands out items selected as All; an application that was merely found has to
        // start unselected.
        item->setIsSelected(AppItem::None);
        found.append(item);
        // The same item object goes into both lists, except where m_apps already has an item for
        // that path; that one stays as it is.
        if (!chosenPaths.contains(path))
            alsoChosen.append(item);
    }
    {
        QMutexLocker locker(&m_listLock);
        m_allTheApplicationPath = found;
        m_apps.append(alsoChosen);
    }
    setDone();
    if (!found.isEmpty())
        measureInBackground(found);
}

AppItemList SearchApplications::extensionList(ExtensionList list) const
{
    QMutexLocker locker(&m_listLock);
    return m_extensions.at(list);
}

void SearchApplications::setExtensionList(ExtensionList list, const AppItemList &items)
{
    QMutexLocker locker(&m_listLock);
    m_extensions[list] = items;
}

// ---- leftovers ------------------------------------------------------------

QString SearchApplications::getAppPathFromExe(const QString &path)
{
    return LeftoverMatch::getAppPathFromExe(path);
}

SubAppFileObjList SearchApplications::searchAppServer(const AppItemPtr &item)
{
    // The rule set used here has no installed applications filled in, unlike the one from
    // uninstallerRules.
    return searchAppServer(item, LeftoverRules::uninstaller());
}

void SearchApplications::loadDockIconApps()
{
    // The file is read before the lock is taken. If it gives no dictionary, or no list under the
    // key, m_dockApps stays as it was.
    const QVariant dock = PlistCodec::fromFile(dockPlistPath(), PlistCodec::kDockListCap);
    if (dock.typeId() != QMetaType::QVariantMap)
        return;
    const QVariant apps = dock.toMap().value(QStringLiteral("persistent-apps"));
    if (apps.typeId() != QMetaType::QVariantList)
        return;
    QMutexLocker locker(&m_listLock);
    m_dockApps = apps.toList();
}

QVariantList SearchApplications::dockApps() const
{
    QMutexLocker locker(&m_listLock);
    return m_dockApps;
}

QVariant SearchApplications::hasDickIcon(const QString &key) const
{
    // Finding the index and reading the entry happen under one lock, since removeAppsFromDock
    // could shift the list in between. No entry gives an invalid QVariant.
    QMutexLocker locker(&m_listLock);
    const int index = LeftoverMatch::dockEntryIndex(m_dockApps, key);
    return index < 0 ? QVariant() : m_dockApps.at(index);
}

SubAppFileObjList SearchApplications::deleteFiles(const AppItemPtr &item) const
{
    // Nothing is removed here: the method only looks up the item's rows under fresh rules.
    return leftoverRows(item, uninstallerRules());
}

LeftoverRules SearchApplications::uninstallerRules() const
{
    // Each call walks the application folders through installedApps, so callers with several items
    // build the rules once and reuse them.
    LeftoverRules rules = LeftoverRules::uninstaller();
    rules.dockApps = dockApps();
    rules.installed = installedApps();
    return rules;
}

QList<LeftoverMatch::InstalledApp> SearchApplications::installedApps() const
{
    // The catalog, not the inventory: ignored applications are installed too.
    QList<LeftoverMatch::InstalledApp> installed;
    QStringList seen;
    const QStringList roots = {SystemRoot::applicationsPath(), RealHome::path() + QStringLiteral("/Applications")};
    for (const ApplicationCatalog::Entry &entry : ApplicationCatalog::findApplications(roots)) {
        installed.append({entry.displayName, LeftoverMatch::vendorOf(entry.bundleID), entry.bundleID, entry.path});
        seen.append(entry.path);
    }
    // Items from other folders, or picked one by one, are known only from these lists.
    // allApplications takes m_listLock itself, so it is called before the lock below.
    AppItemList listed = allApplications();
    {
        QMutexLocker locker(&m_listLock);
        listed += m_apps;
    }
    for (const AppItemPtr &item : listed) {
        // The catalog's entry wins over a listed item with the same path, and an item on both
        // lists is added once.
        if (seen.contains(item->path()))
            continue;
        seen.append(item->path());
        installed.append({item->nameWithoutExtension(), LeftoverMatch::vendorOf(item->bundleID()), item->bundleID(), item->path()});
    }
    return installed;
}

bool SearchApplications::hasCheck() const
{
    // This goes by the stored selection of each item, not by its rows, and leaves the browser
    // extensions out.
    AppItemList all = allApplicationsForUninstall();
    for (ExtensionList list : {Widgets, Plugins, Preferences})
        all += extensionList(list);
    return std::any_of(all.begin(), all.end(),
        [](const AppItemPtr &item) { return item->isSelected() == AppItem::Some || item->isSelected() == AppItem::All; });
}

AppItemList SearchApplications::selectAllApps() const
{
    // The add-on instances collect the uninstaller's applications with their own add-ons.
    const SearchApplications *applications = m_forAdware ? shareSearchApplications() : this;
    AppItemList sources = applications->allApplicationsForUninstall();
    for (ExtensionList list : {Widgets, Plugins, Preferences})
        sources += extensionList(list);
    AppItemList chosen;
    for (const AppItemPtr &item : sources) {
        // A Stop ends the collecting early and returns what was gathered so far, as in selectFile.
        if (m_stop.load())
            break;
        if (item->isSelected() != AppItem::None)
            chosen.append(item);
    }
    return chosen;
}

SubAppFileObjList SearchApplications::selectFile(const AppItemList &items) const
{
    SubAppFileObjList rows;
    for (const AppItemPtr &item : items) {
        for (const SubAppFileObjPtr &row : item->fileDatas()) {
            if (m_stop.load())
                return rows;
            if (row->isCheck())
                rows.append(row);
        }
    }
    return rows;
}

// ---- removal --------------------------------------------------------------

qint64 SearchApplications::appCheckCount2(const AppItemPtr &item)
{
    const SubAppFileObjList rows = item->fileDatas();
    return std::count_if(rows.begin(), rows.end(), [](const SubAppFileObjPtr &row) { return row->isCheck(); });
}

qint64 SearchApplications::appCheckCount(const AppItemPtr &item)
{
    // Sums bytes where appCheckCount2 counts rows. With checked rows of 300 and 20, an unchecked
    // one of 50 and a checked login item of 0, this gives 320 and the other gives 3.
    qint64 total = 0;
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (row->isCheck())
            total += row->size();
    }
    return total;
}

qint64 SearchApplications::selectCount()
{
    // cleanApps holds this lock for its whole loop, so a count asked for during a removal waits
    // until the loop has ended.
    QMutexLocker locker(&m_lock);
    qint64 total = 0;
    for (const AppItemPtr &item : allApplicationsForUninstall())
        total += appCheckCount2(item);
    return total;
}

qint64 SearchApplications::allCheckAppSize()
{
    qint64 total = 0;
    {
        // The lock covers the application items alone; it is released before the add-on lists are
        // summed. The browser extensions are not part of this total.
        QMutexLocker locker(&m_lock);
        for (const AppItemPtr &item : allApplicationsForUninstall())
            total += appCheckCount(item);
    }
    for (ExtensionList list : {Widgets, Plugins, Preferences}) {
        for (const AppItemPtr &item : extensionList(list))
            total += appCheckCount(item);
    }
    return total;
}

qint64 SearchApplications::selectSize() const
{
    // Covers all the add-on lists, browser extensions included, but none of the applications.
    qint64 total = 0;
    for (ExtensionList list : {FirefoxExtension, SafariExtension, ChromeExtension, Plugins, Preferences, Widgets}) {
        for (const AppItemPtr &item : extensionList(list))
            total += appCheckCount(item);
    }
    return total;
}

AppItemList SearchApplications::cleanData() const
{
    AppItemList out;
    for (const AppItemPtr &item : allApplicationsForUninstall()) {
        // This asks for checkStatus, where hasCheck and removeAppItem go by the stored isSelected.
        if (item->checkStatus() != AppItem::None)
            out.append(item);
    }
    return out;
}

void SearchApplications::createCleanData()
{
    // Cleared here, where the removal is asked for, not on its worker: a Stop
    // pressed while the cleaning page slides in holds.
    m_stop.store(false);
    // The lines are drawn up before the lock is taken, because allApplicationsForUninstall locks
    // m_listLock itself.
    const CleanDataList lines = UninstallCleanLines::ofApplications(allApplicationsForUninstall());
    QMutexLocker locker(&m_listLock);
    m_unClceanData = lines;
    m_stoppedRows.clear();
}

CleanDataList SearchApplications::unClceanData() const
{
    QMutexLocker locker(&m_listLock);
    return m_unClceanData;
}

CleanResultPtr SearchApplications::cleanApps()
{
    CleanResultPtr result = CleanResult::create();
    AppItemList removed;
    // The copied list points to the same line objects as m_unClceanData, so progress set on them
    // here shows to whoever reads that list.
    const CleanDataList lines = unClceanData();
    // A large application folder ends on a Stop too; what stayed fails its line.
    const FileRemover::StopScope stopScope(&m_stop);
    {
        QMutexLocker locker(&m_lock);
        // The loop runs over a copy; items that went leave the real list only afterwards.
        const AppItemList items = allApplicationsForUninstall();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (m_stop.load()) {
                // What the Stop came before stays chosen and is listed as such.
                for (const AppItemPtr &later : items.mid(i))
                    UninstallCleanLines::tellWhatWent(lines, later, 0, keepUnreached(later->fileDatas(), {}, result));
                break;
            }
            // The running total before and after gives this item's share: 500 before and 700 after
            // means 200 went with it.
            const qint64 before = result->totleSize();
            qint64 left = 0;
            const bool ok = removeAppItem(items.at(i), &removed, result, &left);
            if (!ok)
                UninstallCleanLines::tellWhatWent(lines, items.at(i), result->totleSize() - before, left);
            UninstallCleanLines::finishLine(lines, items.at(i), !ok);
        }
    }
    if (!removed.isEmpty()) {
        // The list is read again and not taken from `items`, so a change made to it during the
        // removal is kept.
        AppItemList remaining = allApplicationsForUninstall();
        remaining.removeIf([&removed](const AppItemPtr &item) { return removed.contains(item); });
        replaceList(remaining);
    }
    // An application a Stop kept from its turn stayed: its line says so.
    result->setStopped(m_stop.load());
    // This has to come before the loop below, which marks all lines finished and would leave none
    // to be recognized as unfinished.
    if (result->stopped())
        CleanData::failUnfinished(lines);
    for (const CleanDataPtr &line : lines)
        line->setFinish(true);
    return result;
}

// Works through the checked rows in order. What went leaves the item, a file that failed moves to
// m_cannot, and an entry that failed or was stopped stays on the item and is listed in
// m_stoppedRows. The result is true only if no checked file or entry stayed and no Stop cut in;
// `left` receives the bytes of files and agents that stayed.
bool SearchApplications::removeAppItem(const AppItemPtr &item, AppItemList *removed, const CleanResultPtr &result, qint64 *left)
{
    qint64 stayed = 0;
    const bool immediate = UserDefaults::standard().boolForKey(kRemoveImmediate);
    const CleanDataList lines = unClceanData();
    // Read before rows are taken off below. An item whose leftovers were not looked up yet has no
    // rows, and must not pass for a removed one.
    const bool hadRows = item->hasFileDatas();
    bool filesGone = true;
    bool entriesGone = true;
    // The Stop keeps what it cut short or did not reach with the application, checked.
    bool stopped = false;
    // `handled` collects the rows to take off the item at the end, `tried` those that had their
    // turn, so that keepUnreached reports only the rest.
    SubAppFileObjList handled;
    SubAppFileObjList tried;
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (!row->isCheck())
            continue;
        if (m_stop.load()) {
            stopped = true;
            stayed += keepUnreached(item->fileDatas(), tried, result);
            break;
        }
        tried.append(row);
        bool gone = false;
        // Files and agents count only when this removal took them away.
        bool counted = true;
        QString why;
        switch (row->type()) {
        case SubAppFileObj::LoginItem:
            gone = removeItem(item, &why);
            break;
        case SubAppFileObj::DockIcon:
            gone = removeAppsFromDock(item->bundleID(), &why);
            break;
        case SubAppFileObj::LaunchAgent:
            gone = removeServer(row, item->path(), &counted, &why);
            if (counted)
                result->setTotleSize(result->totleSize() + row->size());
            break;
        case SubAppFileObj::File: {
            gone = removeFileRow(row, item, immediate, &counted, &why);
            if (counted)
                result->setTotleSize(result->totleSize() + row->size());
            // A failure while the Stop is set is put down to the Stop: the row stays checked on
            // its item and is not recorded in m_cannot.
            if (!gone && m_stop.load()) {
                stopped = true;
                keepStopped(row, item, result);
                stayed += row->size();
            } else if (!gone) {
                // This has to run before `stayed` is raised, because it lowers the row's size to
                // what is left. A row of 100 with 30 left adds 70 to the result and 30 to
                // `stayed`.
                countWhatWent(row, item, result);
                stayed += row->size();
                result->addCannotRemovePath(row->path(), why);
                // A file that would not go leaves its item as well; from here on m_cannot keeps
                // it, unchecked and with its reason.
                handled.append(row);
                row->setWhyStayed(why);
                row->setCannotRemoved(true);
                row->setIsCheck(false);
                m_cannot.record(row);
                filesGone = false;
            }
            break;
        }
        // A row of another type is neither removed nor reported. Its line is closed as not failed,
        // and `continue` goes to the next row past the common ending below.
        default:
            UninstallCleanLines::finishLine(lines, row, false);
            continue;
        }
        if (gone) {
            handled.append(row);
            // The report lists only what this removal took away.
            if (counted) {
                result->addRemoveObj(UninstallCleanLines::tokenOf(row));
                result->setFileCount(result->fileCount() + 1);
            }
        } else if (row->type() != SubAppFileObj::File) {
            // The entry stays with its application, to be tried again; the
            // report lists and counts it among what stayed.
            entriesGone = false;
            if (row->type() == SubAppFileObj::LaunchAgent)
                stayed += row->size();
            // removeItem can fail without a reason, since only its second step is given `why`; the
            // fixed text stands in then.
            row->setWhyStayed(why.isEmpty() ? QStringLiteral("The login item list could not be changed, so the item stays") : why);
            result->addCannotRemovePath(row->path(), row->whyStayed());
            {
                QMutexLocker locker(&m_listLock);
                // An entry that fails again on a later try in the same round is not listed twice.
                if (!m_stoppedRows.contains(row))
                    m_stoppedRows.append(row);
            }
            ConsoleLog::log(QStringLiteral("Uninstaller: could not remove \"%1\" of %2").arg(row->path(), item->path()));
        }
        UninstallCleanLines::finishLine(lines, row, !gone);
    }
    // Stopped rows and failed entries are not in `handled`, so the item keeps them for the next
    // try.
    item->removeFileDatas(handled);
    if (left)
        *left = stayed;
    // A file that would not go does not keep the item on the list, as m_cannot has its row; an
    // entry that stayed does, because it is tried again through its item. Callers that pass no
    // `removed` get no such list.
    if (item->isSelected() == AppItem::All && hadRows && entriesGone && !stopped && removed)
        removed->append(item);
    // Like an application the Stop kept from its turn, it stays chosen.
    if (!stopped)
        item->setIsSelected(AppItem::None);
    return filesGone && entriesGone && !stopped;
}

void SearchApplications::keepStopped(const SubAppFileObjPtr &row, const AppItemPtr &item, const CleanResultPtr &result)
{
    row->setWhyStayed(StoppedRemoval::reason());
    result->addCannotRemovePath(row->path(), row->whyStayed());
    ConsoleLog::log(QStringLiteral("Uninstaller: \"%1\" stays: %2").arg(FileName::display(row->path()), row->whyStayed()));
    // Called before the lock is taken, as it measures on disk. It also lowers the row's size,
    // which removeAppItem adds to `stayed` right after this method returns.
    countWhatWent(row, item, result);
    QMutexLocker locker(&m_listLock);
    if (!m_stoppedRows.contains(row))
        m_stoppedRows.append(row);
}

// Reports the checked rows the Stop kept from their turn and returns their bytes. A checked file
// of 40, an agent of 2 and a Dock icon are all listed, and 42 is returned. The caller must not
// hold m_listLock.
qint64 SearchApplications::keepUnreached(const SubAppFileObjList &rows, const SubAppFileObjList &tried, const CleanResultPtr &result)
{
    qint64 bytes = 0;
    QMutexLocker locker(&m_listLock);
    for (const SubAppFileObjPtr &row : rows) {
        // Rows already in m_stoppedRows are skipped, so neither the report nor the byte count
        // takes them twice.
        if (!row->isCheck() || row->path().isEmpty() || tried.contains(row) || m_stoppedRows.contains(row))
            continue;
        row->setWhyStayed(StoppedRemoval::reason());
        result->addCannotRemovePath(row->path(), row->whyStayed());
        m_stoppedRows.append(row);
        if (row->type() == SubAppFileObj::File || row->type() == SubAppFileObj::LaunchAgent)
            bytes += row->size();
    }
    return bytes;
}

void SearchApplications::countWhatWent(const SubAppFileObjPtr &row, const AppItemPtr &item, const CleanResultPtr &result)
{
    // A folder a removal left part removed (a Stop, a mount inside, an entry
    // that would not go): what went is freed; the row and its application
    // keep what stayed.
    const qint64 left = StoppedRemoval::sizeLeft(row->path(), row->scanned());
    // Only a real shrink counts. With a row of 100, 30 left adds 70 to the result; 100 or more
    // left, or a negative answer, changes nothing.
    if (left >= 0 && left < row->size()) {
        result->setTotleSize(result->totleSize() + row->size() - left);
        row->setSize(left);
        // The bundle's own row shares its size with the item, so both must be lowered together.
        if (row->path() == item->path())
            item->setSize(left);
    }
}

SubAppFileObjList SearchApplications::stoppedRows() const
{
    QMutexLocker locker(&m_listLock);
    return m_stoppedRows;
}

bool SearchApplications::removeItem(const AppItemPtr &item, QString *why)
{
    // The second step runs even if this one failed, so one stubborn list does not keep the entry
    // in the other.
    const bool loginItemsGone = removeLoginItemsNamed(item->nameWithoutExtension());
    const QString path = item->path();
    // An empty path would match login window entries whose own path is empty.
    if (path.isEmpty())
        return loginItemsGone;
    const bool entriesGone = removeLoginWindowEntries(
        [&path](const QVariantMap &entry) {
            // The entry's value comes from a property list and may be of another type; only a
            // string equal to the item's path counts.
            return entry.value(QStringLiteral("Path")).typeId() == QMetaType::QString
                && entry.value(QStringLiteral("Path")).toString() == path;
        },
        why);
    return loginItemsGone && entriesGone;
}

bool SearchApplications::removeAppsFromDock(const QString &key, QString *why)
{
    {
        QMutexLocker locker(&m_listLock);
        // Only the first match leaves the copy in memory, whatever comes of the call below; the
        // return value speaks for removeDockEntry alone. The lock is released before that call.
        const int known = LeftoverMatch::dockEntryIndex(m_dockApps, key);
        if (known >= 0)
            m_dockApps.removeAt(known);
    }
    return removeDockEntry(key, why);
}

QList<RunningApplication> SearchApplications::appIsRun(const AppItemList &items, AppItemList *appResult)
{
    QList<RunningApplication> running;
    for (const RunningApplication &process : RunningApplications::list()) {
        for (const AppItemPtr &item : items) {
            // Empty values are ruled out on both tests, as a process without an identifier would
            // otherwise match an item without one.
            const bool byIdentifier = !item->bundleID().isEmpty() && process.bundleIdentifier == item->bundleID();
            const bool byName = !process.name.isEmpty() && process.name == item->nameWithoutExtension();
            if (byIdentifier || byName) {
                // Both lists grow together, so with an empty `appResult` at the start, its entry k
                // is the item that matched process k. A process that fits two items is listed
                // twice.
                running.append(process);
                if (appResult)
                    appResult->append(item);
            }
        }
    }
    return running;
}

QList<RunningApplication> SearchApplications::hasBrowserRun()
{
    // One list of browsers for every tool that must ask them to quit.
    return BrowserProcesses::hasBrowserRun();
}

// ---- add-ons ----------------------------------------------------------------

void SearchApplications::fillRows(ExtensionList list, const AppItemList &items)
{
    // The list is published before its rows are found, so a reader can meet items that have no
    // rows yet.
    setExtensionList(list, items);
    const LeftoverRules rules = uninstallerRules();
    for (const AppItemPtr &item : items)
        item->setFileDatas(leftoverRows(item, rules));
}

void SearchApplications::searchApplicationsOther()
{
    searchPreferences();
    searchPlugIns();
    searchWidgets();
    scanExtensionWithSafari();
    searchChromExtension();
    searchFirefoxExtension();
}

void SearchApplications::searchWidgets()
{
    // No filter by isSystemApp follows here, unlike for plug-ins and preference panes.
    fillRows(Widgets,
        search({RealHome::path() + QStringLiteral("/Library/Widgets"), SystemRoot::libraryPath() + QStringLiteral("/Widgets")},
            QStringLiteral("wdgt")));
}

void SearchApplications::searchPlugIns()
{
    AppItemList items = search(
        {RealHome::path() + QStringLiteral("/Library/Internet Plug-Ins"), SystemRoot::libraryPath() + QStringLiteral("/Internet Plug-Ins")},
        QStringLiteral("plugin"));
    items.removeIf([](const AppItemPtr &item) { return item->isSystemApp(); });
    fillRows(Plugins, items);
}

void SearchApplications::searchPreferences()
{
    AppItemList items = search(
        {SystemRoot::libraryPath() + QStringLiteral("/PreferencePanes"), RealHome::path() + QStringLiteral("/Library/PreferencePanes")},
        QStringLiteral("prefPane"));
    items.removeIf([](const AppItemPtr &item) { return item->isSystemApp(); });
    fillRows(Preferences, items);
}

void SearchApplications::scanExtensionWithSafari()
{
    fillRows(SafariExtension, AddonInventory::safariExtensions());
}

void SearchApplications::searchChromExtension()
{
    fillRows(ChromeExtension, AddonInventory::chromeExtensions());
}

void SearchApplications::searchFirefoxExtension()
{
    const QString profile = firefoxSettingPath();
    // Without a profile an empty list is stored, which clears the extensions an earlier search
    // left there.
    fillRows(FirefoxExtension, profile.isEmpty() ? AppItemList() : parseSetting(profile));
}

qint64 SearchApplications::extensionCount() const
{
    qint64 count = 0;
    // The loop relies on the order of the enum: a list declared outside Widgets to ChromeExtension
    // would not be counted here, nor seen by hasExtensionCheck and cleanExtension.
    for (int list = Widgets; list <= ChromeExtension; ++list)
        count += extensionList(static_cast<ExtensionList>(list)).size();
    return count;
}

bool SearchApplications::hasExtensionCheck() const
{
    for (int list = Widgets; list <= ChromeExtension; ++list) {
        for (const AppItemPtr &item : extensionList(static_cast<ExtensionList>(list))) {
            if (appCheckCount2(item) > 0)
                return true;
        }
    }
    return false;
}

qint64 SearchApplications::selectType(const AppItemList &items)
{
    qint64 rows = 0;
    qint64 checked = 0;
    for (const AppItemPtr &item : items) {
        const SubAppFileObjList all = item->fileDatas();
        rows += all.size();
        checked += appCheckCount2(item);
    }
    // Tested first, so that items without any rows give None and not All, as 0 checked of 0 rows
    // would. Of 5 rows, 5 checked give All and 2 give Some.
    if (checked == 0)
        return AppItem::None;
    return checked == rows ? AppItem::All : AppItem::Some;
}

// ---- add-on removal -------------------------------------------------------

QList<RunningApplication> SearchApplications::needColseAppsForExtension() const
{
    return needColseAppsForExtension(RunningApplications::list());
}

// Widgets are matched with processes by their own identifiers, browser extensions by that of their
// browser: one checked Firefox extension brings in a running org.mozilla.firefox. The result keeps
// the order of `running`.
QList<RunningApplication> SearchApplications::needColseAppsForExtension(const QList<RunningApplication> &running) const
{
    const auto anyChecked = [this](ExtensionList list) {
        const AppItemList items = extensionList(list);
        return std::any_of(items.begin(), items.end(), [](const AppItemPtr &item) { return item->checkStatus() != AppItem::None; });
    };
    AppItemList widgets = extensionList(Widgets);
    widgets.removeIf([](const AppItemPtr &item) { return item->checkStatus() == AppItem::None; });
    const QList<QPair<bool, QString>> browsers = {
        {anyChecked(SafariExtension), QStringLiteral("com.apple.Safari")},
        {anyChecked(FirefoxExtension), QStringLiteral("org.mozilla.firefox")},
        {anyChecked(ChromeExtension), QStringLiteral("com.google.Chrome")},
    };
    QList<RunningApplication> result;
    for (const RunningApplication &process : running) {
        for (const AppItemPtr &widget : widgets) {
            if (!widget->bundleID().isEmpty() && widget->bundleID() == process.bundleIdentifier)
                result.append(process);
        }
        for (const auto &[checked, identifier] : browsers) {
            // The process identifier tells whether a widget match above has already put this
            // process on the list, which would otherwise hold it twice.
            const bool listed = std::any_of(
                result.begin(), result.end(), [&process](const RunningApplication &other) { return other.pid == process.pid; });
            if (checked && process.bundleIdentifier == identifier && !listed)
                result.append(process);
        }
    }
    return result;
}

AppItemList SearchApplications::cleanExtensionData() const
{
    AppItemList items;
    for (ExtensionList list : {Plugins, FirefoxExtension, Preferences, Widgets, SafariExtension, ChromeExtension}) {
        for (const AppItemPtr &item : extensionList(list)) {
            if (item->checkStatus() != AppItem::None)
                items.append(item);
        }
    }
    QStringList paths;
    for (const AppItemPtr &item : items)
        paths.append(item->path());
    // The log line is written even when nothing is checked, with an empty pair of brackets.
    ConsoleLog::log(QStringLiteral("Extensions to clean: (%1)").arg(paths.join(QStringLiteral(", "))));
    return items;
}

void SearchApplications::createExtensionCleanData()
{
    {
        // Old lines are dropped first because the overload called below appends. The lock ends
        // with this block, since that overload takes it again.
        QMutexLocker locker(&m_listLock);
        m_unClceanData.clear();
    }
    for (ExtensionList list : {Widgets, Plugins, Preferences, SafariExtension, ChromeExtension, FirefoxExtension})
        createExtensionCleanData(extensionList(list));
}

void SearchApplications::createExtensionCleanData(const AppItemList &items)
{
    const CleanDataList lines = UninstallCleanLines::ofAddons(items);
    QMutexLocker locker(&m_listLock);
    m_unClceanData += lines;
}

void SearchApplications::removalRound(ExtensionList list, const CleanResultPtr &result)
{
    AppItemList removed;
    // The loop walks a copy of the list, and no `left` is passed, as add-on lines do not show what
    // stayed.
    for (const AppItemPtr &item : extensionList(list))
        removeAppItem(item, &removed, result);
    if (removed.isEmpty())
        return;
    QMutexLocker locker(&m_listLock);
    // The stored list is edited in place and not replaced by the copy, so items that came in
    // during the removal stay.
    m_extensions[list].removeIf([&removed](const AppItemPtr &item) { return removed.contains(item); });
}

CleanResultPtr SearchApplications::cleanExtension()
{
    CleanResultPtr result = CleanResult::create();
    // An item goes as a whole only when every one of its rows is checked now.
    for (int list = Widgets; list <= ChromeExtension; ++list) {
        for (const AppItemPtr &item : extensionList(static_cast<ExtensionList>(list)))
            item->setIsSelected(item->checkStatus());
    }
    for (ExtensionList list : {Widgets, Plugins, Preferences, SafariExtension})
        removalRound(list, result);

    // Only an extension whose own folder is checked leaves Chrome's table.
    QStringList identifiers;
    // The identifiers have to be collected before Chrome's removal round, which takes the rows
    // that went off their items.
    for (const AppItemPtr &item : extensionList(ChromeExtension)) {
        const SubAppFileObjList rows = item->fileDatas();
        const bool ownRowChecked = std::any_of(rows.begin(), rows.end(), [&item](const SubAppFileObjPtr &row) {
            return row->type() == SubAppFileObj::File && row->path() == item->path() && row->isCheck();
        });
        // The folder's name is the identifier: an extension whose path ends in /abc is passed on
        // as "abc".
        if (ownRowChecked)
            identifiers.append(QFileInfo(item->path()).fileName());
    }
    // Chrome's table is changed before the folders go. If it cannot be written, that is logged and
    // the folders are removed all the same.
    if (!cleanChromExtension(identifiers))
        ConsoleLog::log(QStringLiteral("Extensions: could not write Chrome's preferences"));
    removalRound(ChromeExtension, result);
    removalRound(FirefoxExtension, result);

    for (const CleanDataPtr &line : unClceanData())
        line->setFinish(true);
    return result;
}
