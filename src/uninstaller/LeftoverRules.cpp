/*
 * Builds the two rule sets a leftover search can run by; `installed` and `dockApps` start empty in
 * both, and uninstallerRules fills them for the uninstaller.
 */
#include "uninstaller/LeftoverRules.h"

LeftoverRules LeftoverRules::uninstaller()
{
    return LeftoverRules();
}

LeftoverRules LeftoverRules::trashWatcher()
{
    LeftoverRules rules;
    rules.systemFolders = false;
    rules.temporaryFolders = false;
    rules.installerFiles = false;
    rules.bundleRows = false;
    rules.ownProductException = false;
    rules.sorted = false;
    rules.checkAll = true;
    rules.loginItemSize = 10000;
    rules.dockItemSize = 10000;
    rules.vendorAgents = true;
    return rules;
}
