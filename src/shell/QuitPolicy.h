#pragma once

// What a quit request turns into. Moravel keeps running without a window while
// the Trash watcher or the menu-bar helper is wanted; otherwise it ends.
class QuitPolicy
{
public:
    struct Request
    {
        bool trashWatcherOn = false; // "Kestrune" is YES
        bool menuBarHelperOn = false; // "launchAssistant" is present and NO
        bool fromPopupQuit = false; // the status-bar popup's Quit asked
        bool noMainWindow = false; // already running in the status bar only
        // A tray host can show the status-bar item now; without one the
        // helper's item cannot bring the window back, so it counts as off.
        bool trayAvailable = true;
    };

    enum class Action { Terminate, Hide };

    struct Decision
    {
        Action action = Action::Terminate;
        // Hide only: take the status-bar item away as well.
        bool removeStatusItem = false;
    };

    static Decision decide(const Request &request);
};
