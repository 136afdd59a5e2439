#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

#include "platform/RunningApplications.h"

// Which of Safari, Chrome and Firefox run now: the running programs whose
// bundle identifier is "com.apple.Safari", "org.mozilla.firefox" or
// "com.google.Chrome", and on Linux the programs of the Firefox and Chrome
// families by their executable names, wherever they live (Debian's
// /usr/lib/chromium/chromium and firefox-esr, Google's /opt/google/chrome/chrome,
// the usual /usr/bin names). Chromium counts as Chrome. It changes nothing.
class BrowserProcesses
{
public:
    static QList<RunningApplication> hasBrowserRun();
    // Whether one running program is one of the three browsers.
    static bool isBrowser(const RunningApplication &application);
    // "Safari", "Chrome" or "Firefox" for a browser's program; empty otherwise.
    static QString browserOf(const RunningApplication &application);
    // The names (as browserOf) of the browsers running now.
    static QSet<QString> runningBrowsers();
    // Where the running programs come from; RunningApplications::list unless
    // a test puts another source in place (an empty function restores it).
    static void setSource(std::function<QList<RunningApplication>()> source);
};
