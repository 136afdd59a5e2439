#include "shell/QuitPolicy.h"

QuitPolicy::Decision QuitPolicy::decide(const Request &request)
{
    Decision decision;
    const bool helperOn = request.menuBarHelperOn && request.trayAvailable;
    // The popup's Quit really quits unless the Trash watcher must keep running.
    if (request.fromPopupQuit && !request.trashWatcherOn)
        return decision;
    // Already hidden: a second request from elsewhere ends the process.
    if (request.noMainWindow && !request.fromPopupQuit)
        return decision;
    if (!request.trashWatcherOn && !helperOn)
        return decision;
    decision.action = Action::Hide;
    decision.removeStatusItem = !helperOn;
    return decision;
}
