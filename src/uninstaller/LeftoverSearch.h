#pragma once

#include <QString>
#include <QStringList>

#include "uninstaller/AppItem.h"
#include "uninstaller/LeftoverRules.h"
#include "uninstaller/SubAppFileObj.h"

// Finds what an application left behind: files in the common, support and
// temporary folders, installer files, its login item, Dock entry and launch
// agents, as rows checked the way the item is.
class LeftoverSearch
{
public:
    // Identifiers of the system's own applications start with this.
    static QString systemPrefix() { return QStringLiteral("com.apple."); }

    // A new item for the bundle, checked (isSelected 2), not measured.
    static AppItemPtr appItem(const QString &bundlePath);
    // The item's leftover rows under the rules (the Dock entries among them).
    // Nothing another installed application owns (rules.installed); only the
    // bundle's own rows when another copy with the identifier is installed.
    static SubAppFileObjList leftoverRows(const AppItemPtr &item, const LeftoverRules &rules);
    static QStringList getCommonFilesByBundleAndKeyWords(const QString &bundleID, const QString &word, const QStringList &folders);
    static QStringList getSupportFilesByBundleAndKeyWords(const QString &bundleID, const QString &word, const QString &folder, bool roop);
    static QStringList getPrivateByBundleAndKeyWords(const QString &bundleID, const QStringList &folders);
    // The item's launch agents in the home's LaunchAgents folder.
    static SubAppFileObjList searchAppServer(const AppItemPtr &item, const LeftoverRules &rules);
    // Whether a session login item has exactly this name (never for "").
    static bool hasLogin(const QString &name);

    // A file row for the path, stamped as it is now.
    static SubAppFileObjPtr fileRow(const QString &path, qint64 size, bool noFile);
    // Whether anything, a dangling link included, is at the path.
    static bool existsAt(const QString &path);
    // A folder by its tree, anything else by its own size; 0 when nothing is there.
    static qint64 sizeOfPath(const QString &path);
};
