#pragma once

#include <QList>
#include <functional>

class QAction;
class QWidget;

// The Tools menu of the main window: the QMenu named "toolsMenu" inside the
// window. Sheets take its items away while they are shown and give them back
// when they end; the application delegate is told each change.
class ToolsMenu
{
public:
    static const char *const objectName; // "toolsMenu"

    // The items of the Tools menu of the window that holds the widget; empty
    // when that window has no such menu.
    static QList<QAction *> actions(const QWidget *widget);
    static void setMenuItem(const QWidget *widget, bool enabled);
    // The application delegate's setMenuItem; empty: nobody is told.
    static void setMenuItemHandler(std::function<void(bool enabled)> handler);
};
