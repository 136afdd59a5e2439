#pragma once

#include <QList>
#include <QString>

// The tools of the main window by tool id: the seven list rows (0-6) and the
// tools reached otherwise (11, 10, 100, 500, 700, 900, 1000). Each screen also has
// a screen number of its own, which it passes in its progress call-backs.
class ToolCatalog
{
public:
    enum ToolId : int {
        SystemJunk = 0,
        Privacy = 1,
        Duplicates = 2,
        LargeAndOld = 3,
        Startup = 4,
        Uninstaller = 5,
        SimilarPhotos = 6,
        Extension = 10,
        SimilarPhotosTool = 11,
        Adware = 100,
        ITunesJunk = 500,
        Alias = 700,
        Shredder = 900,
        Extensions = 1000,
    };

    enum ScreenNumber : int {
        SystemJunkScreen = 0,
        AdwareScreen = 1,
        PrivacyScreen = 2,
        LargeAndOldScreen = 3,
        DuplicatesScreen = 4,
        ITunesJunkScreen = 5,
        StartupScreen = 6,
        SimilarPhotosScreen = 7,
        UninstallerScreen = 8,
        ShredderScreen = 9,
        ExtensionsScreen = 10,
        // Its own slot: no list row shows the alias finder's state.
        AliasScreen = 11,
        // The memory optimiser: a state slot no list row shows.
        MemoryScreen = 12,
        // The virus scan: a state slot of its own, which no list row shows.
        SecurityScreen = 13,
        // The one-click page's clean: no tool screen, named in the record of work.
        OneClickScreen = 14,
        // The Trash watcher's clean of a thrown-away application's leftovers:
        // no screen, named as the Uninstaller in the record of work.
        TrashWatcherScreen = 15,
    };

    static constexpr int rowCount = 7;

    // English name (the lookup key of the interface language); "System Junks" for unknown ids.
    static QString nameKey(int id);
    // Icon name; "leftbutton-home-normal" for unknown ids.
    static QString imageName(int id, bool selected);
    // Usage counter counted when the tool's row is chosen; empty for ids without a row.
    static QString userBehavior(int id);
    // Screen number of the tool's screen, -1 when the id has no screen.
    static int screenNumber(int id);
    // The list row that shows the screen with this number, -1 when no row does.
    static int rowForScreen(int screenNumber);
    // Whether the figure the screen reports when its scan ends is a size in bytes;
    // the privacy and startup screens report how many items they found.
    static bool reportsBytes(int screenNumber);
    // The id whose name and icon stand for the screen with this number (the
    // extensions screen takes id 10's), -1 for an unknown number.
    static int toolForScreen(int screenNumber);
    // English title of the screen with this number: its tool's name, or for
    // the memory and virus screens and the one-click page, which stand for no
    // tool, their own.
    static QString screenTitleKey(int screenNumber);
    // Every id that has a screen.
    static QList<int> screenIds();
};
