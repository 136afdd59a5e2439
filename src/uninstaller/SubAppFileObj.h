#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <atomic>
#include <memory>

#include "platform/ScannedIdentity.h"

class SubAppFileObj;
using SubAppFileObjPtr = std::shared_ptr<SubAppFileObj>;
using SubAppFileObjList = QList<SubAppFileObjPtr>;

// One leftover row of an application: a file or folder, its login item, its
// Dock icon or one of its launch agents. Held through SubAppFileObjPtr: the
// application's row list, the engine's list of rows that could not be removed
// and the panes share them.
//
// Threads: leftover discovery fills a row on its worker before handing it
// over; afterwards the screen toggles isCheck and the removal worker reads it
// and sets cannotRemoved, so those two are atomics.
class SubAppFileObj
{
public:
    enum Type : qint64 { File = 0, LoginItem = 1, DockIcon = 2, LaunchAgent = 4 };

    SubAppFileObj() = default;
    SubAppFileObj(const SubAppFileObj &) = delete;
    SubAppFileObj &operator=(const SubAppFileObj &) = delete;

    static SubAppFileObjPtr create() { return std::make_shared<SubAppFileObj>(); }

    // The file or folder (types 0 and 4: the agent's property list), or for
    // types 1 and 2 a title: the application name and " Login Item" / " Dock Icon".
    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Bytes the row counts.
    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }

    bool isCheck() const { return m_isCheck.load(); }
    void setIsCheck(bool check) { m_isCheck.store(check); }

    // The row was still there after a removal; never goes back.
    bool cannotRemoved() const { return m_cannotRemoved.load(); }
    void setCannotRemoved(bool cannot) { m_cannotRemoved.store(cannot); }
    // Why the removal left it; set by the removal before the report reads it.
    QString whyStayed() const { return m_whyStayed; }
    void setWhyStayed(const QString &why) { m_whyStayed = why; }

    qint64 type() const { return m_type; }
    void setType(qint64 type) { m_type = type; }

    // Launch agents: the application or program the agent starts.
    QString appPath() const { return m_appPath; }
    void setAppPath(const QString &path) { m_appPath = path; }
    // What appPath held when the agent was listed.
    ScannedIdentity appScanned() const { return m_appScanned; }
    void setAppScanned(const ScannedIdentity &scanned) { m_appScanned = scanned; }

    // Launch agents: the agent's "Label".
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // An icon name or file path; screens turn it into an image.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { m_icon = icon; }

    // Not a leftover proper: the bundle itself, an installer file, a launch agent.
    bool noFile() const { return m_noFile; }
    void setNoFile(bool noFile) { m_noFile = noFile; }

    // What the row's file or folder was when it was found (invalid for rows
    // without a file).
    ScannedIdentity scanned() const { return m_scanned; }
    void setScanned(const ScannedIdentity &scanned) { m_scanned = scanned; }

    // Display order of an application's rows: a row whose path ends in ".app"
    // first (the receiver wins when both do, so this is no strict order: sort
    // with ItemSort), then the larger size first. -1, 0 or 1.
    int compare(const SubAppFileObj &other) const;

private:
    QString m_path;
    qint64 m_size = 0;
    std::atomic<bool> m_isCheck{false};
    std::atomic<bool> m_cannotRemoved{false};
    QString m_whyStayed;
    qint64 m_type = File;
    QString m_appPath;
    ScannedIdentity m_appScanned;
    QString m_identifier;
    QString m_name;
    QString m_icon;
    bool m_noFile = false;
    ScannedIdentity m_scanned;
};

Q_DECLARE_METATYPE(SubAppFileObjPtr)
