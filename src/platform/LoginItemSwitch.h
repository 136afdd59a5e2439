#pragma once

#include <QString>

// Starts Moravel's login-item helpers at login: one XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<identifier>.desktop) per helper, whose command
// is the helper executable beside the moravel executable, named after the
// last part of the identifier ("com.drom.Quillet" runs "Quillet").
class LoginItemSwitch
{
public:
    static const QString QuilletIdentifier; // "com.drom.Quillet", the start-at-login helper
    static const QString KestruneIdentifier; // "com.vantoria.Kestrune", the uninstall monitor
    static const QString DovreltIdentifier; // "com.vantoria.Dovrelt", the memory tool's auto-free

    // Writes or removes the helper's autostart entry. Switching on fails (and
    // logs) when the helper executable is missing; switching off removes the
    // entry whether or not the helper exists. True when the entry is as asked.
    static bool setEnabled(const QString &identifier, bool enabled);
    // True when the helper's autostart entry exists and is not hidden.
    static bool isEnabled(const QString &identifier);

    static QString desktopEntryPath(const QString &identifier);
    static QString helperExecutable(const QString &identifier);
};
