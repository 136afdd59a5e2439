#pragma once

#include <QString>

// One entry of the session login-item list.
class LoginItem
{
public:
    // Hide at launch; false when the entry has no such property.
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    // An icon name or file path.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }
    // The entry's display name.
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // Chosen for removal.
    bool isCheck() const { return m_isCheck; }
    void setIsCheck(bool isCheck) { m_isCheck = isCheck; }
    // Where the entry's target resolves to; empty when it does not resolve,
    // which is what makes the entry broken.
    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }

private:
    bool m_hidden = false;
    QString m_icon;
    QString m_name;
    bool m_isCheck = false;
    QString m_url;
};
