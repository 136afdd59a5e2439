#pragma once

#include <QList>

class QAction;
class QWidget;

// The Tools menu of the main window: the QMenu named "toolsMenu" inside the
// window. Sheets take its items away while they are shown and give them back
// when they end.
class ToolsMenu
{
public:
    static const char *const objectName; // "toolsMenu"

    // The items of the Tools menu of the window that holds the widget; empty
    // when that window has no such menu.
    static QList<QAction *> actions(const QWidget *widget);
    static void setMenuItem(const QWidget *widget, bool enabled);
};
