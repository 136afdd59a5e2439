#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <memory>

#include "platform/ScannedIdentity.h"

class CustomFileInfo;
using CustomFileInfoPtr = std::shared_ptr<CustomFileInfo>;
using CustomFileInfoList = QList<CustomFileInfoPtr>;

// One large or old item the scan found: a file, a package or an application
// bundle. The result tree and the display groups share the very same records,
// so a check mark set through one shows in the other.
//
// Threads: the scan fills a record before it files it; afterwards the screens
// change the check mark on the main thread and the clean, on its worker, sets
// cannotRemoved, its reason and, for a folder it took part of, the size left.
class CustomFileInfo
{
public:
    static CustomFileInfoPtr create() { return std::make_shared<CustomFileInfo>(); }

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }

    bool isCheck() const { return m_isCheck; }
    void setIsCheck(bool check) { m_isCheck = check; }

    // The date that chose the age bucket.
    QDateTime lastDate() const { return m_lastDate; }
    void setLastDate(const QDateTime &date) { m_lastDate = date; }

    // What the item was when the scan listed it.
    const ScannedIdentity &scanned() const { return m_scanned; }
    void setScanned(const ScannedIdentity &scanned) { m_scanned = scanned; }

    // The item was still there after the clean tried to remove it.
    bool cannotRemoved() const { return m_cannotRemoved; }
    void setCannotRemoved(bool stayed) { m_cannotRemoved = stayed; }
    // Why it stayed, in the console log's English words (screens translate).
    QString cannotRemoveWhy() const { return m_cannotRemoveWhy; }
    void setCannotRemoveWhy(const QString &why) { m_cannotRemoveWhy = why; }

    // The kind number (OldFileScan::fileType).
    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }

    // By the current sort choice (SettingModel::source, read at every call):
    // size, last path component (plain comparison) or selection; any other key
    // leaves the two equal. -1 when this record goes first.
    int compareWithSort(const CustomFileInfo &other) const;
    // Larger size first.
    int sortBySize(const CustomFileInfo &other) const;

private:
    QString m_path;
    qint64 m_size = 0;
    bool m_isCheck = false;
    QDateTime m_lastDate;
    bool m_cannotRemoved = false;
    QString m_cannotRemoveWhy;
    int m_kind = 0;
    ScannedIdentity m_scanned;
};

Q_DECLARE_METATYPE(CustomFileInfoPtr)
