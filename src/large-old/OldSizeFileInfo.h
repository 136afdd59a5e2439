#pragma once

#include <QString>
#include <memory>

#include "large-old/OldFileGroup.h"

class OldSizeFileInfo;
using OldSizeFileInfoPtr = std::shared_ptr<OldSizeFileInfo>;
using OldSizeFileInfoList = QList<OldSizeFileInfoPtr>;

// A size bucket of an age bucket: the records whose size lies from mixSize
// (inclusive) up to maxSize (exclusive).
class OldSizeFileInfo : public OldFileGroup
{
public:
    static OldSizeFileInfoPtr create() { return std::make_shared<OldSizeFileInfo>(); }

    qint64 mixSize() const { return m_mixSize; }
    void setMixSize(qint64 size) { m_mixSize = size; }
    qint64 maxSize() const { return m_maxSize; }
    void setMaxSize(qint64 size) { m_maxSize = size; }
    // Not localised.
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // 0 ("5MB - 10MB") to 4 ("More than 1GB").
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }

    // The bucket's records (its files).
    const CustomFileInfoList &data() const { return files(); }

    // The size lies in [mixSize, maxSize).
    bool takes(qint64 size) const { return size == m_mixSize || (size > m_mixSize && size < m_maxSize); }

private:
    qint64 m_mixSize = 0;
    qint64 m_maxSize = 0;
    QString m_name;
    qint64 m_index = 0;
};
