#pragma once

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <memory>

class CleanResult;
using CleanResultPtr = std::shared_ptr<CleanResult>;

// What a tool's clean achieved. The engine that made it fills it on one
// worker and replaces it with the next clean; the tool's report reads it
// only after the clean has ended.
class CleanResult
{
public:
    static CleanResultPtr create() { return std::make_shared<CleanResult>(); }

    // Paths that still exist after the clean.
    QStringList cannotRemovePaths() const { return m_cannotRemovePaths; }
    void setCannotRemovePaths(const QStringList &paths) { m_cannotRemovePaths = paths; }
    void addCannotRemovePath(const QString &path) { m_cannotRemovePaths.append(path); }
    // The same with the reason it stayed, for reports that show it.
    void addCannotRemovePath(const QString &path, const QString &reason)
    {
        m_cannotRemovePaths.append(path);
        m_reasons.insert(path, reason);
    }
    QString cannotRemoveReason(const QString &path) const { return m_reasons.value(path); }

    // Bytes removed.
    qint64 totleSize() const { return m_totleSize; }
    void setTotleSize(qint64 size) { m_totleSize = size; }

    // Files (or items) removed.
    qint64 fileCount() const { return m_fileCount; }
    void setFileCount(qint64 count) { m_fileCount = count; }

    // The objects that were removed (applications, extensions), for reports
    // that list them.
    QVariantList removeObjs() const { return m_removeObjs; }
    void setRemoveObjs(const QVariantList &objs) { m_removeObjs = objs; }
    void addRemoveObj(const QVariant &obj) { m_removeObjs.append(obj); }

    // A Stop cut the clean short.
    bool stopped() const { return m_stopped; }
    void setStopped(bool stopped) { m_stopped = stopped; }

private:
    QStringList m_cannotRemovePaths;
    QHash<QString, QString> m_reasons;
    qint64 m_totleSize = 0;
    qint64 m_fileCount = 0;
    QVariantList m_removeObjs;
    bool m_stopped = false;
};
