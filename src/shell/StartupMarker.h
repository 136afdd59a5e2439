#pragma once

#include <QString>

// The start-at-login helper leaves "arg.data" in its container's Documents
// folder; "YES" there means Moravel starts in the status bar only.
class StartupMarker
{
public:
    static QString path();
    // True only for the exact text "YES"; a missing or unreadable file is any other text.
    static bool startsWithoutMainWindow();
    // Deletes the marker; a missing file is fine.
    static void remove();
    // startsWithoutMainWindow(), and the marker deleted: what this start was
    // asked for, so that no later start by hand reads it too.
    static bool take();
};
