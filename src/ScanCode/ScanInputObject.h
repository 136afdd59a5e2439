#pragma once

#include <QString>

// One search root of a junk scan: where to look, the check state given to what
// is found there, and an optional name filter (a top-level entry, or the root
// itself when it is a file, becomes an item only when its name contains
// `key`; a null key filters nothing).
class ScanInputObject
{
public:
    ScanInputObject() = default;
    ScanInputObject(const QString &path, bool isCheck, const QString &key = QString())
        : m_path(path)
        , m_isCheck(isCheck)
        , m_key(key)
    { }

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }
    bool isCheck() const { return m_isCheck; }
    void setIsCheck(bool isCheck) { m_isCheck = isCheck; }
    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }

private:
    QString m_path;
    bool m_isCheck = false;
    QString m_key;
};
