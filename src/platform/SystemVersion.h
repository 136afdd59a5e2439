#pragma once

#include <QString>

// The system version the release-dependent branches test. There is no such
// version on this platform, so it is a setting: the user default
// "MoravelSystemVersion" as text "major.minor" (a third part is ignored),
// "10.15" when absent or unreadable.
class SystemVersion
{
public:
    static const QString DefaultsKey; // "MoravelSystemVersion"
    static const QString DefaultVersion; // "10.15"

    static int majorVersion();
    static int minorVersion();
    // Both parts from one reading of the setting.
    static void current(int *major, int *minor);
    // "10.8", "10.8.2", "11" (minor 0); false on anything else, outputs untouched.
    static bool parse(const QString &text, int *major, int *minor);
};
