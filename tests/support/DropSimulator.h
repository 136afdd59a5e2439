#pragma once

#include <QStringList>

class QWidget;

// Drags local paths over a widget the way the window system delivers them:
// enter, move, then drop or leave, at the widget's centre.
class DropSimulator
{
public:
    // Whether the widget takes the drag.
    static bool dragEnter(QWidget *target, const QStringList &paths);
    static void dragLeave(QWidget *target);
    // Enter, move and drop; whether the drop was taken. A drag the widget
    // refuses on entering is not dropped.
    static bool drop(QWidget *target, const QStringList &paths);
};
