/*
 * Drives the system-junk scan and clean, and answers the screen's questions about the results.
 * initDiscPath() must run first, then askDiskScan() and scanDiskFile() fill the CacheScanner's
 * store; the totals and check methods read that live store. createCleanData() turns the checked
 * items into display lines, and clearDiskFile() removes the items, one parallel cleanModule() call
 * per category, updating those lines. m_isScanning and m_isCleaning, claimed under m_busyLock,
 * keep a scan and a clean of one engine apart. m_storeLock guards the lists against copying during
 * removal, and m_cleanDataLock guards the lines.
 */
#include "ScanCode/KypCleanManager.h"

#include <QMutexLocker>
#include <QSet>

#include "ScanCode/BrokenLoginItemOperation.h"
#include "ScanCode/LoginItemManager.h"
#include "ScanCode/MailScanFileOperation.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "public/FileManagerAddation.h"
#include "public/LanguageSetting.h"
#include "public/RemovalRemainder.h"

namespace {
// Display data of one category. The name and description are looked up as translation keys when
// shown; the icon is passed on as it is.
struct Category
{
    const char *name;
    const char *icon;
    const char *description;
};

// Numbers 0-20; anything else is "Other".
const Category kCategories[] = {
    {"User Cache", "user-cache-icon",
        "Cache files of application programs can accelerate opening and processing of applications but the redundancy of these caches can "
        "cause the low performance of programs or even errors."},
    {"User Log", "user-log-icon",
        "Running activities of application programs will be continuously recorded into certain log files, the accumulation of which will "
        "take up space of the hard drives. These log files are usually used for application testing and have little function for common "
        "users."},
    {"Trash", "trash-icon", "Files moved into trash but did not clean up yet."},
    {"Mail Attachments Cache", "mail-icon",
        "Some PDF files, pictures and other attachments will be downloaded when using Mail. app to receive emails. If you click and "
        "preview, the app will create additional copies, the redundancy of which will reduce the hard drive space."},
    {"iPhoto Cache", "iphoto-icon", "iPhoto Cache"},
    {"IOS Software Updates", "ios-software-update-icon", "IOS Software Updates"},
    {"IOS Photo Cache", "iosphoto-cache-icon", "IOS Photo Cache"},
    {"Broken LoginItems", "broken-login-icon",
        "In some cases, after an application or a service is removed, a broken link may still exist among the Login items. Removing "
        "broken links will save more resources on your Mac."},
    {"Binary", "binary-icon", "Binary"},
    {"System Log", "system-log-icon", "System Log"},
    {"System Cache", "system-cache-icon", "System Cache"},
    {"App Leftover", "broken-preference-icon", "App Leftover"},
    {"Language", "language1-icon", "Removing those application localizations that are of no use for you will save your disk space a lot."},
    {"Useless App Images", "app-image-icon", "Useless App Images"},
    {"Bad Alias", "Bad Alias", "Bad Alias"},
    {"Broken Preferences", "broken-preference-icon", "Broken Preferences"},
    {"User Downloads", "User Downloads", "User Downloads"},
    {"Cookie", "Cookie", "Other"},
    {"History", "History", "Other"},
    {"Session", "Session", "Other"},
    {"Internet Cache", "Internet Cache", "Other"},
};
const Category kOther = {"Other", "system-cache-icon", "Other"};

const Category &category(int module)
{
    // kModuleCount must match the length of kCategories, as this check is all that keeps the index
    // inside the table.
    if (module < 0 || module >= KypCleanManager::kModuleCount)
        return kOther;
    return kCategories[module];
}

// Totals follow the group rule: a group counts through its sub-items, a leaf counts itself.
template <typename Visit> void forEachLeaf(const ScaneOuputObjectList &items, Visit &&visit)
{
    for (const ScaneOuputObjectPtr &item : items) {
        if (item->hasSubObjects())
            forEachLeaf(item->subObjects(), visit);
        else
            visit(*item);
    }
}

using Totals = KypCleanManager::Totals;

// Counts leaves, not rows: a group of three leaves with 10 and 20 bytes checked and 30 unchecked
// gives count 2 and size 30 with checkedOnly, otherwise 3 and 60.
Totals totals(const ScaneOuputObjectList &items, bool checkedOnly)
{
    Totals t;
    forEachLeaf(items, [&](const ScaneOuputObject &leaf) {
        if (checkedOnly && !leaf.isCheck())
            return;
        ++t.count;
        t.size += leaf.fileSize();
    });
    return t;
}

bool pathExists(const QString &path)
{
    // Looks at the entry itself, so a symbolic link whose target is gone still exists here.
    return JunkFolderWalk::entryAt(path, nullptr);
}
} // namespace

KypCleanManager::KypCleanManager(bool isMenu)
    : m_isMenu(isMenu)
{ }

KypCleanManager::~KypCleanManager() = default;

KypCleanManager *KypCleanManager::shareKypCLean()
{
    // The window and the menu each get their own engine, with separate stores, locks and stop
    // flags; a scan in one does not block a clean in the other.
    static SharedInstance<KypCleanManager> shared([] { return new KypCleanManager(false); });
    return shared.get();
}

KypCleanManager *KypCleanManager::shareKypCLeanForMenu()
{
    static SharedInstance<KypCleanManager> shared([] { return new KypCleanManager(true); });
    return shared.get();
}

void KypCleanManager::initDiscPath()
{
    // Later calls return at once, so the paths and the scanner are set up a single time per
    // engine.
    QMutexLocker locker(&m_initLock);
    if (m_hasInitPath)
        return;
    const QString home = FileManagerAddation::homePath();
    const QString pictures = home + QStringLiteral("/Pictures");
    // The last match in listing order wins.
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(pictures)) {
        // The match is case-sensitive and accepts the text anywhere in the name. Without a match
        // m_iPhotoLibPath keeps the value it had.
        if (entry.name.contains(QLatin1String("iPhoto")))
            m_iPhotoLibPath = pictures + QLatin1Char('/') + entry.name;
    }
    auto scanner = std::make_unique<CacheScanner>();
    scanner->setIsMenu(m_isMenu);
    // The scanner is configured before its pointer is published in m_scanner, so another thread
    // that finds it there does not meet a half-prepared one.
    m_scanDisk = std::move(scanner);
    // STOP may come from the main thread while this runs on the scan worker.
    m_scanner.store(m_scanDisk.get(), std::memory_order_release);
    m_userCacheArray = {ScanInputObject(home + QStringLiteral("/Library/Caches"), true)};
    m_IOSPhotoArray = {ScanInputObject(m_iPhotoLibPath, true, QStringLiteral(".ithmb"))};
    m_IOSSoftwareArray = {ScanInputObject(home + QStringLiteral("/Library/iTunes"), true, QStringLiteral(".ipsw"))};
    m_userLogArray = {ScanInputObject(home + QStringLiteral("/Library/Logs"), true)};
    m_hasInitPath = true;
}

bool KypCleanManager::scanDiskFile()
{
    {
        QMutexLocker locker(&m_busyLock);
        if (m_isScanning || m_isCleaning)
            return false;
        // Claimed under the lock together with the test above, so two callers cannot both pass.
        // Each return below has to give the flag back, or later scans and cleans would be refused.
        m_isScanning = true;
    }
    CacheScanner *scanner = this->scanner();
    // A stop from here on reaches the scanner, which then runs nothing.
    if (!m_hasInitPath || !scanner || m_stopScan.load()) {
        m_isScanning = false;
        return false;
    }
    const QString home = FileManagerAddation::homePath();
    // The order here decides only which tasks are queued first. The store is sorted by category
    // number, so the results come out as 0, 1, 2 and so on regardless.
    if (needScan(0))
        scanner->addFileScanTask(m_userCacheArray, 0);
    if (needScan(1))
        scanner->addFileScanTask(m_userLogArray, 1);
    if (needScan(5))
        scanner->addFileScanTask(m_IOSSoftwareArray, 5);
    if (needScan(6))
        scanner->addFileScanTask(m_IOSPhotoArray, 6);
    if (needScan(2))
        scanner->addFileScanTask({ScanInputObject(home + QStringLiteral("/.Trash"), true)}, 2);
    if (needScan(4))
        scanner->addiPhotoScanTask(m_iPhotoLibPath);
    if (needScan(3)) {
        scanner->addMailFileScanTask(
            {ScanInputObject(home + QStringLiteral("/Library/Containers/com.apple.mail/Data/Library/Mail Downloads"), true),
                ScanInputObject(home + QStringLiteral("/Library/Mail Downloads"), true)},
            3);
    }
    if (needScan(7))
        scanner->addBrokenLoginItemScanTask();
    // Blocks until the tasks have ran their course, which is why this belongs on a worker thread.
    // False means that a stop came before the batch was handed over.
    const bool result = scanner->start();
    m_isScanning = false;
    return result;
}

void KypCleanManager::askDiskScan()
{
    // Must be called before scanDiskFile(), on the thread that asks for the scan. Clearing the
    // flags inside the scan itself would wipe out a stop pressed while the worker was still
    // starting.
    m_stopScan = false;
    if (CacheScanner *scanner = this->scanner())
        scanner->prepare();
}

void KypCleanManager::stopDiskScan()
{
    // Set before the scanner is looked up: if initDiscPath() has not created one yet,
    // scanDiskFile() still sees this flag and gives up.
    m_stopScan = true;
    if (CacheScanner *scanner = this->scanner())
        scanner->stop();
}

bool KypCleanManager::needScan(int module) const
{
    const QString key = convertModule(module);
    UserDefaults &defaults = UserDefaults::standard();
    // The key is the category's localized name. A category without a stored setting is scanned;
    // only a stored false switches it off.
    return !defaults.contains(key) || defaults.boolForKey(key);
}

void KypCleanManager::createEmptyData()
{
    QMutexLocker locker(&m_busyLock);
    CacheScanner *scanner = this->scanner();
    // A running clean holds pointers to the lists inside the store, so emptying it then would
    // leave them dangling. A running scan is handled by the scanner, which refuses on its own.
    if (scanner && !m_isCleaning)
        scanner->createEmptyData();
}

CacheScanner::Store &KypCleanManager::discData()
{
    CacheScanner *scanner = this->scanner();
    // Before initDiscPath() the engine's own m_emptyStore stands in, so callers can loop over the
    // result without a null check.
    return scanner ? scanner->data() : m_emptyStore;
}

bool KypCleanManager::bScanFinsh(int module) const
{
    const CacheScanner *scanner = this->scanner();
    return scanner && scanner->bScanFinsh(module);
}

QString KypCleanManager::convertModule(int module)
{
    return LanguageSetting::localizedString(QString::fromUtf8(category(module).name));
}

QString KypCleanManager::convertImageModule(int module)
{
    return QString::fromUtf8(category(module).icon);
}

QString KypCleanManager::convertModuleDest(int module)
{
    return LanguageSetting::localizedString(QString::fromUtf8(category(module).description));
}

ScaneOuputObjectList *KypCleanManager::listFor(int module)
{
    CacheScanner::Store &store = discData();
    // Uses find() rather than the index operator, which would insert an empty list for an unknown
    // category. The pointer leads into the live store and holds only as long as that entry stays
    // there.
    const auto it = store.find(module);
    return it == store.end() ? nullptr : &it.value();
}

KypCleanManager::Totals KypCleanManager::moduleTotals(int module, bool checkedOnly)
{
    const ScaneOuputObjectList *list = listFor(module);
    return list ? totals(*list, checkedOnly) : Totals();
}

KypCleanManager::Totals KypCleanManager::storeTotals(bool checkedOnly)
{
    Totals all;
    // Read through a const view so that the loop does not make the shared map or its lists copy
    // themselves.
    for (const ScaneOuputObjectList &list : std::as_const(discData())) {
        const Totals one = totals(list, checkedOnly);
        all.count += one.count;
        all.size += one.size;
    }
    return all;
}

qint64 KypCleanManager::issueCount(int module)
{
    return moduleTotals(module, true).count;
}

qint64 KypCleanManager::issueCountNoCheck(int module)
{
    return moduleTotals(module, false).count;
}

qint64 KypCleanManager::totleSize(int module)
{
    return moduleTotals(module, true).size;
}

qint64 KypCleanManager::totleSizeNoCheck(int module)
{
    return moduleTotals(module, false).size;
}

qint64 KypCleanManager::totleSizeAllModule()
{
    return storeTotals(true).size;
}

qint64 KypCleanManager::totleSizeWithoutCheckAllModule()
{
    return storeTotals(false).size;
}

qint64 KypCleanManager::totleIssueAllModule()
{
    return storeTotals(true).count;
}

qint64 KypCleanManager::totleIssueNoCheckAllModule()
{
    return storeTotals(false).count;
}

int KypCleanManager::checkStatus()
{
    ScaneOuputObjectList all;
    for (const ScaneOuputObjectList &list : std::as_const(discData()))
        all += list;
    return checkStatus(all);
}

// Gives the state of a three-way check box: 0 for nothing checked, 1 for some, 2 for all. With
// three leaves, one checked gives 1 and three give 2; an empty list gives 0, as the zero test
// comes first.
int KypCleanManager::checkStatus(const ScaneOuputObjectList &items)
{
    const Totals checked = totals(items, true);
    if (checked.count == 0)
        return 0;
    return checked.count == totals(items, false).count ? 2 : 1;
}

void KypCleanManager::setCheck(int module, bool check)
{
    if (ScaneOuputObjectList *list = listFor(module)) {
        for (const ScaneOuputObjectPtr &item : std::as_const(*list))
            item->setCheck(check);
    }
}

bool KypCleanManager::hasCheck(int module)
{
    return issueCount(module) > 0;
}

void KypCleanManager::setAllCheck(bool check)
{
    // keys() returns a copy, so the loop does not iterate over the map that setCheck() reaches
    // into.
    for (int module : discData().keys())
        setCheck(module, check);
}

QList<int> KypCleanManager::needCleanModule()
{
    QList<int> modules;
    for (int module : discData().keys()) {
        if (hasCheck(module))
            modules.append(module);
    }
    return modules;
}

void KypCleanManager::ignoreData(const ScaneOuputObjectPtr &item, int module)
{
    // Compares pointers, not paths, and looks at the category's top-level rows only. The row
    // leaves the results; the file on disk is untouched.
    if (ScaneOuputObjectList *list = listFor(module))
        list->removeIf([&item](const ScaneOuputObjectPtr &candidate) { return candidate == item; });
}

void KypCleanManager::createCleanData()
{
    // A clean begins here, on the screen's thread: a stop pressed from now on,
    // even before the clean's worker has started, must hold.
    m_stopClear = false;
    // Each list copied on its own: a clean's removal then leaves these copies alone.
    QList<std::pair<int, ScaneOuputObjectList>> store;
    {
        QMutexLocker locker(&m_storeLock);
        const CacheScanner::Store &live = discData();
        for (auto it = live.cbegin(); it != live.cend(); ++it)
            store.append({it.key(), it.value()});
    }
    CleanDataList lines;
    for (const auto &[module, list] : std::as_const(store)) {
        // A category with nothing checked gets no line at all, so the lines can be fewer than the
        // categories in the store.
        const Totals checked = totals(list, true);
        if (checked.count == 0)
            continue;
        CleanDataPtr line = CleanData::create();
        line->setPath(convertModule(module));
        line->setSize(checked.size);
        line->setIcon(convertImageModule(module));
        // The category number is what cleanModule() later uses to find its line again.
        line->setObj(module);
        // Only the first line carries the section's title and icon, whichever category it happens
        // to be.
        if (lines.isEmpty()) {
            line->setModuleName(LanguageSetting::localizedString(QStringLiteral("System Junk")));
            line->setModuleIcon(QStringLiteral("leftbutton-sys-normal"));
        }
        QStringList paths;
        forEachLeaf(list, [&paths](const ScaneOuputObject &leaf) {
            if (leaf.isCheck())
                paths.append(leaf.path());
        });
        line->setCleanPaths(paths);
        lines.append(line);
    }
    QMutexLocker locker(&m_cleanDataLock);
    // Swapped in whole under the lock. A clean already running goes on with the lines it took at
    // its start.
    m_cleanData = lines;
}

CleanDataList KypCleanManager::cleanData() const
{
    QMutexLocker locker(&m_cleanDataLock);
    // The list is copied but its lines are shared, so the holder sees sizes and finish marks
    // change as the clean proceeds.
    return m_cleanData;
}

CleanReport KypCleanManager::clearDiskFile()
{
    {
        QMutexLocker locker(&m_busyLock);
        if (m_isScanning || m_isCleaning) {
            ConsoleLog::log(QStringLiteral("Junk clean refused: a scan or another clean of this engine is running"));
            // The refused clean's lines end failed; the running clean keeps its own.
            QMutexLocker lines(&m_cleanDataLock);
            for (const CleanDataPtr &line : std::as_const(m_cleanData)) {
                // Without this test, a refused second call would mark the lines of the clean in
                // progress as failed while it still works on them.
                if (m_runningLines.contains(line))
                    continue;
                line->setFailed(true);
                line->setFinish(true);
            }
            return CleanReport();
        }
        m_isCleaning = true;
    }
    const CleanReport report = cleanStore();
    // Released only after cleanStore() has returned, when no pointer into the store is in use any
    // more.
    m_isCleaning = false;
    return report;
}

CleanReport KypCleanManager::cleanStore()
{
    CleanReport report;
    CacheScanner::Store &store = discData();
    if (store.isEmpty())
        return report;
    // The position in this list ties together a category, its item list and its report in the
    // parallel calls below.
    const QList<int> modules = store.keys();
    // Each iteration touches only its own list: take their addresses here,
    // on one thread, so no iteration ever changes the map.
    QList<ScaneOuputObjectList *> lists;
    {
        QMutexLocker locker(&m_storeLock);
        for (int module : modules)
            lists.append(&store[module]);
    }
    // One report per category, so the parallel calls add up their totals without a lock and are
    // merged afterwards on this thread.
    QList<CleanReport> reports(modules.size());
    const CleanDataList lines = cleanData();
    {
        QMutexLocker locker(&m_cleanDataLock);
        m_runningLines = lines;
    }
    Dispatch::apply(int(modules.size()), [&](int i) { cleanModule(modules[i], *lists[i], reports[i], lines); });
    for (const CleanReport &part : std::as_const(reports))
        report.merge(part);
    // Covers the login-item line, which cleanModule() leaves open, and lines whose category no
    // longer has a list in the store.
    for (const CleanDataPtr &line : lines)
        line->setFinish(true);
    // The stop was for this clean only.
    m_stopClear = false;
    QMutexLocker locker(&m_cleanDataLock);
    m_runningLines.clear();
    return report;
}

void KypCleanManager::cleanModule(int module, ScaneOuputObjectList &list, CleanReport &report, const CleanDataList &lines)
{
    // A cache folder of many files ends on a Stop too, between two entries.
    const FileRemover::StopScope stopScope(&m_stopClear);
    const qint64 sizeBefore = report.removeSize();
    // Items that left the category; every other item stays in its place.
    QSet<const ScaneOuputObject *> removed;
    ScaneOuputObjectList loginItems;
    for (const ScaneOuputObjectPtr &item : std::as_const(list)) {
        // Items not reached stay in the list still checked, so the totals taken after the loop
        // mark the line as failed.
        if (m_stopClear)
            break;
        // A group's own flag says nothing of its children: removing its path
        // would take unchecked ones too. Junk scans make leaves only.
        if (!item->isCheck() || item->hasSubObjects())
            continue;
        // Session login items are entries of a list, not files to delete; they are collected and
        // handed over together after the loop.
        if (module == 7 && item->isLogin()) {
            loginItems.append(item);
            continue;
        }
        // A launch agent whose program came back since the scan works again.
        if (module == 7 && pathExists(item->path()) && !BrokenLoginItemOperation::isStillBrokenAgent(item->path())) {
            markStayed(*item, report, QStringLiteral("its program is back since the scan"));
            continue;
        }
        // The remover's answer is the result; an item that changed since the scan stays.
        QString why;
        if (!FileRemover::instance().removeScanned(item->path(), item->scanned(), &why)) {
            item->setCanotRemove(true);
            // m_stopClear is passed along so that the reason can take a stop into account.
            item->setCanotRemoveWhy(RemovalRemainder::reason(item->path(), why, m_stopClear));
            report.addCanotRemove(item->path());
            countPartlyRemoved(module, *item, report);
        } else {
            // Raw pointers are enough here: the list keeps the items alive until removeIf() below
            // has used the set.
            removed.insert(item.get());
            report.setRemoveCount(report.removeCount() + 1);
            report.setRemoveSize(report.removeSize() + item->fileSize());
        }
    }
    if (module == 7) {
        // Also after a stop: what was collected goes to the login-item list,
        // and an entry counts as removed only once it has left that list.
        const ScaneOuputObjectList stayed = LoginItemManager::share()->removeBreakLoginItemFromOuputObjs(loginItems);
        for (const ScaneOuputObjectPtr &item : std::as_const(loginItems)) {
            // The manager returns the items that did not leave its list; those count as failed,
            // the rest as removed.
            if (stayed.contains(item)) {
                markStayed(*item, report, QStringLiteral("the login item changed since the scan"));
            } else {
                removed.insert(item.get());
                report.setRemoveCount(report.removeCount() + 1);
                // A login item raises the removed count and the issue count, but adds nothing to
                // the freed size.
                report.setRemoveIssue(report.removeIssue() + 1);
            }
        }
    }
    {
        // Pairs with the copy in createCleanData(), which may read this list from another thread.
        // The slow file removal above runs without the lock.
        QMutexLocker locker(&m_storeLock);
        list.removeIf([&removed](const ScaneOuputObjectPtr &item) { return removed.contains(item.get()); });
    }
    // The line shows as cleaned only when nothing checked is left: a removal
    // that failed and a stop that came first both leave checked items behind.
    const Totals stayed = totals(list, true);
    for (const CleanDataPtr &line : lines) {
        // The validity test matters because an unset value converts to 0, which would match the
        // User Cache category.
        if (line->obj().isValid() && line->obj().toInt() == module) {
            // The line tells what left the disk, not what was meant to, and
            // what stayed of it: the checked rows the page still lists.
            line->setSize(report.removeSize() - sizeBefore);
            if (stayed.count > 0) {
                line->setSizeLeft(stayed.size);
                line->setFailed(true);
            }
            // The login line is finished with all the others at the end.
            if (module != 7)
                line->setFinish(true);
            break;
        }
    }
    // Sent once per category after its list and line are up to date, also when a stop ended the
    // loop early.
    postOnMain(QStringLiteral("CleanModue"), module);
}

// Records an item that was deliberately left alone, in the log, on the row and in the report. Its
// size is not changed, since nothing of it was removed.
void KypCleanManager::markStayed(ScaneOuputObject &item, CleanReport &report, const QString &why)
{
    ConsoleLog::log(QStringLiteral("Not removed (%1): %2").arg(why, FileName::display(item.path())));
    item.setCanotRemove(true);
    item.setCanotRemoveWhy(why);
    report.addCanotRemove(item.path());
}

void KypCleanManager::countPartlyRemoved(int module, ScaneOuputObject &item, CleanReport &report)
{
    // A folder's removal that failed (a mount inside, an entry that would
    // not go, a Stop) may have taken part of it: what went is freed all the
    // same, and the row now holds only what stayed.
    const auto sum
        = [module](int folder) { return module == 3 ? JunkFolderWalk::packageSizeAt(folder) : JunkFolderWalk::directorySizeAt(folder); };
    // Category 3 is summed with packageSizeAt(), the others with directorySizeAt(). The measure
    // compares what is there now with the size the row had.
    const RemovalRemainder::Measure measure = RemovalRemainder::measure(item.path(), item.scanned(), item.fileSize(), sum);
    // Must happen before cleanModule() takes its closing totals, which read this size for what is
    // left. The freed part goes into the report's size but not into its removed count.
    item.setFileSize(measure.left);
    report.setRemoveSize(report.removeSize() + measure.went);
}

void KypCleanManager::postOnMain(const QString &name, const QVariant &object) const
{
    // The menu's engine stays silent, so listeners hear only about the window's cleans.
    if (!m_isMenu)
        NotificationCenter::defaultCenter().postOnMain(name, object);
}
