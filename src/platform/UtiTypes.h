#pragma once

#include <QString>

// The kind tests the workspace's file types answered: whether a path is an
// application, a package or an image. A path whose type cannot be told is
// none of them.
class UtiTypes
{
public:
    // A folder whose name ends in ".app".
    static bool isApplication(const QString &path);
    // A regular file whose type, by content and name, is an image/* type.
    static bool isImage(const QString &path);
    // A folder the desktop shows as one item: its extension is a package
    // extension (isPackageName). A symbolic link is none.
    static bool isPackage(const QString &path);
    // The name of a folder ends in a package extension (app, bundle,
    // framework, plugin, kext, pkg, mpkg, photoslibrary, rtfd and the like),
    // in any letter case. Says nothing about whether it is a folder.
    static bool isPackageName(const QString &name);
    // The name of a folder is an application bundle's: it ends in ".app".
    static bool isApplicationName(const QString &name);
};
