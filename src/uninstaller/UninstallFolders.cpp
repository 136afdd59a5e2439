/*
 * Builds the paths the uninstaller searches by appending fixed suffixes to a base folder: the real
 * home, the system library, the temporary folder or the application's own documents folder. The
 * methods are static and share no state, and every call works its answer out afresh. No path is
 * tested here, so a returned folder may not exist and the caller has to check.
 */
#include "uninstaller/UninstallFolders.h"

#include <QDir>
#include <QFileInfo>

#include "platform/AppPaths.h"
#include "platform/RealHome.h"
#include "uninstaller/SystemRoot.h"

// Parents are listed beside folders inside them, such as "/Library/Logs" and
// "/Library/Logs/DiagnosticReports", so a caller that descends into subfolders would meet the
// inner ones twice.
QStringList UninstallFolders::homeCommonFolders()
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

// The folders of the home come first, then those of the system library, and the order is kept in
// the result.
QStringList UninstallFolders::commonFolders()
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

QString UninstallFolders::supportFolder()
{
    return RealHome::path() + QStringLiteral("/Library/Application Support");
}

QStringList UninstallFolders::privateFolders()
{
    // The per-user temporary folder; its cache sibling only where the folder
    // is laid out as ".../T" and ".../C" (elsewhere the parent could be "/").
    const QString temporary = QDir::cleanPath(QDir::tempPath());
    // cleanPath has dropped any trailing slash, without which fileName() would be empty.
    // "/x/ab/T/" gives "/x/ab/T" and "/x/ab/C", while "/tmp" gives only itself.
    const QFileInfo info(temporary);
    if (info.fileName() == QLatin1String("T"))
        return {temporary, info.path() + QStringLiteral("/C")};
    return {temporary};
}

QString UninstallFolders::launchAgentsFolder()
{
    return RealHome::path() + QStringLiteral("/Library/LaunchAgents");
}

QString UninstallFolders::dockPlistPath()
{
    return RealHome::path() + QStringLiteral("/Library/Preferences/com.apple.dock.plist");
}

QString UninstallFolders::loginWindowPlistPath()
{
    return RealHome::path() + QStringLiteral("/Library/Preferences/loginwindow.plist");
}

QString UninstallFolders::safariExtensionsFolder()
{
    return RealHome::path() + QStringLiteral("/Library/Safari/Extensions");
}

QString UninstallFolders::chromeProfileFolder()
{
    return RealHome::path() + QStringLiteral("/Library/Application Support/Google/Chrome/Default");
}

QString UninstallFolders::firefoxProfilesFolder()
{
    return RealHome::path() + QStringLiteral("/Library/Application Support/Firefox/Profiles");
}

// Lies under this application's documents path, not in Firefox's own folders.
QString UninstallFolders::firefoxIconCacheFolder()
{
    return AppPaths::documentsPath() + QStringLiteral("/cache");
}
