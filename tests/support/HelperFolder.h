#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A folder of stand-in memory and login-item helpers that AppPaths hands out
// for the object's life.
class HelperFolder
{
public:
    HelperFolder();
    ~HelperFolder();
    HelperFolder(const HelperFolder &) = delete;
    HelperFolder &operator=(const HelperFolder &) = delete;

    QString path() const { return m_path; }
    // A shell script under the helper's name (its process name stays the name).
    QString add(const QString &name, const QByteArray &body) const;

    // From now on the process list is a folder of the test's own, so helpers
    // that tests running side by side start do not count as running here.
    void isolateProcesses();
    // A process of that name in the isolated process list.
    void pretendRunning(const QString &name) const;

    // Sleeps until terminated; on SIGTERM ends its sleep too, so nothing is left behind.
    static QByteArray sleeper();

private:
    QTemporaryDir m_folder;
    QString m_path;
    bool m_isolated = false;
};
