/*
 * Adapts the grouped pane to a flat list: it picks each row's icon and rebuilds the rows when a
 * notification says that images have been loaded.
 */
#include "Itunes/ui/TableRightVC.h"

#include <QFileInfo>
#include <QIcon>

#include "Itunes/ItunesScanner.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/OutsideImage.h"
#include "platform/ui/Workspace.h"
#include "public/ui/NamedImage.h"

TableRightVC::TableRightVC(QObject *parent)
    : OutlineRightVC(parent)
{
    // Archive icons arrive after the scan, from the engine's extraction.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("LoadingImageFinish"), [this](const Notification &) {
        // Without a view there are no rows to rebuild.
        if (view())
            reloadRows();
    });
}

TableRightVC::~TableRightVC()
{
    // The observer's lambda captures this, so it must not outlive the pane.
    NotificationCenter::defaultCenter().removeObserver(this);
}

QIcon TableRightVC::iconFor(const ScaneOuputObjectPtr &item)
{
    const QString icon = item->icon();
    if (!icon.isEmpty() && QFileInfo(icon).isAbsolute()) {
        // An absolute path without a usable pixmap goes on to the file manager's icon; it is not
        // tried as a named image.
        const QPixmap cached = OutsideImage::pixmap(icon);
        if (!cached.isNull())
            return QIcon(cached);
    } else if (!icon.isEmpty() && NamedImage::exists(icon)) {
        return NamedImage::icon(icon);
    }
    return Workspace::iconForPath(item->path());
}

bool TableRightVC::showsWarningIcon() const
{
    return index() != ItunesScanner::ArtworkCache;
}

void TableRightVC::goFolder()
{
    leaveHover();
}
