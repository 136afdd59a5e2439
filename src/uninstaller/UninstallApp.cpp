/*
 * Finds the leftovers of application bundles lying in the Trash and removes the checked ones.
 * initData takes a first snapshot of the Trash and the Dock list; chechNewApp compares a later
 * listing with it, and scanTrashApps turns the remembered bundles into records through the shared
 * leftover search. That search works on copies of the Dock and comparison lists. Since initData
 * leaves the comparison list empty, searchAllCompareAppInfos has to run before a scan that should
 * spare installed applications. removeAppItem then handles each checked row according to its type.
 */
#include "uninstaller/UninstallApp.h"

#include <QDir>

#include "platform/ConsoleLog.h"
#include "platform/FileRemover.h"
#include "platform/PlistCodec.h"
#include "platform/RealHome.h"
#include "platform/SharedInstance.h"
#include "public/CommonFunction.h"
#include "public/StringAddition.h"
#include "uninstaller/ApplicationCatalog.h"
#include "uninstaller/LeftoverRemoval.h"
#include "uninstaller/LeftoverRules.h"
#include "uninstaller/OwnTrashMoves.h"
#include "uninstaller/SearchApplications.h"
#include "uninstaller/SystemRoot.h"

namespace {
QString typeText(qint64 type)
{
    switch (type) {
    case SubAppFileObj::LoginItem:
        return QStringLiteral("login item");
    case SubAppFileObj::DockIcon:
        return QStringLiteral("Dock entry");
    case SubAppFileObj::LaunchAgent:
        return QStringLiteral("launch agent");
    default:
        return QStringLiteral("file");
    }
}
} // namespace

UninstallApp *UninstallApp::shareUninstallApp()
{
    static SharedInstance<UninstallApp> shared([] {
        auto *engine = new UninstallApp;
        // The snapshot is taken before the engine is handed out, so the first chechNewApp compares
        // with the real Trash and not with a count of 0.
        engine->initData();
        return engine;
    });
    return shared.get();
}

QStringList UninstallApp::scanApps(const QString &trash, const QList<JunkFolderWalk::Entry> &entries)
{
    // A link named like a bundle stands for an application that is still
    // installed somewhere else; its leftovers are not the Trash's.
    QStringList apps;
    for (const JunkFolderWalk::Entry &entry : entries) {
        const QString path = trash + QLatin1Char('/') + entry.name;
        if (!entry.isLink && entry.isDir && CommonFunction::isApp(path))
            apps.append(path);
    }
    return apps;
}

void UninstallApp::initData()
{
    const QString trash = FileRemover::trashPath();
    const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(trash);
    const QStringList apps = scanApps(trash, entries);
    {
        // The Trash is listed before locking, so readers wait only for the assignments. The block
        // must end before loadDockIconApps, which takes the same non-recursive mutex and would
        // deadlock.
        QMutexLocker locker(&m_lock);
        m_allApps = apps;
        m_count = entries.size();
        m_compareAppInfos.clear();
    }
    loadDockIconApps();
}

bool UninstallApp::chechNewApp()
{
    const QString trash = FileRemover::trashPath();
    const QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(trash);
    QMutexLocker locker(&m_lock);
    // Only the number of entries is compared, so the bundles are looked through again just when
    // that number changed.
    if (entries.size() == m_count)
        return false;
    m_count = entries.size();
    const QStringList apps = scanApps(trash, entries);
    // Names in a folder are unique, so more bundles than before means a new one. Otherwise each is
    // looked up: {A, B} turning into {B, C} reports C, while {A, B} shrinking to {A} reports
    // nothing.
    bool arrived = apps.size() > m_allApps.size();
    for (qsizetype i = 0; !arrived && i < apps.size(); ++i)
        arrived = !m_allApps.contains(apps.at(i));
    // Stored even when nothing arrived, so that bundles gone from the Trash are no longer scanned.
    m_allApps = apps;
    return arrived;
}

void UninstallApp::searchAllCompareAppInfos()
{
    const QString trash = FileRemover::trashPath();
    const QStringList roots = {SystemRoot::applicationsPath(), RealHome::path() + QStringLiteral("/Applications")};
    QList<LeftoverMatch::InstalledApp> installed;
    for (const ApplicationCatalog::Entry &entry : ApplicationCatalog::findApplications(roots)) {
        // A trashed bundle in the comparison list would make its own identifier look installed and
        // so hide its leftovers.
        if (CommonFunction::isSubPath2(entry.path, trash))
            continue;
        installed.append({entry.displayName, LeftoverMatch::vendorOf(entry.bundleID), entry.bundleID, entry.path});
    }
    // Locked only after the walk over the application folders, so other threads are not held up by
    // it; they see the old list or the new one, never a partial one.
    QMutexLocker locker(&m_lock);
    m_compareAppInfos = installed;
}

AppItemList UninstallApp::scanTrashApps()
{
    AppItemList records;
    for (const QString &path : allApps()) {
        // The uninstaller offered this bundle's leftovers already.
        if (OwnTrashMoves::shared().contains(path))
            continue;
        if (AppItemPtr record = scanFileWithApp(path))
            records.append(record);
    }
    return records;
}

qint64 UninstallApp::totalSize(const SubAppFileObjList &rows)
{
    qint64 total = 0;
    for (const SubAppFileObjPtr &row : rows)
        total += row->size();
    return total;
}

qint64 UninstallApp::totalSize(const AppItemList &records)
{
    qint64 total = 0;
    for (const AppItemPtr &record : records)
        total += totalSize(record->fileDatas());
    return total;
}

AppItemPtr UninstallApp::commonAppitem(const QString &bundlePath)
{
    AppItemPtr record = SearchApplications::appItem(bundlePath);
    // Replaces the name appItem gave with the bundle's file name: ".../Foo.app" becomes "Foo".
    // removeItem2 later matches login items by the record's name.
    record->setName(StringAddition::lastComponentWithoutExtension(bundlePath));
    record->setIsSelected(AppItem::Some);
    return record;
}

AppItemPtr UninstallApp::scanFileWithApp(const QString &bundlePath) const
{
    AppItemPtr record = commonAppitem(bundlePath);
    const SubAppFileObjList rows = deleteFiles(record);
    if (rows.isEmpty())
        return nullptr;
    record->setFileDatas(rows);
    const qint64 total = totalSize(rows);
    // Only the record gets the substitute size. The rows keep their zeros, so both totalSize
    // overloads and the result of removeAppItem still come to 0 for them.
    record->setSize(total == 0 ? 1000 : total);
    return record;
}

SubAppFileObjList UninstallApp::deleteFiles(const AppItemPtr &record) const
{
    // The rules receive copies, each taken under its own short lock, so the search itself runs
    // unlocked and is not disturbed when a list is replaced meanwhile.
    LeftoverRules rules = LeftoverRules::trashWatcher();
    rules.dockApps = dockApps();
    rules.installed = compareAppInfos();
    return SearchApplications::leftoverRows(record, rules);
}

void UninstallApp::loadDockIconApps()
{
    QVariantList apps;
    const QVariant dock = PlistCodec::fromFile(SearchApplications::dockPlistPath(), PlistCodec::kDockListCap);
    // A file that does not decode to a map, or whose "persistent-apps" is not a list, leaves apps
    // empty, and that empty list replaces the remembered one.
    if (dock.typeId() == QMetaType::QVariantMap) {
        const QVariant list = dock.toMap().value(QStringLiteral("persistent-apps"));
        if (list.typeId() == QMetaType::QVariantList)
            apps = list.toList();
    }
    QMutexLocker locker(&m_lock);
    m_dockApps = apps;
}

qint64 UninstallApp::removeAppItem(const AppItemList &records)
{
    qint64 removed = 0;
    for (const AppItemPtr &record : records) {
        for (const SubAppFileObjPtr &row : record->fileDatas()) {
            if (!row->isCheck())
                continue;
            bool counted = false;
            // The result says whether the row is gone, counted whether this call may claim its
            // bytes. A 5,000-byte file that had vanished earlier gives true with counted false: it
            // adds 0 and is not marked as stayed.
            if (removeRow(record, row, &counted)) {
                if (counted)
                    removed += row->size();
            } else {
                row->setCannotRemoved(true);
                ConsoleLog::log(QStringLiteral("Trash watcher: could not remove the %1 \"%2\" of %3")
                                    .arg(typeText(row->type()), row->path(), record->path()));
            }
        }
    }
    return removed;
}

bool UninstallApp::removeRow(const AppItemPtr &record, const SubAppFileObjPtr &row, bool *counted)
{
    // Entries of lists count as they go; files and agents only when this
    // removal took them away, not when they were gone already.
    *counted = row->type() != SubAppFileObj::File && row->type() != SubAppFileObj::LaunchAgent;
    switch (row->type()) {
    case SubAppFileObj::File:
        return LeftoverRemoval::removeFileRow(row, record, true, counted);
    case SubAppFileObj::LoginItem:
        return removeItem2(record);
    case SubAppFileObj::DockIcon:
        return removeAppsFromDock(record->bundleID());
    case SubAppFileObj::LaunchAgent:
        // The program goes too only when it lies inside the trashed bundle.
        return SearchApplications::removeServer(row, record->path(), counted);
    // counted is already true for an unknown type, but removeAppItem reads it only after a true
    // result, so the row is marked as stayed and adds nothing.
    default:
        return false;
    }
}

bool UninstallApp::removeItem2(const AppItemPtr &record)
{
    // The row was found under this name (SearchApplications::leftoverRows).
    const QString name = record->nameWithoutExtension();
    // Without a name there is nothing to match, so the row is reported as stayed.
    if (name.isEmpty())
        return false;
    if (CommonFunction::osVersionAfter10_7())
        return SearchApplications::removeLoginItemsNamed(name);
    return SearchApplications::removeLoginWindowEntries([&name](const QVariantMap &entry) {
        // An entry is matched by its program's file name, so "/Applications/Foo.app" fits the name
        // "Foo". One whose "Path" is not a string never matches.
        const QVariant path = entry.value(QStringLiteral("Path"));
        return path.typeId() == QMetaType::QString && StringAddition::lastComponentWithoutExtension(path.toString()) == name;
    });
}

bool UninstallApp::removeAppsFromDock(const QString &key)
{
    {
        // The lock covers only the remembered list and is released before the Dock's file is
        // handled. A key missing from that list gives a negative index, yet the file is still
        // tried, because it may have changed since it was read.
        QMutexLocker locker(&m_lock);
        const int known = LeftoverMatch::dockEntryIndex(m_dockApps, key);
        if (known >= 0)
            m_dockApps.removeAt(known);
    }
    return SearchApplications::removeDockEntry(key);
}

qint64 UninstallApp::count() const
{
    QMutexLocker locker(&m_lock);
    return m_count;
}

QStringList UninstallApp::allApps() const
{
    // The caller gets its own copy, so scanTrashApps can loop over it without the lock while
    // chechNewApp replaces the member.
    QMutexLocker locker(&m_lock);
    return m_allApps;
}

QVariantList UninstallApp::dockApps() const
{
    QMutexLocker locker(&m_lock);
    return m_dockApps;
}

QList<LeftoverMatch::InstalledApp> UninstallApp::compareAppInfos() const
{
    QMutexLocker locker(&m_lock);
    return m_compareAppInfos;
}
