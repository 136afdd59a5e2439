#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <memory>

#include "platform/ScannedIdentity.h"

class AliasObj;
class DataSource;
using AliasObjPtr = std::shared_ptr<AliasObj>;
using AliasObjList = QList<AliasObjPtr>;

// One alias found by the alias finder: one of Moravel's alias files or a
// symbolic link whose target is gone.
class AliasObj
{
public:
    static AliasObjPtr create() { return std::make_shared<AliasObj>(); }

    bool canDeleted() const { return m_canDeleted; }
    void setCanDeleted(bool value) { m_canDeleted = value; }
    // An entry of the broken list.
    bool isInvalid() const { return m_isInvalid; }
    void setIsInvalid(bool value) { m_isInvalid = value; }
    bool isCheck() const { return m_isCheck; }
    void setIsCheck(bool value) { m_isCheck = value; }
    // The last removal failed and the entry is still on disk.
    // What the entry was when the scan listed it.
    const ScannedIdentity &scanned() const { return m_scanned; }
    void setScanned(const ScannedIdentity &scanned) { m_scanned = scanned; }

    bool cannotRemoved() const { return m_cannotRemoved; }
    void setCannotRemoved(bool value) { m_cannotRemoved = value; }
    // Re-pointed by the user since the scan: it works and is no junk.
    bool isRepointed() const { return m_isRepointed; }
    void setRepointed(bool value) { m_isRepointed = value; }
    // A symbolic link rather than an alias file.
    bool isLink() const { return m_isLink; }
    void setIsLink(bool value) { m_isLink = value; }

    QString path() const;
    void setPath(const QString &path);
    // The resolved target; empty when the record could not be read or resolved.
    QString orgPath() const;
    void setOrgPath(const QString &path);
    QDateTime createDate() const;
    void setCreateDate(const QDateTime &date);
    QString name() const;
    void setName(const QString &name);
    // Bytes on disk, an empty file counting 1000.
    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }

    // By the current sort choice (SettingModel::source): size, the last path
    // component (case-sensitive) or the check mark; any other key ties.
    int compareWithSort(const AliasObj &other) const;
    int compareWithSort(const AliasObj &other, const DataSource &source) const;
    // Names, in the direction SortMode::nameAscending gives (false reverses).
    int compareWithName(const AliasObj &other) const;

private:
    bool m_canDeleted = false;
    bool m_isInvalid = false;
    bool m_isCheck = false;
    bool m_cannotRemoved = false;
    ScannedIdentity m_scanned;
    bool m_isLink = false;
    bool m_isRepointed = false;
    mutable QMutex m_lock;
    QString m_path;
    QString m_orgPath;
    QDateTime m_createDate;
    QString m_name;
    qint64 m_size = 0;
};
