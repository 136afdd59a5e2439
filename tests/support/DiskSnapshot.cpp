/*
 * Lists the files under a folder once, with their sizes, and later asks the disk again about each
 * path, so the answers follow the disk at the time of the call.
 */
#include "support/DiskSnapshot.h"

#include <QDirIterator>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

bool stillThere(const QString &path)
{
    struct stat info;
    // lstat looks at the name itself, so a link put in a file's place counts as still there, even
    // a dangling one.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

DiskSnapshot::DiskSnapshot(const QString &root)
{
    QDirIterator it(
        root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isSymLink())
            m_files.insert(it.filePath(), it.fileInfo().size());
    }
}

QStringList DiskSnapshot::gone() const
{
    QStringList paths;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (!stillThere(it.key()))
            paths << it.key();
    }
    return paths;
}

qint64 DiskSnapshot::goneBytes() const
{
    qint64 bytes = 0;
    for (const QString &path : gone())
        bytes += m_files.value(path);
    // The sizes come from the snapshot: of files with 10 and 20 bytes, losing the second gives 20.
    return bytes;
}
