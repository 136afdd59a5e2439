#pragma once

#include <QList>
#include <functional>

#include "platform/RunningApplications.h"

// Which of Safari, Chrome and Firefox run now: the running programs whose
// bundle identifier is "com.apple.Safari", "org.mozilla.firefox" or
// "com.google.Chrome", and on Linux the Firefox and Chrome programs by their
// executable names (Debian's ESR Firefox included). The privacy screen asks
// before it scans; it changes nothing.
class BrowserProcesses
{
public:
    static QList<RunningApplication> hasBrowserRun();
    // Whether one running program is one of the three browsers.
    static bool isBrowser(const RunningApplication &application);
    // Where the running programs come from; RunningApplications::list unless
    // a test puts another source in place (an empty function restores it).
    static void setSource(std::function<QList<RunningApplication>()> source);
};
