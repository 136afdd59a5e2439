#pragma once

#include <QStringList>

class QMimeData;

// What a drag carries, as the drop targets see it: local file paths only.
class DropPaths
{
public:
    // The local paths of the dragged URLs, in drag order; other URLs are left out.
    static QStringList localPaths(const QMimeData *mime);
    // True when the drag holds at least one URL and every URL is a local file.
    static bool onlyLocalFiles(const QMimeData *mime);
    // True when the drag holds at least one URL and every URL is an existing local folder.
    static bool onlyFolders(const QMimeData *mime);
    // True when the drag holds at least one URL and every URL is a local application.
    static bool onlyApplications(const QMimeData *mime);
    // An application as the desktop knows it: a ".desktop" entry or an ".app" bundle folder.
    static bool isApplication(const QString &path);
};
