#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <atomic>
#include <memory>

#include "platform/ScannedIdentity.h"

class DirObj;
class DupFileInfo;
class FileArray;
class FolderContents;
using DupFileInfoPtr = std::shared_ptr<DupFileInfo>;
using DupFileInfoList = QList<DupFileInfoPtr>;

// One copy in a duplicate group: a file, a folder or an application bundle.
// Its group owns it; the back reference to the group does not own it, so a
// group dropped from the results goes away with its copies.
//
// A copy also keeps what it was when the scan met it (device, inode, and
// for a file its size and modification time): a removal takes it only while
// it still is that.
//
// Threads: the scan fills a copy on its worker; afterwards the screens
// change isCheck on the main thread. The mark is atomic, so the totals may
// read it while a removal runs; the engine changes marks of listed copies
// only under its lock.
class DupFileInfo
{
public:
    static DupFileInfoPtr create(const QString &path = QString(), qint64 fileSize = 0);

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    bool isCheck() const { return m_isCheck.load(std::memory_order_relaxed); }
    void setIsCheck(bool check) { m_isCheck.store(check, std::memory_order_relaxed); }
    // The sampled content key of a file copy (32 lower-case hex digits); null
    // for folder and application copies and for a file that could not be read.
    QString MD5Key() const { return m_md5Key; }
    void setMD5Key(const QString &key) { m_md5Key = key; }
    // Bytes of the file, or of the compared files below a folder copy.
    qint64 fileSize() const { return m_fileSize; }
    void setFileSize(qint64 size) { m_fileSize = size; }
    // Still on disk after a removal attempt.
    bool cannotRemoved() const { return m_cannotRemoved; }
    void setCannotRemoved(bool cannot) { m_cannotRemoved = cannot; }
    // The group holding the copy; null once the group is gone.
    std::shared_ptr<FileArray> array() const { return m_array.lock(); }
    void setArray(const std::shared_ptr<FileArray> &group) { m_array = group; }
    // The folder record of a folder copy, valid only while its scan runs.
    DirObj *dir() const { return m_dir; }
    void setDir(DirObj *dir) { m_dir = dir; }
    // Scan only: the folder copy lies inside another folder copy.
    bool isRemove() const { return m_isRemove; }
    void setIsRemove(bool remove) { m_isRemove = remove; }

    // What the scan saw: a folder copy compares kind, device and inode, a
    // file copy also its size and modification time.
    void setScanned(const ScannedIdentity &scanned) { m_scanned = scanned; }
    // Records the copy as it is on disk now (for copies whose path the scan
    // changed, such as a bundle around a compared folder); false when it is
    // not there.
    bool recordFromDisk();
    bool hasScanRecord() const { return m_scanned.isValid(); }
    const ScannedIdentity &scanned() const { return m_scanned; }
    bool sameItemAs(const DupFileInfo &other) const;
    // Why the item at the path is not what the scan saw; empty while it is.
    QString changedSinceScan() const;
    // A folder or bundle copy: what it held when the scan compared it.
    void setContents(std::shared_ptr<const FolderContents> contents) { m_contents = std::move(contents); }
    bool hasContents() const { return m_contents != nullptr; }
    // Why the copy no longer holds what the scan compared; empty while it
    // does, and for a copy without a record of its contents.
    QString contentsChangedSinceScan() const;

    // What the preview shows for the copy.
    QUrl previewItemURL() const { return QUrl::fromLocalFile(m_path); }
    QString previewItemTitle() const { return m_path; }

private:
    QString m_path;
    std::atomic<bool> m_isCheck{false};
    QString m_md5Key;
    qint64 m_fileSize = 0;
    bool m_cannotRemoved = false;
    std::weak_ptr<FileArray> m_array;
    DirObj *m_dir = nullptr;
    bool m_isRemove = false;
    ScannedIdentity m_scanned;
    std::shared_ptr<const FolderContents> m_contents;
};

Q_DECLARE_METATYPE(DupFileInfoPtr)
