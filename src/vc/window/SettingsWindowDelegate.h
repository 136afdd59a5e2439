#pragma once

// What the settings window asks of the application: the status-bar item,
// the uninstall monitor's login item, the Trash watcher, and the Tools menu
// items that sheets take away while they are shown.
class SettingsWindowDelegate
{
public:
    virtual ~SettingsWindowDelegate() = default;

    virtual void addMenuBar() = 0;
    virtual void removeMenuBar() = 0;
    // Registers (on) or removes the uninstall monitor's login item.
    virtual void runUinstall(bool on) = 0;
    // Starts or stops watching the Trash for thrown-away applications.
    virtual void setTrashWatcher(bool on) = 0;
    virtual void setMenuItem(bool enabled) = 0;
};
