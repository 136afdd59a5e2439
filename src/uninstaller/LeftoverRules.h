#pragma once

#include <QList>
#include <QVariantList>

#include "uninstaller/LeftoverMatch.h"

// Which of the leftover searches run for one application and how their rows
// start. The uninstaller searches everywhere and offers what the user then
// checks; the Trash watcher looks in the home only and removes at once, so it
// leaves out the rows whose removal a person should decide on.
struct LeftoverRules
{
    // The folders under the system's Library as well as the home's.
    bool systemFolders = true;
    // The per-user temporary folders.
    bool temporaryFolders = true;
    bool installerFiles = true;
    // A row for the bundle itself and for the alias it was given through.
    bool bundleRows = true;
    // Moravel's own applications get only their bundle row.
    bool ownProductException = true;
    // Rows in display order (SubAppFileObj::compare); else in search order.
    bool sorted = true;
    // Every row checked; else checked when the item is wholly selected.
    bool checkAll = false;
    // Bytes a login-item row and a Dock row count.
    qint64 loginItemSize = 0;
    qint64 dockItemSize = 0;
    // Launch agents of the application's vendor (see
    // LeftoverMatch::agentBelongsByVendor), unless one of `installed` is
    // another application of that vendor.
    bool vendorAgents = false;
    QList<LeftoverMatch::InstalledApp> installed;
    // The Dock's "persistent-apps" entries to look the application up in.
    QVariantList dockApps;

    static LeftoverRules uninstaller();
    static LeftoverRules trashWatcher();
};
