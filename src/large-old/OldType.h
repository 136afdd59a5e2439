#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

#include "large-old/OldFileGroup.h"
#include "large-old/OldSizeFileInfo.h"

class OldType;
using OldTypePtr = std::shared_ptr<OldType>;
using OldTypeList = QList<OldTypePtr>;

// An age bucket of the scan's result tree, holding its size buckets
// (data()), or a display group of the engine's showData, holding its records
// directly (files(), with the totals of OldFileGroup). A display group
// carries only a name, an icon and its records.
class OldType : public OldFileGroup
{
public:
    // With the five empty size buckets (initData).
    OldType();
    static OldTypePtr create() { return std::make_shared<OldType>(); }
    // A display group: no size buckets.
    static OldTypePtr createGroup(const QString &name, const QString &icon);

    // The newer bound (inclusive) and the older bound (exclusive).
    QDateTime frontDate() const { return m_frontDate; }
    void setFrontDate(const QDateTime &date) { m_frontDate = date; }
    QDateTime lastDate() const { return m_lastDate; }
    void setLastDate(const QDateTime &date) { m_lastDate = date; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // Image names.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }
    QString icon140() const { return m_icon140; }
    void setIcon140(const QString &icon) { m_icon140 = icon; }

    // The size buckets, largest first.
    const OldSizeFileInfoList &data() const { return m_data; }
    OldSizeFileInfoList &mutableData() { return m_data; }
    void setData(const OldSizeFileInfoList &data) { m_data = data; }

    // Replaces data with five new empty size buckets, largest first.
    void initData();
    // The size bucket that takes the size, or nullptr (below 5,000,000 bytes
    // and from 1,000,000,000,000 bytes on).
    OldSizeFileInfoPtr fileInfo(qint64 size) const;
    // Whether the date lies in [lastDate, frontDate): older than frontDate and
    // newer than lastDate, or exactly frontDate.
    bool holds(const QDateTime &date) const;

private:
    QDateTime m_frontDate;
    QDateTime m_lastDate;
    QString m_name;
    QString m_icon;
    QString m_icon140;
    OldSizeFileInfoList m_data;
};
