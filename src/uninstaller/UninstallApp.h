#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/JunkFolderWalk.h"
#include "uninstaller/AppItem.h"
#include "uninstaller/LeftoverMatch.h"

// The Trash watcher's leftover engine: remembers what the real home's Trash
// holds, builds one record per application bundle in it with the leftover
// rows the uninstaller's rules find under the watcher's limits
// (LeftoverRules::trashWatcher), and removes rows at once.
//
// The check, the gathering and the removal are virtual so that tests can
// watch the watcher call them.
//
// Threads: every member may be called from any thread; the remembered Trash,
// the Dock list and the comparison list sit under one lock and are replaced
// as a whole. The watcher runs one check or gathering at a time.
class UninstallApp
{
public:
    // The shared engine; the first call runs initData.
    static UninstallApp *shareUninstallApp();

    UninstallApp() = default;
    virtual ~UninstallApp() = default;
    UninstallApp(const UninstallApp &) = delete;
    UninstallApp &operator=(const UninstallApp &) = delete;

    // Remembers the Trash (entry count and applications), reads the Dock
    // list, empties the comparison list. Applications already in the Trash
    // are never offered unless another one arrives.
    void initData();
    // Whether an application arrived in the Trash since the last check. A
    // changed entry count refreshes what is remembered; an unchanged one
    // changes nothing. A Trash that cannot be listed counts as empty.
    virtual bool chechNewApp();
    // The remembered Trash applications that have leftover rows, in order;
    // none for a bundle the uninstaller trashed (OwnTrashMoves) or one whose
    // identifier is still installed (LeftoverRules::installed).
    virtual AppItemList scanTrashApps();
    // Fills the comparison list with the name, vendor, identifier and path
    // of every application the catalog walk finds outside the Trash.
    void searchAllCompareAppInfos();
    // The sum of the rows' sizes.
    static qint64 totalSize(const SubAppFileObjList &rows);
    // The sum of the records' rows' sizes.
    static qint64 totalSize(const AppItemList &records);
    // Removes the rows of the records at once. The bytes of the rows that
    // really went: files, folders and agents whose paths are gone, login
    // items and Dock entries whose files were written without them. Rows that
    // stayed are written to the console log.
    virtual qint64 removeAppItem(const AppItemList &records);

    // ---- building blocks ----
    // The application bundles among the Trash's entries (links never count).
    static QStringList scanApps(const QString &trash, const QList<JunkFolderWalk::Entry> &entries);
    // The record of a bundle: display name without extension, identifier,
    // executable, icon; not measured.
    static AppItemPtr commonAppitem(const QString &bundlePath);
    // The bundle's record with its rows and their total (1,000 bytes when
    // they sum to 0); nullptr when it has no rows.
    AppItemPtr scanFileWithApp(const QString &bundlePath) const;
    SubAppFileObjList deleteFiles(const AppItemPtr &record) const;
    void loadDockIconApps();
    // A login-item row: on 10.8 and later the session login items of the
    // record's name, before that the "loginwindow.plist" entries whose
    // program has that name. True when none is left.
    static bool removeItem2(const AppItemPtr &record);
    // Takes the key's entry out of the Dock (re-read now) and out of the
    // remembered list. True when the file was written without it.
    bool removeAppsFromDock(const QString &key);

    qint64 count() const;
    QStringList allApps() const;
    QVariantList dockApps() const;
    QList<LeftoverMatch::InstalledApp> compareAppInfos() const;

private:
    // *counted: whether the row counts as removed by this call.
    bool removeRow(const AppItemPtr &record, const SubAppFileObjPtr &row, bool *counted);

    mutable QMutex m_lock;
    qint64 m_count = 0;
    QStringList m_allApps;
    QVariantList m_dockApps;
    QList<LeftoverMatch::InstalledApp> m_compareAppInfos;
};
