#pragma once

#include <QStringList>

// The totals of one system-junk clean.
class CleanReport
{
public:
    qint64 removeCount() const { return m_removeCount; }
    void setRemoveCount(qint64 count) { m_removeCount = count; }
    qint64 removeSize() const { return m_removeSize; }
    void setRemoveSize(qint64 size) { m_removeSize = size; }
    // Session login items handed to the login-item list for removal.
    qint64 removeIssue() const { return m_removeIssue; }
    void setRemoveIssue(qint64 issue) { m_removeIssue = issue; }
    // Paths that still existed after their removal.
    QStringList canotRemove() const { return m_canotRemove; }
    void setCanotRemove(const QStringList &paths) { m_canotRemove = paths; }
    void addCanotRemove(const QString &path) { m_canotRemove.append(path); }

    // Adds another report's counts and appends its paths.
    void merge(const CleanReport &other)
    {
        m_removeCount += other.m_removeCount;
        m_removeSize += other.m_removeSize;
        m_removeIssue += other.m_removeIssue;
        m_canotRemove += other.m_canotRemove;
    }

private:
    qint64 m_removeCount = 0;
    qint64 m_removeSize = 0;
    qint64 m_removeIssue = 0;
    QStringList m_canotRemove;
};
Q_DECLARE_METATYPE(CleanReport)
