/*
 * Walks the whole tree, hidden and system entries included, and collects the paths whose last
 * component starts with the private prefix.
 */
#include "support/LeftPrivateNames.h"

#include <QDirIterator>

QStringList LeftPrivateNames::under(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(QLatin1String(".moravel-")))
            found << it.filePath();
    }
    return found;
}
