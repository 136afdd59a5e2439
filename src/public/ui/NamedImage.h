#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The application's images, looked up by name. Every image is painted at build
// time from one table (tools/imagegen/ImageTable.cpp) at twice its point size;
// a lookup returns it with that device pixel ratio, so sizes read in points.
// A name that does not exist is written to the console log and remembered.
class NamedImage
{
public:
    static QPixmap pixmap(const QString &name);
    static QIcon icon(const QString &name);
    static bool exists(const QString &name);

    // Every name that exists, and the names asked for that did not.
    static QStringList allNames();
    static QStringList missingNames();
    // Starts the record of missing names again (each test starts with none).
    static void forgetMissingNames();
};
