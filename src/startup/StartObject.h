#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <memory>

#include "platform/ScannedIdentity.h"

class StartObject;
using StartObjectPtr = std::shared_ptr<StartObject>;
using StartObjectList = QList<StartObjectPtr>;

// One startup item: a login item or a per-user launch agent.
//
// Threads: the fields are filled by the scan that makes the item, before the
// list is published. Afterwards only `disable` and `isCheck` change (the
// switches and the check boxes); both are atomics, so a scan on a worker may
// read what the main thread set. An agent's `scanned` changes with its switch
// and is read by its removal, both on the thread that switches.
class StartObject
{
public:
    StartObject() = default;
    StartObject(const StartObject &) = delete;
    StartObject &operator=(const StartObject &) = delete;

    static StartObjectPtr create() { return std::make_shared<StartObject>(); }

    // A login item's entry of the system list, whole and as read (for a
    // switched-off one, the entry kept in its record); empty for an agent.
    QVariantMap dic() const { return m_dic; }
    void setDic(const QVariantMap &dic) { m_dic = dic; }

    bool isLogin() const { return m_isLogin; }
    void setIsLogin(bool isLogin) { m_isLogin = isLogin; }

    // The path whose file-manager icon the screens show; empty when none.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // A login item's application, or an agent's property-list file. Empty
    // when a login item's alias does not resolve.
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    bool disable() const { return m_disable.load(); }
    void setDisable(bool disable) { m_disable.store(disable); }

    QString company() const { return m_company; }
    void setCompany(const QString &company) { m_company = company; }

    // A login item of the older login-window list.
    bool support7() const { return m_support7; }
    void setSupport7(bool support7) { m_support7 = support7; }

    // Selected for the bulk switch-off.
    bool isCheck() const { return m_isCheck.load(); }
    void setIsCheck(bool isCheck) { m_isCheck.store(isCheck); }

    // An agent: what its property-list file was when it was listed, or when
    // Moravel last wrote it (a switch). Invalid for login items.
    ScannedIdentity scanned() const { return m_scanned; }
    void setScanned(const ScannedIdentity &scanned) { m_scanned = scanned; }

    // Same kind, name and path; an empty name or path matches nothing.
    bool compare(const StartObject &other) const;

private:
    QVariantMap m_dic;
    bool m_isLogin = false;
    QString m_icon;
    QString m_name;
    QString m_path;
    std::atomic<bool> m_disable{false};
    QString m_company;
    bool m_support7 = false;
    std::atomic<bool> m_isCheck{false};
    ScannedIdentity m_scanned;
};
