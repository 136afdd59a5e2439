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

    // Sleeps until terminated; on SIGTERM ends its sleep too, so nothing is left behind.
    static QByteArray sleeper();

private:
    QTemporaryDir m_folder;
    QString m_path;
};
