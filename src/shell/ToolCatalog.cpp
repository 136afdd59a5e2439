/*
 * Answers questions about the main window's tools from one constant table. A lookup by tool id
 * goes through find(); a lookup by screen number walks the table and takes the first entry that
 * matches. The two numberings differ: Duplicates is tool 2 but screen 4. Screens that have no
 * entry of their own are picked out by separate tests before the table is asked.
 */
#include "shell/ToolCatalog.h"

#include <array>

namespace {

// A screen of -1 marks a tool without a screen, and an empty counter one whose choice is not
// counted.
struct Tool
{
    int id;
    const char *name;
    const char *iconNormal;
    const char *iconSelected;
    const char *counter;
    int screen;
};

// Ids 0-6 are the list rows, in row order.
constexpr std::array<Tool, 13> tools = {{
    {ToolCatalog::SystemJunk, "System Junks", "leftbutton-sys-normal", "leftbutton-sys-click", "enter_system",
        ToolCatalog::SystemJunkScreen},
    {ToolCatalog::Privacy, "Privacy", "leftbutton-broswer-normal", "leftbutton-broswer-click", "enter_privacy", ToolCatalog::PrivacyScreen},
    {ToolCatalog::Duplicates, "Duplicates", "leftbutton-duplicate-normal", "leftbutton-duplicate-click", "enter_duplicate",
        ToolCatalog::DuplicatesScreen},
    {ToolCatalog::LargeAndOld, "Large & Old", "leftbutton-old-normal", "leftbutton-old-click", "enter_oldfile",
        ToolCatalog::LargeAndOldScreen},
    {ToolCatalog::Startup, "Startup", "leftbutton-startup-normal", "leftbutton-startup-click", "enter_startup", ToolCatalog::StartupScreen},
    {ToolCatalog::Uninstaller, "Uninstaller", "leftbutton-uninstall-normal", "leftbutton-uninstall-click", "enter_uninstaller",
        ToolCatalog::UninstallerScreen},
    {ToolCatalog::SimilarPhotos, "Photo Cleaner", "similarclean_normal", "similarclean_click", "enter_sweep",
        ToolCatalog::SimilarPhotosScreen},
    {ToolCatalog::SimilarPhotosTool, "Photo Cleaner", "similarclean_normal", "similarclean_click", "", ToolCatalog::SimilarPhotosScreen},
    {ToolCatalog::Extension, "Extensions", "extensionclean_normal", "extensionclean_click", "", -1},
    {ToolCatalog::Adware, "Adware", "leftbutton-adware-normal", "leftbutton-adware-click", "", ToolCatalog::AdwareScreen},
    {ToolCatalog::ITunesJunk, "iTunes Junk", "itunesclean_normal", "itunesclean_click", "", ToolCatalog::ITunesJunkScreen},
    {ToolCatalog::Shredder, "Eraser", "leftbutton-eraser-normal", "leftbutton-eraser-click", "", ToolCatalog::ShredderScreen},
    {ToolCatalog::Alias, "Alias Finder", "alias-icon", "alias-icon", "", ToolCatalog::AliasScreen},
}};

// Null for an id outside the table, which includes Extensions (1000); the callers turn that into
// their own fallback.
const Tool *find(int id)
{
    for (const Tool &tool : tools) {
        if (tool.id == id)
            return &tool;
    }
    return nullptr;
}

} // namespace

QString ToolCatalog::nameKey(int id)
{
    const Tool *tool = find(id);
    return QString::fromLatin1(tool ? tool->name : "System Junks");
}

QString ToolCatalog::imageName(int id, bool selected)
{
    const Tool *tool = find(id);
    if (!tool)
        return QStringLiteral("leftbutton-home-normal");
    return QString::fromLatin1(selected ? tool->iconSelected : tool->iconNormal);
}

QString ToolCatalog::userBehavior(int id)
{
    const Tool *tool = find(id);
    return QString::fromLatin1(tool ? tool->counter : "");
}

int ToolCatalog::screenNumber(int id)
{
    // Tested before the lookup: 1000 has no entry, and the entry with id 10 holds -1.
    if (id == Extensions)
        return ExtensionsScreen;
    const Tool *tool = find(id);
    return tool ? tool->screen : -1;
}

int ToolCatalog::rowForScreen(int screenNumber)
{
    // The index doubles as the row, so the search ends after the first seven entries and their
    // order must match the list: DuplicatesScreen (4) gives row 2, AliasScreen gives -1.
    for (int row = 0; row < rowCount; ++row) {
        if (tools[static_cast<size_t>(row)].screen == screenNumber)
            return row;
    }
    return -1;
}

bool ToolCatalog::reportsBytes(int screenNumber)
{
    return screenNumber != PrivacyScreen && screenNumber != StartupScreen;
}

int ToolCatalog::toolForScreen(int screenNumber)
{
    if (screenNumber == ExtensionsScreen)
        return Extension;
    // Two entries share SimilarPhotosScreen; the first one wins, so screen 7 gives id 6 and not
    // 11.
    for (const Tool &tool : tools) {
        if (tool.screen == screenNumber)
            return tool.id;
    }
    return -1;
}

QString ToolCatalog::screenTitleKey(int screenNumber)
{
    // The screens tested here have no entry; without the tests, nameKey(-1) would title them
    // "System Junks".
    if (screenNumber == MemoryScreen)
        return QStringLiteral("Memory Optimization");
    if (screenNumber == SecurityScreen)
        return QStringLiteral("System Security");
    if (screenNumber == OneClickScreen)
        return QStringLiteral("One-Click Scan");
    if (screenNumber == TrashWatcherScreen)
        return nameKey(Uninstaller);
    return nameKey(toolForScreen(screenNumber));
}

QList<int> ToolCatalog::screenIds()
{
    // Id 10 is left out because its entry has no screen; 1000 is the id that screenNumber() maps
    // to the extensions screen.
    return {SystemJunk, Privacy, Duplicates, LargeAndOld, Startup, Uninstaller, SimilarPhotos, SimilarPhotosTool, Adware, ITunesJunk,
        Shredder, Alias, Extensions};
}
