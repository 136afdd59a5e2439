/*
 * Hands URLs and folders to the desktop and picks icons for paths. openUrl and revealPath share
 * one replaceable opener, used when set; both log a failure to the console and return false.
 */
#include "platform/ui/Workspace.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>

#include "platform/ConsoleLog.h"
#include "platform/RealHome.h"

namespace {
Workspace::Opener g_opener;
}

void Workspace::setOpener(Opener opener)
{
    g_opener = std::move(opener);
}

bool Workspace::openUrl(const QUrl &url)
{
    const bool opened = g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ConsoleLog::log(QStringLiteral("Cannot open %1").arg(url.toString()));
    return opened;
}

bool Workspace::revealPath(const QString &path)
{
    // Cleaning drops a trailing slash; with it, "/a/b/" would give "/a/b" as its own folder
    // instead of "/a".
    const QFileInfo info(QDir::cleanPath(path));
    // exists() follows a link, so a dangling one is let through by isSymLink: its folder can still
    // be opened.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink())) {
        ConsoleLog::log(QStringLiteral("Cannot reveal %1: nothing is there").arg(path));
        return false;
    }
    const QUrl folder = QUrl::fromLocalFile(info.absolutePath());
    const bool opened = g_opener ? g_opener(folder) : QDesktopServices::openUrl(folder);
    if (!opened)
        ConsoleLog::log(QStringLiteral("Cannot open the folder %1").arg(folder.toLocalFile()));
    return opened;
}

QIcon Workspace::iconForPath(const QString &path)
{
    static QFileIconProvider provider;
    // Both sides are cleaned so that a trailing slash or a "." does not hide a match.
    if (QDir::cleanPath(path) == QDir::cleanPath(RealHome::path()))
        return QIcon::fromTheme(QStringLiteral("user-home"), provider.icon(QFileIconProvider::Folder));
    const QIcon icon = provider.icon(QFileInfo(path));
    // A path that is gone still gets a row icon: the plain document one.
    return icon.isNull() ? provider.icon(QFileIconProvider::File) : icon;
}
