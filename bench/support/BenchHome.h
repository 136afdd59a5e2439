#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away home inside a new temporary folder: HOME, MORAVEL_HOME and the
// XDG folders point into it and RealHome answers it, so that nothing a bench
// makes or scans is the user's. Removed with the object.
class BenchHome
{
public:
    // The temporary folder's name starts with `prefix`.
    explicit BenchHome(const QString &prefix = QStringLiteral("moravel-bench"));
    bool isValid() const { return m_root.isValid(); }
    // The temporary folder, which holds the home.
    QString root() const { return m_root.path(); }
    QString home() const { return m_home; }

private:
    QTemporaryDir m_root;
    QString m_home;
};
