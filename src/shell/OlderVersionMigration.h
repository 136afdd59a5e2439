#pragma once

#include <functional>

class UserDefaults;

// Earlier versions kept the Trash watcher in a login item of its own. Once per
// installation that setting moves to the start-at-login helper and the watcher
// starts off; the settings window can switch it on again.
class OlderVersionMigration
{
public:
    using Switch = std::function<void(bool on)>;

    // Runs once ("supportOlderVersion"). startAutoRelease switches the
    // start-at-login helper, runUninstall the uninstall monitor's login item.
    // True when it ran now.
    static bool run(UserDefaults &defaults, const Switch &startAutoRelease, const Switch &runUninstall);
};
