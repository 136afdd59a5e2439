#pragma once

#include <QString>
#include <QStringList>

// Where the uninstaller looks: the folders that hold an application's
// leftovers, the property lists of the Dock and login window, and the
// browsers' add-on folders. Paths under the real home and the system root.
class UninstallFolders
{
public:
    static QStringList commonFolders();
    // The common folders of the real home only.
    static QStringList homeCommonFolders();
    static QString supportFolder();
    static QStringList privateFolders();
    static QString launchAgentsFolder();
    static QString dockPlistPath();
    static QString loginWindowPlistPath();

    static QString safariExtensionsFolder();
    // Chrome's "Default" profile folder.
    static QString chromeProfileFolder();
    static QString firefoxProfilesFolder();
    // Where Firefox add-on icons are kept, one PNG per add-on.
    static QString firefoxIconCacheFolder();
};
