#pragma once

#include <QString>

// What the login-item programs "Kestrune" and "Quillet" do at login: unless a
// Moravel of this user already answers on its single-instance socket, leave
// the "YES" marker (StartupMarker) and start the moravel executable of the
// same folder, which then runs in the status bar only (and with it the Trash
// watcher when it is switched on).
class LoginLauncher
{
public:
    // Whether a Moravel answers on the single-instance socket within `timeoutMs`.
    static bool moravelRuns(int timeoutMs = 1000);
    // Writes the marker and starts the program without a shell. False when
    // either fails; the marker is taken back when the start fails.
    static bool startInStatusBar(const QString &moravelPath);
    // The login-item program's whole work; the exit code.
    static int run(const QString &moravelPath);
};
