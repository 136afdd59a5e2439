#pragma once

#include <QString>
#include <QTemporaryDir>

// A home and a private runtime folder (mode 700) for one run of the moravel
// executable, in a folder of their own below the tests' temporary root; all
// of it goes with the object.
class ThrowAwayHome
{
public:
    ThrowAwayHome();

    bool isValid() const { return m_root.isValid(); }
    // The folder holding the home and the runtime folder, for what lies beside the home.
    QString root() const { return m_root.path(); }
    QString home() const { return m_root.path() + QStringLiteral("/home"); }
    QString runtime() const { return m_root.path() + QStringLiteral("/runtime"); }

private:
    QTemporaryDir m_root;
};
