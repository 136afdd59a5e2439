#pragma once

#include <QString>

// Where Moravel keeps its own files and finds what it ships.
// The data folder is the XDG data home + "/Moravel"; its "Documents" folder
// holds "console.log", the usage counters and the preview and icon caches.
class AppPaths
{
public:
    // XDG data home + "/Moravel", created on demand.
    static QString dataPath();
    // dataPath() + "/Documents", created on demand.
    static QString documentsPath();
    // A bundle resource: resources are compiled into the binary under ":/".
    static QString resourcePath(const QString &name);
    // The folder of the helper executables: the folder of the moravel
    // executable, unless a test put another in its place.
    static QString helperDirectory();
    // helperDirectory() + "/" + name; the file may not exist.
    static QString helperExecutablePath(const QString &name);
    // An empty path removes the override.
    static void setHelperDirectoryOverride(const QString &path);
};
