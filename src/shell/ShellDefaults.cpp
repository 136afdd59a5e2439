/*
 * Names the keys and reads the switches, each with its own answer for a key that was never stored.
 */
#include "shell/ShellDefaults.h"

#include "platform/UserDefaults.h"

const QString ShellDefaults::trashWatcherKey = QStringLiteral("Kestrune");
const QString ShellDefaults::menuBarHelperKey = QStringLiteral("launchAssistant");
const QString ShellDefaults::uninstallMonitorOffKey = QStringLiteral("NoKestrune");
const QString ShellDefaults::olderVersionKey = QStringLiteral("supportOlderVersion");
const QString ShellDefaults::bookmarkKey = QStringLiteral("searchLocationKey");
const QString ShellDefaults::playSoundKey = QStringLiteral("Play_Sound");
const QString ShellDefaults::toolTipDelayKey = UserDefaults::toolTipDelayKey();
const QString ShellDefaults::guideDoneKey = QStringLiteral("FirstUseGuideDone");

bool ShellDefaults::trashWatcherOn(const UserDefaults &defaults)
{
    return defaults.boolForKey(trashWatcherKey);
}

bool ShellDefaults::menuBarHelperOn(const UserDefaults &defaults)
{
    // The key must be present: an absent one reads as NO, and the negation alone would report the
    // helper as on.
    return defaults.contains(menuBarHelperKey) && !defaults.boolForKey(menuBarHelperKey);
}

bool ShellDefaults::uninstallMonitorLoginItemOn(const UserDefaults &defaults)
{
    // Here the negation alone is enough, since an absent key should read as on.
    return !defaults.boolForKey(uninstallMonitorOffKey);
}

bool ShellDefaults::playSound(const UserDefaults &defaults)
{
    // Absence is tested first, so sound plays until a stored NO turns it off.
    return !defaults.contains(playSoundKey) || defaults.boolForKey(playSoundKey);
}
