#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The regular files under a folder with their sizes, taken before a clean, so
// that a test can assert the clean's total against what really left the disk
// (a file moved to the Trash has left its place too). Links are not followed
// and count no bytes.
class DiskSnapshot
{
public:
    explicit DiskSnapshot(const QString &root);

    // The files of the snapshot that are no longer there, and their bytes.
    QStringList gone() const;
    qint64 goneBytes() const;

private:
    QMap<QString, qint64> m_files;
};
