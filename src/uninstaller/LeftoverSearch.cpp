/*
 * Turns one application into the rows of what it left on disk and in the session. leftoverRows
 * drives the rest: the folder searches collect bare paths by name, paths another installed
 * application claims are dropped, and the others become rows through fileRow and sizeOfPath. Login
 * item, Dock and launch agent rows are built separately and follow the file rows. Nothing is
 * remembered between calls; what differs from caller to caller comes in through LeftoverRules.
 */
#include "uninstaller/LeftoverSearch.h"

#include <QFileInfo>

#include "platform/JunkFolderWalk.h"
#include "platform/LoginItemStore.h"
#include "platform/PlistCodec.h"
#include "platform/ScannedIdentity.h"
#include "public/CommonFunction.h"
#include "public/ItemSort.h"
#include "uninstaller/ApplicationCatalog.h"
#include "uninstaller/InstallerScaner.h"
#include "uninstaller/LeftoverMatch.h"
#include "uninstaller/UninstallFolders.h"

namespace {
// The keys an application is matched by, for claimedByOther.
QStringList ownNames(const AppItemPtr &item, const QString &word)
{
    return {word, item->nameWithoutExtension(), LeftoverMatch::shortKey(item->bundleID())};
}
} // namespace

bool LeftoverSearch::existsAt(const QString &path)
{
    JunkFolderWalk::Entry entry;
    return JunkFolderWalk::entryAt(path, &entry);
}

qint64 LeftoverSearch::sizeOfPath(const QString &path)
{
    JunkFolderWalk::Entry entry;
    if (!JunkFolderWalk::entryAt(path, &entry))
        return 0;
    // The isLink test keeps a link to a folder from being counted as the whole tree it points to.
    return entry.isDir && !entry.isLink ? CommonFunction::directorySize(path) : entry.size;
}

SubAppFileObjPtr LeftoverSearch::fileRow(const QString &path, qint64 size, bool noFile)
{
    SubAppFileObjPtr row = SubAppFileObj::create();
    row->setPath(path);
    row->setSize(size);
    row->setNoFile(noFile);
    row->setIcon(path);
    // The stamp is taken when the row is made, so it describes the entry the user is shown;
    // countWhatWent later passes it to StoppedRemoval::sizeLeft.
    row->setScanned(ScannedIdentity::of(path));
    return row;
}

AppItemPtr LeftoverSearch::appItem(const QString &bundlePath)
{
    const QVariantMap info = ApplicationCatalog::infoDictionary(bundlePath);
    AppItemPtr item = AppItem::create();
    item->setImage(bundlePath);
    item->setPath(bundlePath);
    item->setIsSelected(AppItem::All);
    // The name keeps its extension, as in "Foo.app". The path must not end in a slash, since
    // QFileInfo then gives an empty file name.
    item->setName(QFileInfo(bundlePath).fileName());
    const QVariant identifier = info.value(QStringLiteral("CFBundleIdentifier"));
    const QVariant executable = info.value(QStringLiteral("CFBundleExecutable"));
    // A property list may hold a number or a list under these keys. Anything but a string counts
    // as absent, and for the executable leftoverRows then searches by the item's name.
    item->setBundleID(identifier.typeId() == QMetaType::QString ? identifier.toString() : QString());
    item->setExecutableString(executable.typeId() == QMetaType::QString ? executable.toString() : QString());
    item->setIsSystemApp(item->bundleID().startsWith(systemPrefix()));
    return item;
}

QStringList LeftoverSearch::getCommonFilesByBundleAndKeyWords(const QString &bundleID, const QString &word, const QStringList &folders)
{
    QStringList matches;
    for (const QString &folder : folders) {
        // Matches come in the order of the folders. A folder given twice gives its matches twice;
        // leftoverRows drops the repeats through `seen`.
        for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
            if (LeftoverMatch::matchesCommon(entry.name, bundleID, word))
                matches.append(folder + QLatin1Char('/') + entry.name);
        }
    }
    return matches;
}

QStringList LeftoverSearch::getSupportFilesByBundleAndKeyWords(
    const QString &bundleID, const QString &word, const QString &folder, bool roop)
{
    QStringList matches;
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        const QString path = folder + QLatin1Char('/') + entry.name;
        // A folder that matches is taken whole and not entered. Otherwise a vendor folder is
        // searched with roop off, so the search ends one level down: Support/Vendor/App is looked
        // at, Support/Vendor/Other/App is not. Links are not entered.
        if (LeftoverMatch::matchesSupport(entry.name, bundleID, word))
            matches.append(path);
        else if (roop && entry.isDir && !entry.isLink && LeftoverMatch::isVendorFolder(entry.name, bundleID))
            matches.append(getSupportFilesByBundleAndKeyWords(bundleID, word, path, false));
    }
    return matches;
}

QStringList LeftoverSearch::getPrivateByBundleAndKeyWords(const QString &bundleID, const QStringList &folders)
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

SubAppFileObjList LeftoverSearch::searchAppServer(const AppItemPtr &item, const LeftoverRules &rules)
{
    SubAppFileObjList rows;
    const QString folder = UninstallFolders::launchAgentsFolder();
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(folder)) {
        if (entry.isDir || !LeftoverMatch::isAgentFile(entry.name))
            continue;
        const QString plist = folder + QLatin1Char('/') + entry.name;
        // This comes before the ownership tests below, so an agent that another installed
        // application claims by its file name is left out even when its program lies in this
        // bundle.
        if (LeftoverMatch::claimedByOther(
                entry.name, item->bundleID(), ownNames(item, item->executableString()), item->path(), rules.installed, Qt::CaseInsensitive))
            continue;
        const QVariant value = PlistCodec::fromFile(plist, PlistCodec::kLaunchFileCap);
        // A property list that gives no dictionary has no label or program to go by, so it gets no
        // row.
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
        // The program's place is tried first. Name and vendor are weighed only when the program
        // does not tie the agent to this bundle.
        if (LeftoverMatch::agentBelongsByProgram(program, item->path())) {
            row->setIcon(program);
        } else if (LeftoverMatch::agentBelongsByName(entry.name, item->bundleID())
            || (rules.vendorAgents
                && LeftoverMatch::agentBelongsByVendor(label, item->bundleID(), item->nameWithoutExtension(), rules.installed))) {
            // The program may lie in some other bundle, so that bundle is recorded and stamped
            // separately from the property list.
            const QString appPath = LeftoverMatch::getAppPathFromExe(program);
            row->setAppPath(appPath);
            row->setAppScanned(ScannedIdentity::of(appPath));
            row->setIcon(appPath);
        } else {
            // The half-filled row is dropped here: nothing ties the agent to the item.
            continue;
        }
        rows.append(row);
    }
    return rows;
}

bool LeftoverSearch::hasLogin(const QString &name)
{
    // An empty name would otherwise match a login item that has no name.
    if (name.isEmpty())
        return false;
    const QList<LoginItemEntry> items = LoginItemStore::shared().items();
    return std::any_of(items.begin(), items.end(), [&](const LoginItemEntry &entry) { return entry.name == name; });
}

SubAppFileObjList LeftoverSearch::leftoverRows(const AppItemPtr &item, const LeftoverRules &rules)
{
    // The fallback is the full name: an item made by appItem for Foo.app without an executable
    // string is searched by "Foo.app", not "Foo".
    const QString word = item->executableString().isEmpty() ? item->name() : item->executableString();
    const QString bareName = item->nameWithoutExtension();
    const bool checked = rules.checkAll || item->isSelected() == AppItem::All;
    SubAppFileObjList rows;

    // Built ahead of the searches because both early returns below need it.
    SubAppFileObjPtr bundleRow = fileRow(item->path(), item->size(), true);
    // The test is case-sensitive and fits the word anywhere in the file name. Login item, Dock and
    // agent rows are skipped as well.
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
    // Claims are judged by the last path component alone, not by the folder it lies in.
    const auto othersOwn = [&](const QString &path) {
        return LeftoverMatch::claimedByOther(QFileInfo(path).fileName(), bundleID, names, item->path(), rules.installed);
    };
    QStringList matches = getCommonFilesByBundleAndKeyWords(
        bundleID, word, rules.systemFolders ? UninstallFolders::commonFolders() : UninstallFolders::homeCommonFolders());
    matches += getSupportFilesByBundleAndKeyWords(bundleID, word, UninstallFolders::supportFolder(), true);
    if (rules.temporaryFolders)
        matches += getPrivateByBundleAndKeyWords(bundleID, UninstallFolders::privateFolders());
    matches.removeIf(othersOwn);

    // Starting with the bundle and its alias keeps a search that comes across either of them from
    // giving it a second row.
    QStringList seen = {item->path()};
    if (!item->aliasPath().isEmpty())
        seen.append(item->aliasPath());
    // Nothing here waits for the installer walk; searchApplications does that before it asks for
    // rows.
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
    // Sorting happens before the login item, Dock and agent rows are added, so those stay at the
    // end in that order.
    if (rules.sorted)
        ItemSort::sort(rows, &SubAppFileObj::compare);

    if (hasLogin(bareName)) {
        SubAppFileObjPtr login = SubAppFileObj::create();
        login->setType(SubAppFileObj::LoginItem);
        login->setIcon(item->image());
        // The path of this row is a label such as "Foo Login Item", not a file, so code that
        // touches the disk must look at the type first.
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
    // Set last so that the appended entry rows start in the same state as the file rows.
    for (const SubAppFileObjPtr &row : rows)
        row->setIsCheck(checked);
    return rows;
}
