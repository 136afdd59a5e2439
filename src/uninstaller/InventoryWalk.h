#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

#include "uninstaller/ApplicationCatalog.h"

// The uninstaller's one walk of the disk, on the shared parallel walk: the
// application bundles below some folders and the installer files below
// another, recognised in the same listing, so a search of the whole home
// lists every folder once. No link is followed, no hidden folder and no
// "*.app" folder entered. Bundles are looked for outside the skipped folders
// only; installer files everywhere below their folder.
class InventoryWalk
{
public:
    struct Request
    {
        // Where bundles are looked for: folders named "*.app" that hold
        // Contents/Info.plist.
        QStringList applicationRoots;
        // Folders below those roots that no bundle is looked for in (full paths).
        QStringList skipped;
        // The most folders entered for bundles alone (0: no cap); a walk that
        // also looks for installer files lists every folder anyway.
        int maxFolders = 0;
        // Where installer files are looked for ("*.dmg", "*.pkg", "*.mpkg"
        // regular files, hidden ones too); empty for none.
        QString installerRoot;
        // Once true the walk ends at its next entry.
        const std::atomic<bool> *stop = nullptr;
    };

    struct Result
    {
        // By display name (letter case aside), then by path; each path once.
        QList<ApplicationCatalog::Entry> applications;
        // Sorted.
        QStringList installers;
        // The walk ended early: stopped, or at the folder cap.
        bool stopped = false;
        bool capped = false;
    };

    static Result run(const Request &request);
    // The name's bytes end in ".dmg", ".pkg" or ".mpkg" after at least one more.
    static bool isInstallerName(const char *name, size_t length);
};
