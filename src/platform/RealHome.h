#pragma once

#include <QString>

// The user's real home folder as the password database records it. Every file
// walk starts here. Tests point it at a temporary folder.
class RealHome
{
public:
    // Test override, else the MORAVEL_HOME environment variable (used by the
    // end-to-end tests of the executable), else getpwuid(getuid()).
    static QString path();
    // An empty path removes the override.
    static void setOverride(const QString &path);
};
