#pragma once

#include <QString>
#include <functional>

// What the one-click page asks of the application shell. The shell fills it
// in when it makes the page; an empty call does nothing.
struct OneScanShell
{
    // The page holds a scan: the shell leaves its tool list's states alone.
    std::function<void(bool)> setHasScan;
    // A scan or a clean runs: the shell's view menu item and services rest.
    std::function<void(bool)> setCanEnterModule;
    // The page's clean began (true) or its engines returned (false): the
    // shell holds the record of unfinished work and asks before a quit.
    std::function<void(bool)> cleanWorkChanged;
    // A tool screen scans or cleans: the page refuses its Scan and Clean.
    std::function<bool()> toolsBusy;
    // A tool's scan ended (screen index, what it found).
    std::function<void(qint64, qint64)> stopRotateAnimi;
    // Shows the tool with that id; without one, the tool area as it was.
    std::function<void(int)> toDetailViewWithId;
    std::function<void()> toDetailView;
    // The localised tool name and the list icon of a tool id.
    std::function<QString(int)> textName;
    std::function<QString(int, bool)> imageName;
};
