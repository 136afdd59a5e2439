#pragma once

#include <QString>

class UserDefaults;

// The shell's user-defaults keys and the readings of the inverted ones.
class ShellDefaults
{
public:
    static const QString trashWatcherKey; // "Kestrune"
    static const QString menuBarHelperKey; // "launchAssistant", inverted
    static const QString uninstallMonitorOffKey; // "NoKestrune", inverted
    static const QString olderVersionKey; // "supportOlderVersion"
    static const QString bookmarkKey; // "searchLocationKey"
    static const QString playSoundKey; // "Play_Sound"
    static const QString toolTipDelayKey; // "NSInitialToolTipDelay"
    static const QString guideDoneKey; // "FirstUseGuideDone": the user went through the first-use guide

    // "Kestrune" YES; absent is off.
    static bool trashWatcherOn(const UserDefaults &defaults);
    // "launchAssistant" stored NO; absent is off.
    static bool menuBarHelperOn(const UserDefaults &defaults);
    // "NoKestrune" stored YES switches the uninstall monitor's login item off; absent is on.
    static bool uninstallMonitorLoginItemOn(const UserDefaults &defaults);
    // "Play_Sound" absent or YES.
    static bool playSound(const UserDefaults &defaults);
};
