/*
 * Scans for adware families and removes the findings the user leaves checked. A scan loads the
 * definitions, waits for the application inventory, turns each record into a group of findings and
 * publishes the groups. Removal has two steps: createCleanData() builds the rows, then clearData()
 * works through the groups and updates those rows. The scan and the removal each have their own
 * stop flag. The published groups, rows and leftover lists are reached under m_lock, while
 * m_waitLock serves the inventory wait. Items are told apart by their cleaned path throughout.
 */
#include "Adware/AdwareScanner.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>

#include "Adware/AdwareInventory.h"
#include "Adware/AdwareJson.h"
#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/OutsideFile.h"
#include "platform/PlistCodec.h"
#include "platform/RealHome.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "uninstaller/AddonInventory.h"
#include "uninstaller/ApplicationCatalog.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/StoppedRemoval.h"
#include "uninstaller/SystemRoot.h"

namespace {
// How often the inventory wait looks at the inventory again; a stop wakes it at once.
constexpr int kInventoryLookMs = 20;

// Contains, ignoring case; an empty fragment or text matches nothing.
bool containsText(const QString &text, const QString &fragment)
{
    // Without the first test an empty fragment would match every name, since any text contains the
    // empty text.
    return !fragment.isEmpty() && !text.isEmpty() && text.contains(fragment, Qt::CaseInsensitive);
}

bool containsAny(const QString &text, const QStringList &fragments)
{
    return std::any_of(fragments.begin(), fragments.end(), [&text](const QString &fragment) { return containsText(text, fragment); });
}

// Anything at the path, a dangling link included.
bool existsAt(const QString &path)
{
    JunkFolderWalk::Entry entry;
    return !path.isEmpty() && JunkFolderWalk::entryAt(path, &entry);
}

// A property-list dictionary, read only from a regular file (a pipe in the
// launch folders would block the scan); empty otherwise.
QVariantMap readDictionary(const QString &path)
{
    if (!OutsideFile::isRegularFile(path))
        return {};
    // A file whose root is not a dictionary gives an empty map, the same answer as a missing key
    // or an unreadable file. Callers then simply find no program and no label.
    return PlistCodec::fromFile(path, PlistCodec::kLaunchFileCap).toMap();
}

QStringList candidateLaunchFiles()
{
    QStringList candidates;
    for (const QString &folder : AdwareScanner::launchFolders()) {
        // Every entry of the launch folders is a candidate, whatever its kind or suffix. Patterns
        // are matched against the full path, and only readDictionary() insists on a regular file.
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder))
            candidates.append(folder + QLatin1Char('/') + entry.name);
    }
    return candidates;
}

QString lastComponent(const QString &path)
{
    // "/Applications/Foo.app" gives "Foo.app". A path with a trailing slash would give empty text.
    return path.section(QLatin1Char('/'), -1);
}

bool isSystemApplication(const AppItemPtr &app)
{
    QString bundleID = app->bundleID();
    // The inventory may hold an application without its bundle ID. Its information dictionary is
    // read then, so that a system application is still recognised and never listed as adware.
    if (bundleID.isEmpty())
        bundleID = ApplicationCatalog::infoDictionary(app->path()).value(QStringLiteral("CFBundleIdentifier")).toString();
    return bundleID.startsWith(QLatin1String("com.apple"));
}

bool holdsPath(const AdwareList &findings, const QString &path)
{
    // Compares the path text exactly and within one area's list only. Different spellings of one
    // path are brought together later by itemKey().
    return std::any_of(findings.begin(), findings.end(), [&path](const AdwarePtr &finding) { return finding->path() == path; });
}

// One item on disk, however many rules or families reach it.
QString itemKey(const AdwarePtr &finding)
{
    // Cleaning is done on the text alone: "/Library//X/" and "/Library/X" share a key, but a link
    // and its target stay two items.
    return QDir::cleanPath(finding->path());
}

// The first finding of each item not in *listed, which then holds them too.
AdwareList firstOfEachItem(const AdwareList &findings, QSet<QString> *listed)
{
    // The set outlives the call, so passing the same one again carries the memory on. With A and B
    // already in it, findings B, C, C give just C.
    AdwareList kept;
    for (const AdwarePtr &finding : findings) {
        if (!listed->contains(itemKey(finding))) {
            listed->insert(itemKey(finding));
            kept.append(finding);
        }
    }
    return kept;
}
} // namespace

AdwareScanner::AdwareScanner()
    : m_definitionPath(AppPaths::resourcePath(QStringLiteral("adware.plist")))
{ }

AdwareScanner *AdwareScanner::shareInstance()
{
    static SharedInstance<AdwareScanner> shared([] { return new AdwareScanner; });
    return shared.get();
}

QString AdwareScanner::definitionPath() const
{
    QMutexLocker locker(&m_lock);
    return m_definitionPath;
}

void AdwareScanner::setDefinitionPath(const QString &path)
{
    QMutexLocker locker(&m_lock);
    m_definitionPath = path;
}

void AdwareScanner::setInventory(AdwareInventory *inventory)
{
    QMutexLocker locker(&m_lock);
    m_inventory = inventory;
}

AdwareInventory *AdwareScanner::inventory() const
{
    // One default inventory serves until setInventory() puts another in its place; setting nullptr
    // brings the default back. The lock covers the choice of pointer, not the later use of the
    // inventory.
    static AdwareInventory shared;
    QMutexLocker locker(&m_lock);
    return m_inventory ? m_inventory : &shared;
}

QVariantList AdwareScanner::loadDefinitions() const
{
    // The list is read from disk on each call, so a path set by setDefinitionPath() takes effect
    // at the next scan.
    return AdwareDefinition::recordsFromFile(definitionPath());
}

QStringList AdwareScanner::ignoreList()
{
    // Each scan area fetches this list once at its start and compares full paths with it, so an
    // ignored item is left out before it becomes a finding.
    return UserDefaults::standard().stringArrayForKey(ignoreListKey());
}

AdwarePtr AdwareScanner::finding(const QString &path, const QString &name)
{
    AdwarePtr item = Adware::create();
    item->setPath(path);
    item->setName(name);
    // Findings start out checked, so a scan result is fully selected until the user changes it.
    item->setIsCheck(true);
    item->setIcon(path);
    JunkFolderWalk::Entry entry;
    const bool exists = JunkFolderWalk::entryAt(path, &entry);
    item->setSize(exists ? entry.size : 0);
    // The identity is taken from the same look at the disk as the size, and removeFinding() later
    // hands it to the remover. With nothing at the path the size is 0 and the identity keeps its
    // default.
    if (exists)
        item->setScanned(ScannedIdentity::fromEntry(entry));
    return item;
}

// ---- scan -------------------------------------------------------------------

void AdwareScanner::askScan()
{
    // Call this before the scan is started. scan() does not clear the stop itself, so a stopScan()
    // that comes between the request and the worker's start still holds.
    inventory()->askSearch();
    QMutexLocker locker(&m_waitLock);
    m_isCancelled.store(false);
}

void AdwareScanner::startScan()
{
    ConsoleLog::log(QStringLiteral("startScan ====="));
    scan();
}

void AdwareScanner::stopScan()
{
    inventory()->stopSearch();
    // The flag is set under the lock the inventory wait uses. Otherwise a stop could fall between
    // the waiter's test and its sleep, and the wake-up would be missed.
    QMutexLocker locker(&m_waitLock);
    m_isCancelled.store(true);
    m_stopped.wakeAll();
}

void AdwareScanner::scan()
{
    ++m_scanning;
    // Runs on every way out of the scan, so the count of running scans cannot stay raised.
    const auto done = qScopeGuard([this] { --m_scanning; });
    const QVariantList records = loadDefinitions();
    // The inventory has to be gathered before the first family is examined, because the
    // application match in getAdware() reads it and does not wait for it.
    scanApp();
    AdwareList groups;
    // An item two families reach is listed by the first: one row, one check
    // box, counted once.
    QSet<QString> listed;
    for (const QVariant &record : records) {
        if (m_isCancelled.load())
            break;
        const AdwarePtr group = getAdware(record.toMap());
        // A family cut short by the stop is not a finished one.
        if (!group || m_isCancelled.load())
            continue;
        // The set spans all families, so a family whose items were all listed earlier ends up
        // empty and is dropped. If the first family lists X and the second finds X and Y, the
        // second shows Y alone.
        const AdwareList own = firstOfEachItem(group->subObjects(), &listed);
        if (own.isEmpty())
            continue;
        group->setSubObjects(own);
        // The first finding may have gone to an earlier family, so the icon is taken again from
        // those left.
        group->setIcon(own.first()->icon());
        groups.append(group);
    }
    // A stopped scan publishes too: the families finished before the stop are shown, replacing the
    // earlier result.
    setAdwares(groups);
}

AdwarePtr AdwareScanner::getAdware(const QVariantMap &record)
{
    return getAdware(AdwareDefinition::fromRecord(record));
}

AdwarePtr AdwareScanner::getAdware(const AdwareDefinition &definition)
{
    AdwareList found;
    if (!definition.extensions.isEmpty())
        found += scanExtensions(definition.extensions);
    if (!definition.preferences.isEmpty())
        found += scanPreferences(definition.preferences);
    // Extension fragments are tried on application names as well, since an add-on's maker may also
    // install an application of that name.
    const QStringList applications = definition.extensions + definition.app;
    if (!applications.isEmpty())
        found += scanApp(applications);
    if (!definition.launch.isEmpty())
        found += scanLaunch(definition.launch, definition);
    if (!definition.path.isEmpty())
        found += scanOtherPath(definition.path);
    if (!definition.launchContent.isEmpty())
        found += scanLaunchWithContent(definition.launchContent);
    // Two areas may reach one item (a launch file by path and by label, an
    // application by name and as a launch file's program): it is one row.
    QSet<QString> listed;
    // The first finding of an item wins, so the order of the areas above matters. An application
    // matched by name keeps the size measured for it there, and an extension keeps its browser
    // mark, even when a later area reaches the same path.
    found = firstOfEachItem(found, &listed);
    // A null group means nothing was found; scan() skips it.
    if (found.isEmpty())
        return nullptr;
    AdwarePtr group = Adware::create();
    group->setName(definition.name);
    group->setSubObjects(found);
    group->setIsCheck(true);
    group->setIcon(found.first()->icon());
    return group;
}

void AdwareScanner::scanApp()
{
    ConsoleLog::log(QStringLiteral("scanApp ====="));
    if (m_isCancelled.load())
        return; // stopped before it began: the inventory is not even asked
    AdwareInventory *applications = inventory();
    applications->searchApplications({SystemRoot::applicationsPath(), RealHome::path()});
    QMutexLocker locker(&m_waitLock);
    // The inventory only offers done() to ask, so the wait wakes at short intervals to ask again.
    // A stop ends the loop even when the inventory is not complete.
    while (!applications->done() && !m_isCancelled.load())
        m_stopped.wait(&m_waitLock, kInventoryLookMs);
}

AdwareList AdwareScanner::scanApp(const QStringList &fragments)
{
    AdwareList found;
    if (m_isCancelled.load())
        return found;
    const QStringList ignored = ignoreList();
    // One snapshot of the applications serves all fragments, so they are all matched against the
    // same list.
    const AppItemList applications = inventory()->allApplications();
    for (const QString &fragment : fragments) {
        if (m_isCancelled.load())
            return found;
        NotificationCenter::defaultCenter().postOnMain(progressNotification(), fragment);
        for (const AppItemPtr &app : applications) {
            // Leaves the inner loop only; the test at the next fragment, or the end of the list,
            // returns what was found. scan() drops the whole family after a stop, so the partial
            // list is never shown.
            if (m_isCancelled.load())
                break;
            const QString path = app->path();
            // The system test stands last because it may have to read the bundle's information
            // dictionary. The cheaper text tests rule out most applications first.
            if (!containsText(app->name(), fragment) || ignored.contains(path) || holdsPath(found, path) || isSystemApplication(app))
                continue;
            AdwarePtr item = finding(path, lastComponent(path));
            // The adware inventory does not measure its bundles.
            item->setSize(app->size() > 0 ? app->size() : CommonFunction::directorySize(path));
            found.append(item);
        }
    }
    return found;
}

AdwareList AdwareScanner::scanExtensions(const QStringList &fragments)
{
    return scanExtensionWithFirefox(fragments) + scanExtensionWithSafari(fragments) + scanExtensionWithChrome(fragments);
}

QString AdwareScanner::firefoxSettingPath()
{
    return SearchApplications::firefoxSettingPath();
}

AdwareList AdwareScanner::scanExtensionWithFirefox(const QStringList &fragments)
{
    const QString profile = firefoxSettingPath();
    // An empty profile path means there is no Firefox profile to read. Going on would look for
    // "/extensions.json" at the root of the disk.
    return profile.isEmpty() ? AdwareList() : parseSetting(profile, fragments);
}

AdwareList AdwareScanner::parseSetting(const QString &profile, const QStringList &fragments)
{
    const QList<AdwareJson::FirefoxAddon> addons = AdwareJson::firefoxAddons(profile);
    const QStringList ignored = ignoreList();
    AdwareList found;
    for (const QString &fragment : fragments) {
        // Each fragment takes at most one add-on, the first whose name contains it. The Safari and
        // Chrome scans take every match instead.
        const auto addon = std::find_if(
            addons.begin(), addons.end(), [&fragment](const AdwareJson::FirefoxAddon &a) { return containsText(a.name, fragment); });
        if (addon == addons.end() || holdsPath(found, addon->path) || ignored.contains(addon->path))
            continue;
        AdwarePtr item = finding(addon->path, addon->name);
        item->setFirefoxExtension(true);
        found.append(item);
    }
    return found;
}

AdwareList AdwareScanner::scanExtensionWithSafari(const QStringList &fragments)
{
    const QString folder = SearchApplications::safariExtensionsFolder();
    const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(folder);
    const QStringList ignored = ignoreList();
    AdwareList found;
    for (const QString &fragment : fragments) {
        for (const JunkFolderWalk::Entry &entry : entries) {
            const QString path = folder + QLatin1Char('/') + entry.name;
            // Safari extensions are matched by their file name, which also becomes the finding's
            // name. Two fragments that match one file give one finding.
            if (containsText(entry.name, fragment) && !ignored.contains(path) && !holdsPath(found, path))
                found.append(finding(path, entry.name));
        }
    }
    return found;
}

AdwareList AdwareScanner::scanExtensionWithChrome(const QStringList &fragments)
{
    const QString profile = SearchApplications::chromeProfileFolder();
    const QString folder = profile + QStringLiteral("/Extensions");
    const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(folder);
    // Without extension folders there is nothing the settings could name, so the preference files
    // are not parsed.
    if (entries.isEmpty())
        return {};
    const QJsonObject settings = AdwareJson::chromeSettings(profile);
    const QStringList ignored = ignoreList();
    // A localised name is read from the extension's folder: once, not per fragment.
    QStringList names;
    for (const JunkFolderWalk::Entry &entry : entries)
        names.append(AddonInventory::chromeExtensionDisplayName(folder, entry.name, settings));
    AdwareList found;
    for (const QString &fragment : fragments) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // names and entries run in step: index i is the same extension in both. The match uses
            // the display name, while the path keeps the folder name, which removeFinding() later
            // uses as the key in Chrome's settings table.
            const QString &name = names.at(i);
            const QString path = folder + QLatin1Char('/') + entries.at(i).name;
            if (!containsText(name, fragment) || ignored.contains(path) || holdsPath(found, path))
                continue;
            AdwarePtr item = finding(path, name);
            item->setChromExtension(true);
            found.append(item);
        }
    }
    return found;
}

AdwareList AdwareScanner::scanPreferences(const QStringList &fragments)
{
    QStringList folders{SearchApplications::chromeProfileFolder()};
    const QString firefox = firefoxSettingPath();
    if (!firefox.isEmpty())
        folders.append(firefox);
    folders.append(RealHome::path() + QStringLiteral("/Library/Safari"));
    const QStringList ignored = ignoreList();
    AdwareList found;
    for (const QString &folder : folders) {
        // Only the direct entries of each folder are matched. The fragments are tested inside the
        // entry loop, so an entry that matches several of them is still found once.
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
            const QString path = folder + QLatin1Char('/') + entry.name;
            if (containsAny(entry.name, fragments) && !ignored.contains(path))
                found.append(finding(path, entry.name));
        }
    }
    return found;
}

QStringList AdwareScanner::launchFolders()
{
    // The user's agents come first, then the agents and daemons of the whole system. Findings keep
    // this order within each pattern.
    return {RealHome::path() + QStringLiteral("/Library/LaunchAgents"), SystemRoot::libraryPath() + QStringLiteral("/LaunchAgents"),
        SystemRoot::libraryPath() + QStringLiteral("/LaunchDaemons")};
}

QString AdwareScanner::expandTilde(const QString &path)
{
    if (path == QLatin1String("~"))
        return RealHome::path();
    // mid(1) drops only the tilde and keeps the slash: "~/Library/X" becomes the home folder plus
    // "/Library/X". A form such as "~other/X" is returned unchanged and later fails the callers'
    // absolute path tests.
    if (path.startsWith(QLatin1String("~/")))
        return RealHome::path() + path.mid(1);
    return path;
}

QString AdwareScanner::programOf(const QVariantMap &agent)
{
    const QVariant program = agent.value(QStringLiteral("Program"));
    // A non-empty "Program" wins. Otherwise the first argument that mentions ".app" is taken, so
    // "/bin/sh" followed by "/Applications/Foo.app/Contents/MacOS/Foo" gives the second one and
    // not the shell.
    if (program.typeId() == QMetaType::QString && !program.toString().isEmpty())
        return program.toString();
    const QVariant arguments = agent.value(QStringLiteral("ProgramArguments"));
    if (arguments.typeId() != QMetaType::QVariantList)
        return {};
    for (const QVariant &argument : arguments.toList()) {
        if (argument.typeId() == QMetaType::QString && argument.toString().contains(QLatin1String(".app"), Qt::CaseInsensitive))
            return argument.toString();
    }
    return {};
}

bool AdwareScanner::isOwnProgram(const QString &program, const AdwareDefinition &owner)
{
    // A launch file can name any program, and a finding starts out checked for removal, so the
    // program must be shown to belong to the family. Cleaning comes first:
    // "/Applications/Foo.app/../Bar.app" is judged as "/Applications/Bar.app" and gains nothing
    // from the name Foo.
    const QString clean = QDir::cleanPath(program);
    if (!QDir::isAbsolutePath(clean))
        return false;
    // Inside (or being) a bundle the definition names.
    const QStringList bundleFragments = owner.app + owner.extensions;
    for (const QString &component : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Both conditions must hold for the same component. A plain folder with a matching name
        // does not make the program the family's own.
        if (component.endsWith(QLatin1String(".app"), Qt::CaseInsensitive) && containsAny(component, bundleFragments))
            return true;
    }
    // Inside one of the definition's own places.
    for (const QString &place : owner.path) {
        // The definition's places are expanded and cleaned like the paths in scanOtherPath(). A
        // place that is still relative after that proves nothing and is passed over.
        const QString root = QDir::cleanPath(expandTilde(place));
        if (QDir::isAbsolutePath(root) && CommonFunction::isSubPath(clean, root))
            return true;
    }
    return false;
}

AdwareList AdwareScanner::scanLaunch(const QStringList &patterns, const AdwareDefinition &owner)
{
    const QStringList candidates = candidateLaunchFiles();
    const QStringList ignored = ignoreList();
    QStringList plain;
    QList<QRegularExpression> expressions;
    for (const QString &pattern : patterns) {
        // A pattern without "*" is a fragment to be contained in the path, and its dots are plain
        // dots. One with "*" follows regular expression rules, not shell wildcards: "foo.*agent"
        // matches "foo" with "agent" somewhere after it.
        if (!pattern.contains(QLatin1Char('*'))) {
            plain.append(pattern);
            continue;
        }
        const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
        // A pattern that does not compile is dropped, and the others still count.
        if (expression.isValid())
            expressions.append(expression);
    }

    AdwareList found;
    // Both matching passes add through this one check, so a file reached by a plain pattern and by
    // an expression is found once.
    const auto take = [&](const QString &path) {
        if (!ignored.contains(path) && !holdsPath(found, path))
            found.append(finding(path, lastComponent(path)));
    };
    for (const QString &pattern : plain) {
        for (const QString &candidate : candidates) {
            if (containsText(candidate, pattern))
                take(candidate);
        }
    }
    for (const QString &candidate : candidates) {
        if (std::any_of(expressions.begin(), expressions.end(),
                [&candidate](const QRegularExpression &e) { return e.match(candidate).hasMatch(); }))
            take(candidate);
    }

    // The programs the matched files start, cut to their bundle.
    QStringList programs;
    // The bundles go into a list of their own and are added after this loop. Appending to found
    // while walking it would invalidate the iteration, and the added programs would be read as
    // launch files.
    for (const AdwarePtr &file : found) {
        const QString program = programOf(readDictionary(file->path()));
        if (program.isEmpty() || !existsAt(program))
            continue;
        // "/Applications/Foo.app/Contents/MacOS/Foo" is cut to "/Applications/Foo.app", so the
        // whole bundle becomes the finding. A program outside a bundle has no such part and is
        // kept as it is. Launch files that start the same bundle add it once.
        const qsizetype cut = program.indexOf(QLatin1String("/Contents/MacOS"), 0, Qt::CaseInsensitive);
        const QString bundle = QDir::cleanPath(cut >= 0 ? program.left(cut) : program);
        if (!programs.contains(bundle))
            programs.append(bundle);
    }
    for (const QString &program : programs) {
        if (!isOwnProgram(program, owner)) {
            ConsoleLog::log(
                QStringLiteral("Adware: %1 is started by a matched launch file but lies outside the adware's own places; left out")
                    .arg(program));
            continue;
        }
        if (!ignored.contains(program))
            found.append(finding(program, lastComponent(program)));
    }
    return found;
}

AdwareList AdwareScanner::scanOtherPath(const QStringList &paths)
{
    const QStringList ignored = ignoreList();
    AdwareList found;
    for (const QString &entry : paths) {
        // Expansion has to come before cleaning and the absolute path test, since "~/X" counts as
        // relative until then. Entries that do not exist give no finding.
        const QString path = QDir::cleanPath(expandTilde(entry));
        if (QDir::isAbsolutePath(path) && existsAt(path) && !ignored.contains(path))
            found.append(finding(path, lastComponent(path)));
    }
    return found;
}

AdwareList AdwareScanner::scanLaunchWithContent(const QStringList &fragments)
{
    const QStringList ignored = ignoreList();
    AdwareList found;
    for (const QString &candidate : candidateLaunchFiles()) {
        // The launch file's content decides here, not its path. A file that is no readable
        // dictionary, or whose label is not text, gives no finding.
        const QVariant label = readDictionary(candidate).value(QStringLiteral("Label"));
        if (label.typeId() == QMetaType::QString && containsAny(label.toString(), fragments) && !ignored.contains(candidate))
            found.append(finding(candidate, lastComponent(candidate)));
    }
    return found;
}

// ---- result -----------------------------------------------------------------

AdwareList AdwareScanner::adwares() const
{
    QMutexLocker locker(&m_lock);
    // The caller gets its own list but the same Adware objects, so checks set through it reach the
    // published groups. Callers can walk it without holding m_lock.
    return m_adwares;
}

void AdwareScanner::setAdwares(const AdwareList &groups)
{
    QMutexLocker locker(&m_lock);
    m_adwares = groups;
}

AdwareList AdwareScanner::distinctFindings(bool checkedOnly) const
{
    AdwareList findings;
    for (const AdwarePtr &group : adwares()) {
        for (const AdwarePtr &item : group->subObjects()) {
            if (!checkedOnly || item->isCheck())
                findings.append(item);
        }
    }
    QSet<QString> listed;
    // The check filter runs before duplicates are dropped. If one item has an unchecked finding in
    // the first group and a checked one in the second, it still counts as selected.
    return firstOfEachItem(findings, &listed);
}

qint64 AdwareScanner::size() const
{
    qint64 total = 0;
    // Sums over distinct items, so a 5 MB item present in two groups adds 5 MB and not 10.
    for (const AdwarePtr &item : distinctFindings(false))
        total += item->size();
    return total;
}

qint64 AdwareScanner::count() const
{
    return distinctFindings(false).size();
}

qint64 AdwareScanner::selectSize() const
{
    qint64 total = 0;
    for (const AdwarePtr &item : distinctFindings(true))
        total += item->size();
    return total;
}

qint64 AdwareScanner::selectCount() const
{
    return distinctFindings(true).size();
}

void AdwareScanner::setDataCheck(bool check)
{
    for (const AdwarePtr &group : adwares()) {
        // Sets the findings directly, as a group's state is worked out from them by checkStatus().
        for (const AdwarePtr &item : group->subObjects())
            item->setIsCheck(check);
    }
}

void AdwareScanner::createEmptyData()
{
    // Empties the published groups only; the rows of the removal and the lists of stopped and
    // unremovable items stay.
    setAdwares({});
}

void AdwareScanner::ignoreData(const AdwarePtr &finding, int module)
{
    const AdwareList groups = adwares();
    // module is the index of the group in the published list; an index outside it does nothing.
    // The group stays in the list even when its last finding leaves, so the indices of the others
    // do not shift.
    if (module >= 0 && module < groups.size())
        groups.at(module)->removeSubObjects({finding});
}

// ---- removal ----------------------------------------------------------------

void AdwareScanner::createCleanData()
{
    // Cleared where the removal is asked for, not on its worker: a Stop
    // pressed before the worker starts holds.
    m_cStop.store(false);
    CleanDataList rows;
    for (const AdwarePtr &item : distinctFindings(true)) {
        CleanDataPtr row = CleanData::create();
        row->setPath(item->path());
        row->setSize(item->size());
        row->setIcon(item->icon());
        // The row carries its finding, which is how clearData() gets from an item to the row it
        // has to update.
        row->setObj(QVariant::fromValue(item));
        // Only the first row gets the module's name and icon, as it heads the whole adware
        // section.
        if (rows.isEmpty()) {
            row->setModuleName(LanguageSetting::localizedString(QStringLiteral("Adware")));
            row->setModuleIcon(QStringLiteral("leftbutton-adware-normal"));
        }
        rows.append(row);
    }
    QMutexLocker locker(&m_lock);
    m_adwareCleanData = rows;
    // The stopped items belong to the previous removal and start afresh with the new rows. The
    // items that could not be removed are kept.
    m_stoppedObjs.clear();
}

CleanDataList AdwareScanner::adwareCleanData() const
{
    QMutexLocker locker(&m_lock);
    return m_adwareCleanData;
}

bool AdwareScanner::cleanChromExtension(const QString &identifier)
{
    // The identifier is the extension's folder name, which is also its key in the settings table.
    // False means the settings file could not be rewritten.
    return AdwareJson::removeChromeExtension(SearchApplications::chromeProfileFolder(), identifier);
}

AdwareScanner::Fate AdwareScanner::removeFinding(const AdwarePtr &item, QString *why)
{
    const QString path = item->path();
    if (path.isEmpty())
        return Fate::Stayed;
    // Nothing there: nothing to take, nor to count; an extension's entry in
    // the settings table may still be left.
    if (!existsAt(path)) {
        if (item->chromExtension())
            cleanChromExtension(lastComponent(path));
        return Fate::Gone;
    }
    // The remover checks the scanned identity on the item it acts on: a name
    // swapped meanwhile never brings another item under the removal.
    if (!FileRemover::instance().removeScanned(path, item->scanned(), why)) {
        // A folder the Stop cut short stays whole-looking (see RemovalOrder).
        const bool stopped = m_cStop.load();
        ConsoleLog::log(QStringLiteral("Adware: \"%1\" was left in place: %2").arg(path, stopped ? StoppedRemoval::reason() : *why));
        return stopped ? Fate::Stopped : Fate::Stayed;
    }
    // The settings entry goes only after the folder has gone. An extension that could not be
    // removed keeps its entry.
    if (item->chromExtension())
        cleanChromExtension(lastComponent(path));
    return Fate::Removed;
}

AdwareList AdwareScanner::clearData()
{
    const FileRemover::StopScope stopScope(&m_cStop);
    m_cleanedBytes.store(0);
    // The rows come from the last createCleanData(), while the work below follows the check marks
    // as they stand now.
    const CleanDataList rows = adwareCleanData();
    AdwareList removed;
    AdwareList emptied;
    // One item can be found by two areas or two families: it is removed and
    // counted once, its other findings only leave their groups.
    QHash<QString, Fate> fateOf;
    for (const AdwarePtr &group : adwares()) {
        if (m_cStop.load())
            break;
        AdwareList handled;
        for (const AdwarePtr &item : group->subObjects()) {
            if (!item->isCheck())
                continue;
            // Leaves this group's items but not the steps after the loop, so what was handled
            // before the stop is still taken out of the group.
            if (m_cStop.load())
                break;
            const QString key = itemKey(item);
            const bool first = !fateOf.contains(key);
            // With X in groups A and B, A's turn removes X, counts its bytes and notes the fate.
            // B's turn finds that fate, so X is not removed or counted again and only leaves B.
            if (first) {
                QString why;
                const Fate fate = removeFinding(item, &why);
                fateOf.insert(key, fate);
                const bool stayed = fate == Fate::Stayed || fate == Fate::Stopped;
                qint64 went = 0;
                if (fate == Fate::Stayed) {
                    item->setWhyStayed(why);
                    // This lowers the item's size to what is left, so it has to run before the row
                    // below asks for allSize().
                    went = countWhatWent(item);
                } else if (fate == Fate::Stopped) {
                    went = keepStopped(item);
                }
                for (const CleanDataPtr &row : rows) {
                    // Matching goes by item key and not by pointer, because the row may hold
                    // another finding of the same item.
                    if (const AdwarePtr shown = row->obj().value<AdwarePtr>(); shown && itemKey(shown) == key) {
                        // The line tells what went and what stayed, as the report does.
                        if (stayed)
                            row->setWhatWent(went, item->allSize());
                        row->setFailed(stayed);
                        row->setFinish(true);
                    }
                }
            }
            const Fate fate = fateOf.value(key);
            // Only what this removal took off the disk counts.
            if (first && fate == Fate::Removed) {
                removed.append(item);
                m_cleanedBytes.fetch_add(item->size());
            } else if (fate == Fate::Stayed) {
                // Duplicates come here as well, and recordCannotRemove() keeps one per item.
                recordCannotRemove(item);
            }
            // What the Stop cut short stays in its group, checked, to be removed again.
            if (fate != Fate::Stopped)
                handled.append(item);
        }
        // Items that stayed for another reason than the Stop leave the group too and live on in
        // m_cannotObjs. Removed items and those already gone simply leave.
        if (group->removeSubObjects(handled))
            emptied.append(group);
    }
    {
        QMutexLocker locker(&m_lock);
        // The emptied groups are taken out of the current list instead of writing the earlier
        // snapshot back, which would undo a change made to the list meanwhile.
        m_adwares.removeIf([&emptied](const AdwarePtr &group) { return emptied.contains(group); });
    }
    if (m_cStop.load())
        keepUnreached(fateOf);
    // What the Stop came before stayed whole.
    for (const CleanDataPtr &row : rows)
        if (!row->finish())
            row->setWhatWent(0, row->size());
    CleanData::failUnfinished(rows);
    return removed;
}

void AdwareScanner::keepUnreached(const QHash<QString, Fate> &fateOf)
{
    // Every checked item the Stop came before stays checked in its group and
    // is listed once, beside what it cut short.
    const AdwareList groups = adwares();
    // adwares() takes m_lock itself, so its snapshot is fetched before the lock is taken here.
    QMutexLocker locker(&m_lock);
    QSet<QString> listed;
    for (const AdwarePtr &kept : std::as_const(m_stoppedObjs))
        listed.insert(itemKey(kept));
    for (const AdwarePtr &group : groups) {
        for (const AdwarePtr &item : group->subObjects()) {
            const QString key = itemKey(item);
            // An item with a noted fate was already dealt with, and the set keeps a second finding
            // of one item from being listed twice. Items without a path are left out, as there is
            // nothing to remove.
            if (!item->isCheck() || item->path().isEmpty() || fateOf.contains(key) || listed.contains(key))
                continue;
            item->setWhyStayed(StoppedRemoval::reason());
            m_stoppedObjs.append(item);
            listed.insert(key);
        }
    }
}

AdwareList AdwareScanner::cleanData() const
{
    AdwareList groups;
    for (const AdwarePtr &group : adwares()) {
        // Groups with some or all of their findings checked are returned whole, unchecked findings
        // included.
        if (group->checkStatus() != 0)
            groups.append(group);
    }
    return groups;
}

AdwareList AdwareScanner::cannotObjs() const
{
    QMutexLocker locker(&m_lock);
    return m_cannotObjs;
}

AdwareList AdwareScanner::stoppedObjs() const
{
    QMutexLocker locker(&m_lock);
    return m_stoppedObjs;
}

qint64 AdwareScanner::keepStopped(const AdwarePtr &finding)
{
    finding->setWhyStayed(StoppedRemoval::reason());
    // Counted before m_lock is taken, because working out the size left looks at the disk.
    // clearData() calls this for the first finding of an item only, so the list needs no test for
    // duplicates.
    const qint64 went = countWhatWent(finding);
    QMutexLocker locker(&m_lock);
    m_stoppedObjs.append(finding);
    return went;
}

qint64 AdwareScanner::countWhatWent(const AdwarePtr &finding)
{
    // A folder a removal left part removed (a Stop, a mount inside, an entry
    // that would not go): what went is freed; the finding keeps what stayed.
    const qint64 left = StoppedRemoval::sizeLeft(finding->path(), finding->scanned());
    // A negative answer, or one not below the scanned size, counts as nothing gone and leaves the
    // size alone. With 100 bytes scanned and 30 left, 70 are added to the freed total and the
    // finding's size becomes 30.
    if (left < 0 || left >= finding->size())
        return 0;
    const qint64 went = finding->size() - left;
    m_cleanedBytes.fetch_add(went);
    finding->setSize(left);
    return went;
}

void AdwareScanner::recordCannotRemove(const AdwarePtr &finding)
{
    QMutexLocker locker(&m_lock);
    const QString key = itemKey(finding);
    // The test and the append share one lock, so an item that fails in several groups or in
    // repeated removals is kept once.
    if (std::none_of(m_cannotObjs.cbegin(), m_cannotObjs.cend(), [&key](const AdwarePtr &kept) { return itemKey(kept) == key; }))
        m_cannotObjs.append(finding);
}

void AdwareScanner::updateCannotObj()
{
    QMutexLocker locker(&m_lock);
    // Drops findings that have since left the disk. A dangling link still counts as present, and a
    // finding without a path is dropped as well.
    m_cannotObjs.removeIf([](const AdwarePtr &finding) { return !existsAt(finding->path()); });
    m_stoppedObjs.removeIf([](const AdwarePtr &finding) { return !existsAt(finding->path()); });
}
