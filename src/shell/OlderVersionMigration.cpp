/*
 * Turns the Trash watcher off once per installation and, if it was on, calls the two switches
 * first; the flag checked at the start makes later runs return false.
 */
#include "shell/OlderVersionMigration.h"

#include "platform/UserDefaults.h"
#include "shell/ShellDefaults.h"

bool OlderVersionMigration::run(UserDefaults &defaults, const Switch &startAutoRelease, const Switch &runUninstall)
{
    if (defaults.boolForKey(ShellDefaults::olderVersionKey))
        return false;
    defaults.setBool(ShellDefaults::olderVersionKey, true);
    if (defaults.boolForKey(ShellDefaults::trashWatcherKey)) {
        if (startAutoRelease)
            startAutoRelease(true);
        if (runUninstall)
            runUninstall(false);
    }
    defaults.setBool(ShellDefaults::trashWatcherKey, false);
    defaults.synchronize();
    return true;
}
