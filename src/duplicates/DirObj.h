#pragma once

#include <QString>
#include <QStringList>

#include "duplicates/DupFileInfo.h"

// What a scan counted below one folder, so that whole folders can be
// compared. Lives in the scan's folder table and goes with it.
//
// `files` holds one content identity per counted file: the same text for
// files of identical content, a text of its own for a file without a twin.
// Two records are equal only when they hold the same contents, whatever the
// names and the arrangement below them.
class DirObj
{
public:
    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    // The fingerprint once worked out (by isEqual), else null.
    QString md5() const { return m_md5; }
    void setMd5(const QString &md5) { m_md5 = md5; }
    QStringList &files() { return m_files; }
    const QStringList &files() const { return m_files; }
    bool isDelete() const { return m_isDelete; }
    void setIsDelete(bool placed) { m_isDelete = placed; }
    DupFileInfoList &imageFiles() { return m_imageFiles; }
    const DupFileInfoList &imageFiles() const { return m_imageFiles; }

    // Counts one file below the folder; `copy` is its copy in a file group,
    // null when the file has no twin.
    void addFile(qint64 size, const QString &identity, const DupFileInfoPtr &copy = nullptr);

    // Equal size, equal number of files, then equal fingerprints; each record
    // works its fingerprint out once (sorting its files in place).
    bool isEqual(DirObj &other);
    // The MD5 of the sorted identities, worked out on first use.
    QString fingerprint();

private:
    qint64 m_size = 0;
    QString m_md5;
    QStringList m_files;
    bool m_isDelete = false;
    DupFileInfoList m_imageFiles;
};
