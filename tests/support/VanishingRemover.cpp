/*
 * Deletes the item itself, then hands the path to the default remover.
 */
#include "support/VanishingRemover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool VanishingRemover::removeItem(const QString &path)
{
    ++calls;
    const QFileInfo info(path);
    // A link to a folder is removed as a link, leaving the folder behind it alone.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    return FileRemover::removeItem(path);
}
