#pragma once

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>

#include "platform/ScannedIdentity.h"

class Adware;
using AdwarePtr = std::shared_ptr<Adware>;
using AdwareList = QList<AdwarePtr>;

// One adware trace on disk (a finding) or one adware family with the traces
// found for it (a group, whose findings are its subObjects).
//
// Threads: the scan fills an item on its worker before handing it over. The
// check state is an atomic, and the finding list is read and edited under the
// item's own lock (the removal shrinks it on its worker while the screen
// reads totals), so getters hand out snapshots.
class Adware
{
public:
    Adware() = default;
    Adware(const Adware &) = delete;
    Adware &operator=(const Adware &) = delete;

    static AdwarePtr create() { return std::make_shared<Adware>(); }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // The item's full path; empty for a group.
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    AdwareList subObjects() const;
    void setSubObjects(const AdwareList &findings);
    // Takes these findings out (by identity); true when none is left.
    bool removeSubObjects(const AdwareList &findings);

    bool isCheck() const { return m_isCheck.load(); }
    void setIsCheck(bool check) { m_isCheck.store(check); }

    bool chromExtension() const { return m_chromExtension; }
    void setChromExtension(bool chrome) { m_chromExtension = chrome; }
    bool firefoxExtension() const { return m_firefoxExtension; }
    void setFirefoxExtension(bool firefox) { m_firefoxExtension = firefox; }

    // The path whose icon the screens show (engines keep no images): the
    // finding's own path, or a group's first finding's.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }

    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    // What the finding's path held at the scan; removal needs it unchanged.
    ScannedIdentity scanned() const { return m_scanned; }
    void setScanned(const ScannedIdentity &scanned) { m_scanned = scanned; }
    // Why the removal left the finding; set by the removal before the report reads it.
    QString whyStayed() const { return m_whyStayed; }
    void setWhyStayed(const QString &why) { m_whyStayed = why; }

    // Without findings its own size, else the sum of the findings' sizes.
    qint64 allSize() const;
    // Without findings its own check, else every finding's (its own stays).
    void setCheck(bool check);
    // Without findings 2 when checked, else 0; otherwise 0 when no finding is
    // checked, 2 when all are, 1 in between.
    int checkStatus() const;

private:
    QString m_name;
    QString m_path;
    mutable QMutex m_lock;
    AdwareList m_subObjects;
    std::atomic<bool> m_isCheck{false};
    bool m_chromExtension = false;
    bool m_firefoxExtension = false;
    QString m_icon;
    qint64 m_size = 0;
    ScannedIdentity m_scanned;
    QString m_whyStayed;
};

Q_DECLARE_METATYPE(AdwarePtr)
