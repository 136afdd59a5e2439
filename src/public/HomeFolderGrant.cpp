/*
 * Decides whether a chosen folder covers the home folder, and keeps a bookmark of a folder in the
 * user defaults.
 */
#include "public/HomeFolderGrant.h"

#include <QUrl>

#include "platform/Bookmark.h"
#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"

const char *const HomeFolderGrant::bookmarkKey = "searchLocationKey";

bool HomeFolderGrant::accepts(const QString &chosen, const QString &home)
{
    if (chosen.isEmpty() || home.isEmpty())
        return false;
    // The home goes first: for "/home/u", choosing "/home" is accepted and "/home/u/Documents" is
    // not.
    return CommonFunction::isSubPath(home, chosen);
}

QString HomeFolderGrant::storeBookmark(const QString &folder)
{
    const QByteArray data = Bookmark::create(folder);
    if (data.isEmpty()) {
        ConsoleLog::log(QStringLiteral("No bookmark could be made of %1").arg(folder));
        return {};
    }
    bool stale = false;
    // Resolving before storing keeps an unusable bookmark from replacing an earlier one; the stale
    // flag is not looked at.
    const QString resolved = Bookmark::resolve(data, &stale);
    if (resolved.isEmpty()) {
        ConsoleLog::log(QStringLiteral("The new bookmark of %1 does not resolve").arg(folder));
        return {};
    }
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(QString::fromLatin1(bookmarkKey), data);
    if (!defaults.synchronize())
        ConsoleLog::log(QStringLiteral("The home-folder bookmark could not be written to disk"));
    return QUrl::fromLocalFile(resolved).toString();
}
