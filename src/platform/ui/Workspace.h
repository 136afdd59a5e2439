#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>
#include <functional>

// The desktop's file manager and file icons: revealing an item and the icon
// shown for a path. Main thread only.
class Workspace
{
public:
    using Opener = std::function<bool(const QUrl &url)>;

    // Opens the folder that holds the item in the desktop's file manager.
    // False when nothing is at the path or the folder could not be opened.
    static bool revealPath(const QString &path);
    // Opens a web page or a new e-mail in the desktop's program for it.
    // False (and a console line) when nothing could open it.
    static bool openUrl(const QUrl &url);
    // Tests put an opener of their own in place of QDesktopServices::openUrl;
    // nullptr restores it.
    static void setOpener(Opener opener);

    // The file manager's icon for the path; the home-folder icon for the real home.
    static QIcon iconForPath(const QString &path);
};
