#include "uninstaller/SearchApplications.h"

#include "platform/BrowserProcesses.h"
#include "platform/SharedInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include "platform/AliasFile.h"
#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/LoginItemStore.h"
#include "platform/NotificationCenter.h"
#include "platform/OutsideFile.h"
#include "platform/PlistCodec.h"
#include "platform/RealHome.h"
#include "platform/UserDefaults.h"
#include "platform/ZipArchiveReader.h"
#include "public/CommonFunction.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "uninstaller/ApplicationCatalog.h"
#include "uninstaller/InstallerScaner.h"
#include "uninstaller/LeftoverMatch.h"
#include "uninstaller/OwnTrashMoves.h"
#include "uninstaller/SystemRoot.h"

namespace {
const QString kIgnoreList = QStringLiteral("UninstallerIgnoreList");
const QString kIgnoreSystemApp = QStringLiteral("IgnoreSystemApp");
const QString kRemoveImmediate = QStringLiteral("REMOVE_IMMEDIATE4");
const QString kSystemPrefix = QStringLiteral("com.apple.");

// Whether anything, a dangling link included, is at the path.
bool existsAt(const QString &path)
{
    JunkFolderWalk::Entry entry;
    return JunkFolderWalk::entryAt(path, &entry);
}

// A folder by its tree, anything else by its own size; 0 when nothing is there.
qint64 sizeOfPath(const QString &path)
{
    JunkFolderWalk::Entry entry;
    if (!JunkFolderWalk::entryAt(path, &entry))
        return 0;
    return entry.isDir && !entry.isLink ? CommonFunction::directorySize(path) : entry.size;
}

SubAppFileObjPtr fileRow(const QString &path, qint64 size, bool noFile)
{
    SubAppFileObjPtr row = SubAppFileObj::create();
    row->setPath(path);
    row->setSize(size);
    row->setNoFile(noFile);
    row->setIcon(path);
    row->setScanned(ScannedIdentity::of(path));
    return row;
}

// The keys an application is matched by, for claimedByOther.
QStringList ownNames(const AppItemPtr &item, const QString &word)
{
    return {word, item->nameWithoutExtension(), LeftoverMatch::shortKey(item->bundleID())};
}

// A property list as a dictionary, with whether it was binary; false when
// the file is missing, unreadable or not a dictionary.
bool readDictionary(const QString &path, QVariantMap *dictionary, bool *binary)
{
    const OutsideFile::Result file = OutsideFile::read(path);
    if (!file.ok)
        return false;
    const QByteArray &bytes = file.bytes;
    const QVariant value = PlistCodec::fromData(bytes);
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    *dictionary = value.toMap();
    *binary = PlistCodec::isBinary(bytes);
    return true;
}

// Finishes the clean lines whose token is this item or row.
template <typename Ptr> void finishLine(const CleanDataList &lines, const Ptr &token, bool failed)
{
    for (const CleanDataPtr &line : lines) {
        if (line->obj().metaType() == QMetaType::fromType<Ptr>() && line->obj().value<Ptr>() == token) {
            if (failed)
                line->setFailed(true);
            line->setFinish(true);
        }
    }
}
QVariant tokenOf(const AppItemPtr &item)
{
    return QVariant::fromValue(item);
}

QVariant tokenOf(const SubAppFileObjPtr &row)
{
    return QVariant::fromValue(row);
}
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
    static SharedInstance<SearchApplications> shared([] { return new SearchApplications(QStringLiteral("SAVEPATH"), true); });
    return shared.get();
}

SearchApplications::SearchApplications(const QString &key, bool forAdware)
    : m_key(key)
    , m_forAdware(forAdware)
{
    loadDockIconApps();
    restoreCannotObjs();
}

void SearchApplications::restoreCannotObjs()
{
    SubAppFileObjList rows;
    for (const QVariant &element : UserDefaults::standard().arrayForKey(m_key)) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = element.toMap();
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (path.isEmpty() || !existsAt(path))
            continue;
        SubAppFileObjPtr row = fileRow(path, entry.value(QStringLiteral("size")).toLongLong(), false);
        row->setCannotRemoved(true);
        rows.append(row);
    }
    QMutexLocker locker(&m_listLock);
    m_cannotObjs = rows;
}

void SearchApplications::setDone()
{
    QMutexLocker locker(&m_waitLock);
    m_done.store(true);
    m_waitChanged.wakeAll();
}

void SearchApplications::waitFinish()
{
    QMutexLocker locker(&m_waitLock);
    m_bStop.store(false);
    while (!m_done.load() && !m_bStop.load())
        m_waitChanged.wait(&m_waitLock);
}

void SearchApplications::stopWait()
{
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
    QMutexLocker locker(&m_listLock);
    return m_allTheApplicationPath;
}

AppItemList SearchApplications::allApplicationsForUninstall() const
{
    QMutexLocker locker(&m_listLock);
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
    QMutexLocker locker(&m_listLock);
    m_apps.clear();
}

void SearchApplications::ignoreData(const AppItemPtr &item)
{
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
    if (!m_forAdware)
        InstallerScaner::shareInstance()->waitFinish();
    postProgress(loadingText());
    m_done.store(false);

    QStringList folders;
    for (const QString &path : paths) {
        AppItemPtr item = singleItem(path);
        if (!item) {
            if (QFileInfo(path).isDir())
                folders.append(path);
            continue;
        }
        postProgress(path);
        const AppItemList current = allApplicationsForUninstall();
        const bool listed = std::any_of(current.begin(), current.end(), [&](const AppItemPtr &a) { return a->path() == item->path(); });
        if (listed)
            continue;
        item->setSize(directorySize(item->path()));
        QMutexLocker locker(&m_listLock);
        (m_signalMode.load() ? m_apps : m_allTheApplicationPath).append(item);
    }

    if (!folders.isEmpty()) {
        startCatalogSearch(folders);
        return;
    }
    AppItemList chosen;
    {
        QMutexLocker locker(&m_listLock);
        chosen = m_apps;
    }
    const LeftoverRules rules = uninstallerRules();
    for (const AppItemPtr &item : chosen) {
        if (!item->hasFileDatas())
            item->setFileDatas(leftoverRows(item, rules));
    }
    setDone();
}

void SearchApplications::startCatalogSearch(const QStringList &folders)
{
    const AppItemList inventory = allApplications();
    if (!inventory.isEmpty()) {
        for (const AppItemPtr &item : inventory)
            item->setItemEnable(false);
        setDone();
        return;
    }
    Dispatch::async([this, folders] { catalogFinished(folders); });
}

void SearchApplications::catalogFinished(const QStringList &folders)
{
    // The home folder as a scope means its Applications folder.
    const QString home = RealHome::path();
    QStringList roots;
    for (const QString &folder : folders)
        roots.append(QDir::cleanPath(folder) == QDir::cleanPath(home) ? home + QStringLiteral("/Applications") : folder);

    const QStringList ignored = UserDefaults::standard().stringArrayForKey(kIgnoreList);
    const bool ignoreSystem = UserDefaults::standard().boolForKey(kIgnoreSystemApp);
    AppItemList found;
    AppItemList toMeasure;
    for (const ApplicationCatalog::Entry &entry : ApplicationCatalog::findApplications(roots)) {
        if (!m_forAdware && ignored.contains(entry.path))
            continue;
        if (ignoreSystem && entry.bundleID.startsWith(kSystemPrefix))
            continue;
        AppItemPtr item = AppItem::create();
        item->setPath(entry.path);
        postProgress(entry.path);
        item->setName(QFileInfo(entry.path).fileName());
        item->setBundleID(entry.bundleID);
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
        m_allTheApplicationPath = found;
    }
    if (found.isEmpty()) {
        useQueueScanApp(SystemRoot::applicationsPath());
        return;
    }
    setDone();
    if (!toMeasure.isEmpty())
        measureInBackground(toMeasure);
}

void SearchApplications::measureInBackground(const AppItemList &items)
{
    Dispatch::async([items] {
        for (const AppItemPtr &item : items)
            item->startLoadSize();
        NotificationCenter::defaultCenter().postOnMain(sizeUpdateNotification(), QVariant::fromValue(items));
    });
}

void SearchApplications::useQueueScanApp(const QString &root)
{
    AppItemList found;
    QStringList chosenPaths;
    {
        QMutexLocker locker(&m_listLock);
        for (const AppItemPtr &item : m_apps)
            chosenPaths.append(item->path());
    }
    AppItemList alsoChosen;
    for (const QString &path : ApplicationCatalog::walkApplications(root)) {
        AppItemPtr item = appItem(path);
        item->setIsSelected(AppItem::None);
        found.append(item);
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

SubAppFileObjList SearchApplications::cannotObjs() const
{
    QMutexLocker locker(&m_listLock);
    return m_cannotObjs;
}

void SearchApplications::persistCannotObjs(const SubAppFileObjList &rows)
{
    QVariantList list;
    for (const SubAppFileObjPtr &row : rows)
        list.append(QVariantMap{{QStringLiteral("path"), row->path()}, {QStringLiteral("size"), row->size()}});
    UserDefaults::standard().setValue(m_key, list);
    if (!UserDefaults::standard().synchronize())
        ConsoleLog::log(QStringLiteral("Uninstaller: could not save the rows left to remove by hand"));
}

void SearchApplications::updateCannotObj()
{
    QMutexLocker locker(&m_listLock);
    m_cannotObjs.removeIf([](const SubAppFileObjPtr &row) { return !existsAt(row->path()); });
    persistCannotObjs(m_cannotObjs);
}

void SearchApplications::recordCannotRemove(const SubAppFileObjPtr &row)
{
    QMutexLocker locker(&m_listLock);
    const bool known = std::any_of(
        m_cannotObjs.begin(), m_cannotObjs.end(), [&](const SubAppFileObjPtr &other) { return other->path() == row->path(); });
    if (!known) {
        m_cannotObjs.prepend(row);
        persistCannotObjs(m_cannotObjs);
    }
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

AppItemPtr SearchApplications::appItem(const QString &bundlePath)
{
    const QVariantMap info = ApplicationCatalog::infoDictionary(bundlePath);
    AppItemPtr item = AppItem::create();
    item->setImage(bundlePath);
    item->setPath(bundlePath);
    item->setIsSelected(AppItem::All);
    item->setName(QFileInfo(bundlePath).fileName());
    const QVariant identifier = info.value(QStringLiteral("CFBundleIdentifier"));
    const QVariant executable = info.value(QStringLiteral("CFBundleExecutable"));
    item->setBundleID(identifier.typeId() == QMetaType::QString ? identifier.toString() : QString());
    item->setExecutableString(executable.typeId() == QMetaType::QString ? executable.toString() : QString());
    item->setIsSystemApp(item->bundleID().startsWith(kSystemPrefix));
    return item;
}

QStringList SearchApplications::homeCommonFolders()
{
    const QString home = RealHome::path();
    return {
        home + QStringLiteral("/Library"),
        home + QStringLiteral("/Library/Preferences"),
        home + QStringLiteral("/Library/Caches"),
        home + QStringLiteral("/Library/Containers"),
        home + QStringLiteral("/Library/Application Support/CrashReporter"),
        home + QStringLiteral("/Library/Saved Application State"),
        home + QStringLiteral("/Library/Logs/CrashReporter"),
        home + QStringLiteral("/Library/Logs"),
        home + QStringLiteral("/Library/Logs/DiagnosticReports"),
    };
}

QStringList SearchApplications::commonFolders()
{
    const QString library = SystemRoot::libraryPath();
    return homeCommonFolders()
        + QStringList{
            library,
            library + QStringLiteral("/StartupItems"),
            library + QStringLiteral("/LaunchDaemons"),
            library + QStringLiteral("/LaunchAgents"),
            library + QStringLiteral("/Documentation/Applications"),
            library + QStringLiteral("/Application Support"),
        };
}

QString SearchApplications::supportFolder()
{
    return RealHome::path() + QStringLiteral("/Library/Application Support");
}

QStringList SearchApplications::privateFolders()
{
    // The per-user temporary folder; its cache sibling only where the folder
    // is laid out as ".../T" and ".../C" (elsewhere the parent could be "/").
    const QString temporary = QDir::cleanPath(QDir::tempPath());
    const QFileInfo info(temporary);
    if (info.fileName() == QLatin1String("T"))
        return {temporary, info.path() + QStringLiteral("/C")};
    return {temporary};
}

QString SearchApplications::launchAgentsFolder()
{
    return RealHome::path() + QStringLiteral("/Library/LaunchAgents");
}

QString SearchApplications::dockPlistPath()
{
    return RealHome::path() + QStringLiteral("/Library/Preferences/com.apple.dock.plist");
}

QString SearchApplications::loginWindowPlistPath()
{
    return RealHome::path() + QStringLiteral("/Library/Preferences/loginwindow.plist");
}

QStringList SearchApplications::getCommonFilesByBundleAndKeyWords(const QString &bundleID, const QString &word, const QStringList &folders)
{
    QStringList matches;
    for (const QString &folder : folders) {
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
            if (LeftoverMatch::matchesCommon(entry.name, bundleID, word))
                matches.append(folder + QLatin1Char('/') + entry.name);
        }
    }
    return matches;
}

QStringList SearchApplications::getSupportFilesByBundleAndKeyWords(
    const QString &bundleID, const QString &word, const QString &folder, bool roop)
{
    QStringList matches;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        const QString path = folder + QLatin1Char('/') + entry.name;
        if (LeftoverMatch::matchesSupport(entry.name, bundleID, word))
            matches.append(path);
        else if (roop && entry.isDir && !entry.isLink && LeftoverMatch::isVendorFolder(entry.name, bundleID))
            matches.append(getSupportFilesByBundleAndKeyWords(bundleID, word, path, false));
    }
    return matches;
}

QStringList SearchApplications::getPrivateByBundleAndKeyWords(const QString &bundleID, const QStringList &folders)
{
    QStringList matches;
    for (const QString &folder : folders) {
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
            if (LeftoverMatch::matchesPrivate(entry.name, bundleID))
                matches.append(folder + QLatin1Char('/') + entry.name);
        }
    }
    return matches;
}

QString SearchApplications::getAppPathFromExe(const QString &path)
{
    return LeftoverMatch::getAppPathFromExe(path);
}

SubAppFileObjList SearchApplications::searchAppServer(const AppItemPtr &item)
{
    return searchAppServer(item, LeftoverRules::uninstaller());
}

SubAppFileObjList SearchApplications::searchAppServer(const AppItemPtr &item, const LeftoverRules &rules)
{
    SubAppFileObjList rows;
    const QString folder = launchAgentsFolder();
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        if (entry.isDir || !LeftoverMatch::isAgentFile(entry.name))
            continue;
        const QString plist = folder + QLatin1Char('/') + entry.name;
        if (LeftoverMatch::claimedByOther(
                entry.name, item->bundleID(), ownNames(item, item->executableString()), item->path(), rules.installed, Qt::CaseInsensitive))
            continue;
        const QVariant value = PlistCodec::fromFile(plist);
        if (value.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap agent = value.toMap();
        const QString program = LeftoverMatch::agentProgram(agent);
        SubAppFileObjPtr row = SubAppFileObj::create();
        row->setType(SubAppFileObj::LaunchAgent);
        row->setPath(plist);
        const QString label = agent.value(QStringLiteral("Label")).toString();
        row->setIdentifier(label);
        row->setNoFile(true);
        // The row counts its property list; a program inside the bundle is
        // counted by the bundle's row.
        row->setSize(entry.size);
        row->setScanned(ScannedIdentity::fromEntry(entry));
        if (LeftoverMatch::agentBelongsByProgram(program, item->path())) {
            row->setIcon(program);
        } else if (LeftoverMatch::agentBelongsByName(entry.name, item->bundleID())
            || (rules.vendorAgents
                && LeftoverMatch::agentBelongsByVendor(label, item->bundleID(), item->nameWithoutExtension(), rules.installed))) {
            const QString appPath = LeftoverMatch::getAppPathFromExe(program);
            row->setAppPath(appPath);
            row->setIcon(appPath);
        } else {
            continue;
        }
        rows.append(row);
    }
    return rows;
}

bool SearchApplications::hasLogin(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QList<LoginItemEntry> items = LoginItemStore::shared().items();
    return std::any_of(items.begin(), items.end(), [&](const LoginItemEntry &entry) { return entry.name == name; });
}

void SearchApplications::loadDockIconApps()
{
    const QVariant dock = PlistCodec::fromFile(dockPlistPath());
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
    QMutexLocker locker(&m_listLock);
    const int index = LeftoverMatch::dockEntryIndex(m_dockApps, key);
    return index < 0 ? QVariant() : m_dockApps.at(index);
}

SubAppFileObjList SearchApplications::deleteFiles(const AppItemPtr &item) const
{
    return leftoverRows(item, uninstallerRules());
}

LeftoverRules SearchApplications::uninstallerRules() const
{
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
    AppItemList listed = allApplications();
    {
        QMutexLocker locker(&m_listLock);
        listed += m_apps;
    }
    for (const AppItemPtr &item : listed) {
        if (seen.contains(item->path()))
            continue;
        seen.append(item->path());
        installed.append({item->nameWithoutExtension(), LeftoverMatch::vendorOf(item->bundleID()), item->bundleID(), item->path()});
    }
    return installed;
}

SubAppFileObjList SearchApplications::leftoverRows(const AppItemPtr &item, const LeftoverRules &rules)
{
    const QString word = item->executableString().isEmpty() ? item->name() : item->executableString();
    const QString bareName = item->nameWithoutExtension();
    const bool checked = rules.checkAll || item->isSelected() == AppItem::All;
    SubAppFileObjList rows;

    SubAppFileObjPtr bundleRow = fileRow(item->path(), item->size(), true);
    if (rules.ownProductException && QFileInfo(item->name()).fileName().contains(QLatin1String("Moravel"))) {
        bundleRow->setIsCheck(checked);
        return {bundleRow};
    }

    const QString bundleID = item->bundleID();
    if (LeftoverMatch::installedElsewhere(bundleID, item->path(), rules.installed)) {
        // Another copy stays installed and uses the same settings.
        if (!rules.bundleRows)
            return {};
        SubAppFileObjList own = {bundleRow};
        if (!item->aliasPath().isEmpty())
            own.append(fileRow(item->aliasPath(), sizeOfPath(item->aliasPath()), false));
        for (const SubAppFileObjPtr &row : own)
            row->setIsCheck(checked);
        return own;
    }
    const QStringList names = ownNames(item, word);
    const auto othersOwn = [&](const QString &path) {
        return LeftoverMatch::claimedByOther(QFileInfo(path).fileName(), bundleID, names, item->path(), rules.installed);
    };
    QStringList matches = getCommonFilesByBundleAndKeyWords(bundleID, word, rules.systemFolders ? commonFolders() : homeCommonFolders());
    matches += getSupportFilesByBundleAndKeyWords(bundleID, word, supportFolder(), true);
    if (rules.temporaryFolders)
        matches += getPrivateByBundleAndKeyWords(bundleID, privateFolders());
    matches.removeIf(othersOwn);

    QStringList seen = {item->path()};
    if (!item->aliasPath().isEmpty())
        seen.append(item->aliasPath());
    if (rules.installerFiles) {
        for (const QString &installer : InstallerScaner::shareInstance()->installPaths()) {
            if (!seen.contains(installer) && LeftoverMatch::matchesInstaller(QFileInfo(installer).fileName(), bareName)
                && !othersOwn(installer)) {
                seen.append(installer);
                rows.append(fileRow(installer, sizeOfPath(installer), true));
            }
        }
    }
    for (const QString &match : matches) {
        if (!seen.contains(match)) {
            seen.append(match);
            rows.append(fileRow(match, sizeOfPath(match), false));
        }
    }
    if (rules.bundleRows) {
        rows.append(bundleRow);
        if (!item->aliasPath().isEmpty())
            rows.append(fileRow(item->aliasPath(), sizeOfPath(item->aliasPath()), false));
    }
    if (rules.sorted)
        ItemSort::sort(rows, &SubAppFileObj::compare);

    if (hasLogin(bareName)) {
        SubAppFileObjPtr login = SubAppFileObj::create();
        login->setType(SubAppFileObj::LoginItem);
        login->setIcon(item->image());
        login->setPath(QStringLiteral("%1 Login Item").arg(bareName));
        login->setSize(rules.loginItemSize);
        rows.append(login);
    }
    if (LeftoverMatch::dockEntryIndex(rules.dockApps, bundleID) >= 0) {
        SubAppFileObjPtr dock = SubAppFileObj::create();
        dock->setType(SubAppFileObj::DockIcon);
        dock->setIcon(item->image());
        dock->setPath(QStringLiteral("%1 Dock Icon").arg(bareName));
        dock->setSize(rules.dockItemSize);
        rows.append(dock);
    }
    rows += searchAppServer(item, rules);
    for (const SubAppFileObjPtr &row : rows)
        row->setIsCheck(checked);
    return rows;
}

bool SearchApplications::hasCheck() const
{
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
    qint64 total = 0;
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (row->isCheck())
            total += row->size();
    }
    return total;
}

qint64 SearchApplications::selectCount()
{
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
        if (item->checkStatus() != AppItem::None)
            out.append(item);
    }
    return out;
}

void SearchApplications::createCleanData()
{
    CleanDataList lines;
    for (const AppItemPtr &item : allApplicationsForUninstall()) {
        if (appCheckCount2(item) <= 0)
            continue;
        CleanDataPtr line = CleanData::create();
        line->setPath(item->name());
        line->setIcon(item->image());
        line->setObj(tokenOf(item));
        if (lines.isEmpty()) {
            line->setModuleIcon(QStringLiteral("leftbutton-uninstall-normal"));
            line->setModuleName(LanguageSetting::localizedString(QStringLiteral("UNINSTALLER")));
        }
        qint64 size = 0;
        for (const SubAppFileObjPtr &row : item->fileDatas()) {
            if (row->isCheck()) {
                line->addCleanPath(row->path());
                size += row->size();
            }
        }
        line->setSize(size);
        lines.append(line);
    }
    QMutexLocker locker(&m_listLock);
    m_unClceanData = lines;
}

CleanDataList SearchApplications::unClceanData() const
{
    QMutexLocker locker(&m_listLock);
    return m_unClceanData;
}

CleanResultPtr SearchApplications::cleanApps()
{
    m_stop.store(false);
    CleanResultPtr result = CleanResult::create();
    AppItemList removed;
    const CleanDataList lines = unClceanData();
    {
        QMutexLocker locker(&m_lock);
        for (const AppItemPtr &item : allApplicationsForUninstall()) {
            if (m_stop.load())
                break;
            const bool ok = removeAppItem(item, &removed, result);
            finishLine(lines, item, !ok);
        }
    }
    if (!removed.isEmpty()) {
        AppItemList remaining = allApplicationsForUninstall();
        remaining.removeIf([&removed](const AppItemPtr &item) { return removed.contains(item); });
        replaceList(remaining);
    }
    for (const CleanDataPtr &line : lines)
        line->setFinish(true);
    return result;
}

bool SearchApplications::removeAppItem(const AppItemPtr &item, AppItemList *removed, const CleanResultPtr &result)
{
    const bool immediate = UserDefaults::standard().boolForKey(kRemoveImmediate);
    const CleanDataList lines = unClceanData();
    const bool hadRows = item->hasFileDatas();
    bool filesGone = true;
    bool entriesGone = true;
    SubAppFileObjList handled;
    for (const SubAppFileObjPtr &row : item->fileDatas()) {
        if (!row->isCheck())
            continue;
        bool gone = false;
        bool agentPresent = false;
        switch (row->type()) {
        case SubAppFileObj::LoginItem:
            gone = removeItem(item);
            break;
        case SubAppFileObj::DockIcon:
            gone = removeAppsFromDock(item->bundleID());
            break;
        case SubAppFileObj::LaunchAgent:
            agentPresent = existsAt(row->path());
            gone = removeServer(row, item->path());
            break;
        case SubAppFileObj::File: {
            // A file gone before the removal is not counted as removed here.
            const bool present = existsAt(row->path());
            gone = !present || removeFileRow(row, item, immediate);
            if (gone) {
                if (present)
                    result->setTotleSize(result->totleSize() + row->size());
            } else {
                handled.append(row);
                row->setCannotRemoved(true);
                row->setIsCheck(false);
                recordCannotRemove(row);
                filesGone = false;
            }
            break;
        }
        default:
            finishLine(lines, row, false);
            continue;
        }
        if (gone) {
            handled.append(row);
            if (agentPresent)
                result->setTotleSize(result->totleSize() + row->size());
            result->addRemoveObj(tokenOf(row));
            result->setFileCount(result->fileCount() + 1);
        } else if (row->type() != SubAppFileObj::File) {
            // The entry stays with its application, to be tried again.
            entriesGone = false;
            ConsoleLog::log(QStringLiteral("Uninstaller: could not remove \"%1\" of %2").arg(row->path(), item->path()));
        }
        finishLine(lines, row, !gone);
    }
    item->removeFileDatas(handled);
    if (item->isSelected() == AppItem::All && hadRows && entriesGone && removed)
        removed->append(item);
    item->setIsSelected(AppItem::None);
    return filesGone && entriesGone;
}

bool SearchApplications::removeFileRow(const SubAppFileObjPtr &row, const AppItemPtr &item, bool immediate)
{
    if (!row->stillAsScanned()) {
        ConsoleLog::log(QStringLiteral("Uninstaller: \"%1\" is not what was found when it was listed; left in place").arg(row->path()));
        return false;
    }
    FileRemover &remover = FileRemover::instance();
    if (immediate)
        return remover.removeItem(row->path());
    // The Trash watcher leaves alone what the user just chose to keep of it.
    const bool bundle = row->path() == item->path();
    if (bundle)
        OwnTrashMoves::shared().noteBefore(row->path());
    QString trashed;
    const bool moved = remover.moveToTrash(row->path(), &trashed);
    if (bundle && moved)
        OwnTrashMoves::shared().noteAfter(trashed);
    return moved;
}

bool SearchApplications::removeItem(const AppItemPtr &item)
{
    const bool loginItemsGone = removeLoginItemsNamed(item->nameWithoutExtension());
    const QString path = item->path();
    if (path.isEmpty())
        return loginItemsGone;
    const bool entriesGone = removeLoginWindowEntries([&path](const QVariantMap &entry) {
        return entry.value(QStringLiteral("Path")).typeId() == QMetaType::QString && entry.value(QStringLiteral("Path")).toString() == path;
    });
    return loginItemsGone && entriesGone;
}

bool SearchApplications::removeLoginItemsNamed(const QString &name)
{
    if (name.isEmpty())
        return true;
    LoginItemStore &store = LoginItemStore::shared();
    const auto named = [&name](const LoginItemEntry &entry) { return entry.name == name; };
    const QList<LoginItemEntry> before = store.items();
    if (std::none_of(before.begin(), before.end(), named))
        return true;
    if (store.removeIf(named) < 0)
        return false;
    const QList<LoginItemEntry> after = store.items();
    return std::none_of(after.begin(), after.end(), named);
}

bool SearchApplications::removeLoginWindowEntries(const std::function<bool(const QVariantMap &)> &pick)
{
    const QString loginWindow = loginWindowPlistPath();
    const QString key = QStringLiteral("AutoLaunchedApplicationDictionary");
    QVariantMap dictionary;
    bool binary = false;
    if (!readDictionary(loginWindow, &dictionary, &binary) || dictionary.value(key).typeId() != QMetaType::QVariantList)
        return true;
    const auto picked = [&pick](const QVariant &element) { return element.typeId() == QMetaType::QVariantMap && pick(element.toMap()); };
    QVariantList entries = dictionary.value(key).toList();
    if (entries.removeIf(picked) == 0)
        return true;
    dictionary.insert(key, entries);
    QVariantMap check;
    if (!PlistCodec::writeFile(loginWindow, dictionary, binary) || !readDictionary(loginWindow, &check, &binary))
        return false;
    const QVariantList left = check.value(key).toList();
    return std::none_of(left.begin(), left.end(), picked);
}

bool SearchApplications::removeAppsFromDock(const QString &key)
{
    {
        QMutexLocker locker(&m_listLock);
        const int known = LeftoverMatch::dockEntryIndex(m_dockApps, key);
        if (known >= 0)
            m_dockApps.removeAt(known);
    }
    return removeDockEntry(key);
}

bool SearchApplications::removeDockEntry(const QString &key)
{
    const QString file = dockPlistPath();
    const QString appsKey = QStringLiteral("persistent-apps");
    QVariantMap dock;
    bool binary = false;
    if (!readDictionary(file, &dock, &binary))
        return false;
    QVariantList apps = dock.value(appsKey).toList();
    const int index = LeftoverMatch::dockEntryIndex(apps, key);
    if (index < 0)
        return true;
    apps.removeAt(index);
    dock.insert(appsKey, apps);
    QVariantMap check;
    if (!PlistCodec::writeFile(file, dock, binary) || !readDictionary(file, &check, &binary))
        return false;
    // Only the one entry was to go; another entry with the key (a second copy
    // in the Dock) is not a failure of this removal.
    return check.value(appsKey).toList().size() == apps.size();
}

bool SearchApplications::removeServer(const SubAppFileObjPtr &row, const QString &bundlePath)
{
    FileRemover &remover = FileRemover::instance();
    if (existsAt(row->path())) {
        if (!row->stillAsScanned()) {
            ConsoleLog::log(
                QStringLiteral("Uninstaller: the agent \"%1\" is not what was found when it was listed; left in place").arg(row->path()));
            return false;
        }
        if (!remover.removeItem(row->path()))
            return false;
    }
    const QString program = row->appPath();
    if (!program.isEmpty() && LeftoverMatch::programInsideBundle(program, bundlePath) && existsAt(program))
        return remover.removeItem(program);
    return true;
}

QList<RunningApplication> SearchApplications::appIsRun(const AppItemList &items, AppItemList *appResult)
{
    QList<RunningApplication> running;
    for (const RunningApplication &process : RunningApplications::list()) {
        for (const AppItemPtr &item : items) {
            const bool byIdentifier = !item->bundleID().isEmpty() && process.bundleIdentifier == item->bundleID();
            const bool byName = !process.name.isEmpty() && process.name == item->nameWithoutExtension();
            if (byIdentifier || byName) {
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

namespace {
// Browser files are read as ASCII: a byte above 127 makes the file unreadable.
QJsonObject asciiJsonObject(const QString &path)
{
    const OutsideFile::Result file = OutsideFile::read(path);
    if (!file.ok)
        return {};
    const QByteArray &bytes = file.bytes;
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127; }))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    return document.isObject() ? document.object() : QJsonObject();
}

QJsonObject chromeSettingsOf(const QJsonObject &document)
{
    return document.value(QStringLiteral("extensions")).toObject().value(QStringLiteral("settings")).toObject();
}

bool hasChromeSettings(const QJsonObject &document)
{
    return document.value(QStringLiteral("extensions")).toObject().value(QStringLiteral("settings")).isObject();
}

// The icon of an unpacked add-on copied into the cache; the cache path, or empty.
QString cacheIcon(const QString &icon, const QString &cached)
{
    if (icon.isEmpty())
        return QString();
    QFile::remove(cached + QStringLiteral(".part"));
    if (!QFile::copy(icon, cached + QStringLiteral(".part")))
        return QString();
    if (!QFile::rename(cached + QStringLiteral(".part"), cached)) {
        QFile::remove(cached + QStringLiteral(".part"));
        return QString();
    }
    return cached;
}

// The entry of an add-on archive that iconPath would pick once unpacked.
QString archiveIconEntry(const ZipArchiveReader &zip, const QJsonValue &iconURL)
{
    if (zip.contains(QStringLiteral("icon.png")))
        return QStringLiteral("icon.png");
    if (iconURL.isNull() || !iconURL.isString())
        return QString();
    QString reference = iconURL.toString();
    reference.remove(QStringLiteral("chrome://"));
    const QStringList parts = reference.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() > 1) {
        QString rest = reference;
        rest.remove(parts.first());
        const QString name = QDir::cleanPath(QStringLiteral("x/") + rest).mid(2);
        if (zip.contains(name))
            return name;
    }
    const QString last = parts.isEmpty() ? QString() : parts.last();
    QString found;
    for (const ZipArchiveReader::Entry &entry : zip.entries()) {
        if (!entry.isFolder && !last.isEmpty() && QFileInfo(entry.name).fileName() == last)
            found = entry.name;
    }
    return found;
}

// Unpacks only the icon entry of an add-on archive into a fresh temporary
// folder and caches it. An archive holding any unsafe entry gives no icon.
QString cacheArchiveIcon(const QString &archive, const QJsonValue &iconURL, const QString &cached)
{
    constexpr qint64 kIconCap = 16 * 1024 * 1024;
    ZipArchiveReader zip(archive);
    if (!zip.isOpen() || zip.rejectedCount() > 0)
        return QString();
    const QString entry = archiveIconEntry(zip, iconURL);
    if (entry.isEmpty())
        return QString();
    const std::optional<QByteArray> bytes = zip.read(entry, kIconCap);
    if (!bytes)
        return QString();
    QTemporaryDir unpacked;
    if (!unpacked.isValid())
        return QString();
    const QString target = SearchApplications::pathInside(unpacked.path(), entry);
    if (target.isEmpty() || !QDir().mkpath(QFileInfo(target).path()))
        return QString();
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size())
        return QString();
    out.close();
    return cacheIcon(SearchApplications::iconPath(unpacked.path(), iconURL), cached);
}
} // namespace

QString SearchApplications::safariExtensionsFolder()
{
    return RealHome::path() + QStringLiteral("/Library/Safari/Extensions");
}

QString SearchApplications::chromeProfileFolder()
{
    return RealHome::path() + QStringLiteral("/Library/Application Support/Google/Chrome/Default");
}

QString SearchApplications::firefoxProfilesFolder()
{
    return RealHome::path() + QStringLiteral("/Library/Application Support/Firefox/Profiles");
}

QString SearchApplications::firefoxIconCacheFolder()
{
    return AppPaths::documentsPath() + QStringLiteral("/cache");
}

void SearchApplications::fillRows(ExtensionList list, const AppItemList &items)
{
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
    const QString folder = safariExtensionsFolder();
    AppItemList items;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        if (!entry.name.contains(QLatin1String("afariextz"), Qt::CaseInsensitive))
            continue;
        AppItemPtr item = AppItem::create();
        item->setPath(folder + QLatin1Char('/') + entry.name);
        item->setName(StringAddition::lastComponentWithoutExtension(entry.name));
        item->setImage(QStringLiteral("extension_icon"));
        item->setSize(entry.size);
        items.append(item);
    }
    fillRows(SafariExtension, items);
}

QString SearchApplications::chormeExtensionName(const QString &identifier, const QJsonObject &settings)
{
    const QJsonValue name
        = settings.value(identifier).toObject().value(QStringLiteral("manifest")).toObject().value(QStringLiteral("name"));
    return name.isString() ? name.toString() : QString();
}

QString SearchApplications::chormeExtensionIconpath(const QString &identifier, const QJsonObject &settings)
{
    const QJsonObject icons
        = settings.value(identifier).toObject().value(QStringLiteral("manifest")).toObject().value(QStringLiteral("icons")).toObject();
    const QJsonValue large = icons.value(QStringLiteral("128"));
    if (large.isString())
        return large.toString();
    if (icons.isEmpty())
        return QString();
    const QJsonValue first = icons.begin().value();
    return first.isString() ? first.toString() : QString();
}

void SearchApplications::searchChromExtension()
{
    const QString profile = chromeProfileFolder();
    const QString folder = profile + QStringLiteral("/Extensions");
    QJsonObject document = asciiJsonObject(profile + QStringLiteral("/Preferences"));
    if (!hasChromeSettings(document))
        document = asciiJsonObject(profile + QStringLiteral("/Secure Preferences"));
    const QJsonObject settings = chromeSettingsOf(document);

    AppItemList items;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        const QString name = chormeExtensionName(entry.name, settings);
        if (name.isEmpty())
            continue;
        AppItemPtr item = AppItem::create();
        item->setPath(folder + QLatin1Char('/') + entry.name);
        item->setName(name);
        item->setChromExtension(true);
        const QString relative = chormeExtensionIconpath(entry.name, settings);
        if (relative.isEmpty()) {
            item->setImage(item->path());
        } else {
            for (const JunkFolderWalk::Entry &version : JunkFolderWalk::list(item->path())) {
                if (!version.isDir || version.isLink)
                    continue;
                const QString icon = pathInside(item->path() + QLatin1Char('/') + version.name, relative);
                JunkFolderWalk::Entry found;
                if (!icon.isEmpty() && JunkFolderWalk::entryAt(icon, &found) && found.isRegular) {
                    item->setImage(icon);
                    break;
                }
            }
        }
        if (item->image().isEmpty())
            item->setImage(QStringLiteral("extension_icon"));
        item->setSize(directorySize(item->path()));
        items.append(item);
    }
    fillRows(ChromeExtension, items);
}

QString SearchApplications::firefoxSettingPath()
{
    const QString folder = firefoxProfilesFolder();
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        if (entry.name.endsWith(QLatin1String(".default")))
            return folder + QLatin1Char('/') + entry.name;
    }
    return QString();
}

AppItemList SearchApplications::parseSetting(const QString &profile)
{
    const QJsonArray addons = asciiJsonObject(profile + QStringLiteral("/extensions.json")).value(QStringLiteral("addons")).toArray();
    const QString cache = firefoxIconCacheFolder();
    QDir().mkpath(cache);
    AppItemList items;
    for (const QJsonValue &value : addons) {
        const QJsonObject addon = value.toObject();
        const QJsonValue descriptorValue = addon.value(QStringLiteral("descriptor"));
        if (!descriptorValue.isString())
            continue;
        const QString descriptor = descriptorValue.toString();
        if (descriptor.isEmpty())
            continue;
        // The file names the add-on's path; removal follows it, so only a
        // path inside the profile is believed.
        if (!descriptorInside(profile, descriptor)) {
            ConsoleLog::log(QStringLiteral("Extensions: Firefox add-on path \"%1\" lies outside the profile; skipped").arg(descriptor));
            continue;
        }
        if (!existsAt(descriptor))
            continue;
        AppItemPtr item = AppItem::create();
        item->setPath(descriptor);
        const QJsonValue name = addon.value(QStringLiteral("defaultLocale")).toObject().value(QStringLiteral("name"));
        item->setName(name.isString() ? name.toString() : QString());
        const QJsonValue size = addon.value(QStringLiteral("size"));
        item->setSize(size.isDouble() ? static_cast<qint64>(size.toDouble()) : 0);

        const QJsonValue iconURL = addon.value(QStringLiteral("iconURL"));
        const QString cached = cache + QLatin1Char('/') + StringAddition::MD5(descriptor) + QStringLiteral(".png");
        QString icon;
        if (QFileInfo::exists(cached))
            icon = cached;
        else if (!QFileInfo(descriptor).fileName().contains(QLatin1String("xpi"), Qt::CaseInsensitive))
            icon = cacheIcon(iconPath(descriptor, iconURL), cached);
        else
            icon = cacheArchiveIcon(descriptor, iconURL, cached);
        item->setImage(icon.isEmpty() ? QStringLiteral("extension_icon") : icon);
        items.append(item);
    }
    return items;
}

void SearchApplications::searchFirefoxExtension()
{
    const QString profile = firefoxSettingPath();
    fillRows(FirefoxExtension, profile.isEmpty() ? AppItemList() : parseSetting(profile));
}

bool SearchApplications::descriptorInside(const QString &profile, const QString &descriptor)
{
    const QString folder = QDir::cleanPath(profile);
    if (folder.isEmpty() || !QDir::isAbsolutePath(descriptor) || !CommonFunction::isSubPath2(descriptor, folder))
        return false;
    const QString relative = descriptor.mid(folder.size() + 1);
    return !pathInside(folder, relative).isEmpty() && QDir::cleanPath(folder + QLatin1Char('/') + relative) == QDir::cleanPath(descriptor)
        && !relative.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

QString SearchApplications::pathInside(const QString &folder, const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(QLatin1Char('\\')))
        return QString();
    const QString clean = QDir::cleanPath(relative);
    if (clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) || clean == QLatin1String("."))
        return QString();
    QString path = folder;
    for (const QString &part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        JunkFolderWalk::Entry entry;
        if (JunkFolderWalk::entryAt(path, &entry) && entry.isLink)
            return QString();
    }
    return path;
}

QString SearchApplications::iconPath(const QString &folder, const QJsonValue &iconURL)
{
    JunkFolderWalk::Entry entry;
    const auto isFile
        = [&entry](const QString &path) { return !path.isEmpty() && JunkFolderWalk::entryAt(path, &entry) && entry.isRegular; };
    const QString plain = folder + QStringLiteral("/icon.png");
    if (isFile(plain))
        return plain;
    if (iconURL.isNull() || !iconURL.isString())
        return QString();
    QString reference = iconURL.toString();
    reference.remove(QStringLiteral("chrome://"));
    const QStringList parts = reference.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() > 1) {
        QString rest = reference;
        rest.remove(parts.first());
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        const QString candidate = pathInside(folder, rest);
        if (isFile(candidate))
            return candidate;
    }
    return parts.isEmpty() ? QString() : searchFile(folder, parts.last());
}

QString SearchApplications::searchFile(const QString &folder, const QString &fileName)
{
    QString found;
    QStringList stack = {folder};
    while (!stack.isEmpty()) {
        const QString current = stack.takeLast();
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(current)) {
            const QString path = current + QLatin1Char('/') + entry.name;
            if (entry.isDir && !entry.isLink)
                stack.append(path);
            else if (entry.name == fileName)
                found = path;
        }
    }
    return found;
}

bool SearchApplications::isSymbolLink(const QString &path)
{
    JunkFolderWalk::Entry entry;
    return (JunkFolderWalk::entryAt(path, &entry) && entry.isLink) || AliasFile::isAliasFile(path);
}

AppItemPtr SearchApplications::commonAppitem(const QString &bundlePath)
{
    AppItemPtr item = appItem(bundlePath);
    item->setIsSelected(AppItem::None);
    item->setName(StringAddition::lastComponentWithoutExtension(bundlePath));
    item->setSize(directorySize(bundlePath));
    return item;
}

AppItemList SearchApplications::search(const QStringList &folders, const QString &key)
{
    AppItemList items;
    for (const QString &folder : folders) {
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
            const QString path = folder + QLatin1Char('/') + entry.name;
            if (!StringAddition::pathExtension(entry.name).contains(key) || isSymbolLink(path))
                continue;
            items.append(commonAppitem(path));
        }
    }
    return items;
}

qint64 SearchApplications::extensionCount() const
{
    qint64 count = 0;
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
    if (checked == 0)
        return AppItem::None;
    return checked == rows ? AppItem::All : AppItem::Some;
}

// ---- add-on removal -------------------------------------------------------

QList<RunningApplication> SearchApplications::needColseAppsForExtension() const
{
    return needColseAppsForExtension(RunningApplications::list());
}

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
    ConsoleLog::log(QStringLiteral("Extensions to clean: (%1)").arg(paths.join(QStringLiteral(", "))));
    return items;
}

void SearchApplications::createExtensionCleanData()
{
    {
        QMutexLocker locker(&m_listLock);
        m_unClceanData.clear();
    }
    for (ExtensionList list : {Widgets, Plugins, Preferences, SafariExtension, ChromeExtension, FirefoxExtension})
        createExtensionCleanData(extensionList(list));
}

void SearchApplications::createExtensionCleanData(const AppItemList &items)
{
    CleanDataList lines;
    for (const AppItemPtr &item : items) {
        for (const SubAppFileObjPtr &row : item->fileDatas()) {
            if (!row->isCheck())
                continue;
            CleanDataPtr line = CleanData::create();
            line->setPath(row->path());
            line->setSize(row->size());
            line->setIcon(row->icon());
            line->setObj(tokenOf(row));
            line->setNoShowPath(row->type() != SubAppFileObj::File);
            if (lines.isEmpty()) {
                line->setModuleIcon(QStringLiteral("extensionclean_normal"));
                line->setModuleName(LanguageSetting::localizedString(QStringLiteral("Extensions")));
            }
            lines.append(line);
        }
    }
    QMutexLocker locker(&m_listLock);
    m_unClceanData += lines;
}

void SearchApplications::removalRound(ExtensionList list, const CleanResultPtr &result)
{
    AppItemList removed;
    for (const AppItemPtr &item : extensionList(list))
        removeAppItem(item, &removed, result);
    if (removed.isEmpty())
        return;
    QMutexLocker locker(&m_listLock);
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
    for (const AppItemPtr &item : extensionList(ChromeExtension)) {
        const SubAppFileObjList rows = item->fileDatas();
        const bool ownRowChecked = std::any_of(rows.begin(), rows.end(), [&item](const SubAppFileObjPtr &row) {
            return row->type() == SubAppFileObj::File && row->path() == item->path() && row->isCheck();
        });
        if (ownRowChecked)
            identifiers.append(QFileInfo(item->path()).fileName());
    }
    if (!cleanChromExtension(identifiers))
        ConsoleLog::log(QStringLiteral("Extensions: could not write Chrome's preferences"));
    removalRound(ChromeExtension, result);
    removalRound(FirefoxExtension, result);

    for (const CleanDataPtr &line : unClceanData())
        line->setFinish(true);
    return result;
}

bool SearchApplications::cleanChromExtension(const QStringList &identifiers)
{
    if (identifiers.isEmpty())
        return true;
    const QString profile = chromeProfileFolder();
    QString file = profile + QStringLiteral("/Preferences");
    QJsonObject document;
    {
        const OutsideFile::Result in = OutsideFile::read(file);
        if (in.ok) {
            const QJsonDocument parsed = QJsonDocument::fromJson(in.bytes);
            document = parsed.isObject() ? parsed.object() : QJsonObject();
        }
    }
    if (!hasChromeSettings(document)) {
        file = profile + QStringLiteral("/Secure Preferences");
        document = asciiJsonObject(file);
        if (!document.value(QStringLiteral("extensions")).isObject())
            return true;
    }
    QJsonObject extensions = document.value(QStringLiteral("extensions")).toObject();
    QJsonObject settings = extensions.value(QStringLiteral("settings")).toObject();
    bool changed = false;
    for (const QString &identifier : identifiers) {
        if (settings.contains(identifier)) {
            settings.remove(identifier);
            changed = true;
        }
    }
    // Chrome may be running: leave its file alone unless an entry goes.
    if (!changed)
        return true;
    extensions.insert(QStringLiteral("settings"), settings);
    document.insert(QStringLiteral("extensions"), extensions);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(document).toJson(QJsonDocument::Compact));
    return out.commit();
}
