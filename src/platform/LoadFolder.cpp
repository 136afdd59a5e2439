/*
 * Judges a folder by the last name in its path alone, after dropping trailing slashes, so
 * "/a/autostart/" counts like "/a/autostart".
 */
#include "platform/LoadFolder.h"

#include "platform/LongPath.h"

bool LoadFolder::loadsByEnding(const QByteArray &folderPath)
{
    QByteArray path = folderPath;
    while (path.endsWith('/'))
        path.chop(1);
    const QByteArray last = path.mid(path.lastIndexOf('/') + 1);
    return last == "LaunchAgents" || last == "LaunchDaemons" || last == "autostart";
}

bool LoadFolder::loadsByEnding(int folder)
{
    return loadsByEnding(LongPath::pathOf(folder));
}
