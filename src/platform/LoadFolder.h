#pragma once

#include <QByteArray>

// Folders whose every entry a program loads by its ending: launch agents
// and daemons (*.plist) and session autostart entries (*.desktop, where the
// login items Moravel switches live too). An entry Moravel gives back or
// keeps beside a program's save there must not end as they do, or the
// folder loads it a second time.
class LoadFolder
{
public:
    static bool loadsByEnding(const QByteArray &folderPath);
    // The same for a folder held open, by where it is now.
    static bool loadsByEnding(int folder);
};
