/*
 * Answers what a drag holds: one path goes by the local URLs alone, the others refuse the whole
 * drag for a single URL that fails. A file dragged with a web link thus gives one path, yet is not
 * "only local files".
 */
#include "platform/ui/DropPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// An empty drag fails too, instead of passing for having no URL that fails.
template <typename Test> bool everyUrl(const QMimeData *mime, Test test)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty())
        return false;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile() || !test(url.toLocalFile()))
            return false;
    }
    return true;
}

} // namespace

QStringList DropPaths::localPaths(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(QDir::cleanPath(url.toLocalFile()));
    }
    return paths;
}

bool DropPaths::onlyLocalFiles(const QMimeData *mime)
{
    return everyUrl(mime, [](const QString &) { return true; });
}

bool DropPaths::onlyFolders(const QMimeData *mime)
{
    return everyUrl(mime, [](const QString &path) { return QFileInfo(path).isDir(); });
}

bool DropPaths::onlyApplications(const QMimeData *mime)
{
    return everyUrl(mime, isApplication);
}

// The suffix is case-sensitive and not enough alone: a plain file named "A.app" or a folder named
// "a.desktop" is refused.
bool DropPaths::isApplication(const QString &path)
{
    const QFileInfo info(path);
    if (path.endsWith(QLatin1String(".desktop")))
        return info.isFile();
    if (path.endsWith(QLatin1String(".app")))
        return info.isDir();
    return false;
}
