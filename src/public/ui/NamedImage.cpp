/*
 * Looks images up in the compiled-in resources and keeps the loaded ones in a cache. Names that
 * fail go into a separate set, which limits the log to one entry a name until the set is cleared.
 * One mutex guards both containers.
 */
#include "public/ui/NamedImage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>

#include "platform/ConsoleLog.h"

namespace {

QMutex g_lock;
QHash<QString, QPixmap> g_cache;
QSet<QString> g_missing;

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/images/") + name;
}

} // namespace

// Resources of a static library must be registered by hand, and outside any namespace.
static void ensureResources()
{
    // A static local is initialised once, even when several threads arrive together.
    static const bool done = [] {
        Q_INIT_RESOURCE(moravel_images);
        return true;
    }();
    Q_UNUSED(done);
}

QPixmap NamedImage::pixmap(const QString &name)
{
    ensureResources();
    QMutexLocker locker(&g_lock);
    const auto cached = g_cache.constFind(name);
    if (cached != g_cache.constEnd())
        return *cached;
    QPixmap image;
    // An empty name, an absent file and unreadable PNG data all end in a null pixmap. Failures are
    // not cached, so the next lookup tries again.
    if (name.isEmpty() || !QFile::exists(resourcePath(name)) || !image.load(resourcePath(name), "PNG")) {
        if (!g_missing.contains(name)) {
            g_missing.insert(name);
            ConsoleLog::log(QStringLiteral("NamedImage: no image named \"%1\"").arg(name));
        }
        return QPixmap();
    }
    // Set before caching, so cached copies carry it too: an image 40 pixels wide measures 20
    // points.
    image.setDevicePixelRatio(2.0);
    g_cache.insert(name, image);
    return image;
}

QIcon NamedImage::icon(const QString &name)
{
    const QPixmap image = pixmap(name);
    return image.isNull() ? QIcon() : QIcon(image);
}

bool NamedImage::exists(const QString &name)
{
    ensureResources();
    return !name.isEmpty() && QFile::exists(resourcePath(name));
}

QStringList NamedImage::allNames()
{
    ensureResources();
    QStringList names = QDir(QStringLiteral(":/images")).entryList(QDir::Files, QDir::Name);
    return names;
}

QStringList NamedImage::missingNames()
{
    QMutexLocker locker(&g_lock);
    // Copied under the lock; the set has no order, hence the sort.
    QStringList names(g_missing.begin(), g_missing.end());
    names.sort();
    return names;
}

void NamedImage::forgetMissingNames()
{
    QMutexLocker locker(&g_lock);
    g_missing.clear();
}
