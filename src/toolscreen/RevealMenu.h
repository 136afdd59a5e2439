#pragma once

#include <QPoint>
#include <functional>

class QWidget;

// The right-click menu of a result list's row: "Show in Finder" and
// "Viewer". The list gives what each item does for the row under the mouse;
// the menu runs until it is closed.
class RevealMenu
{
public:
    static void exec(
        QWidget *list, const QPoint &globalPos, const std::function<void()> &showInFinder, const std::function<void()> &viewer);
};
