#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Where an alert or a sheet goes over a window (global coordinates): never
// higher than the bottom of the window's menu bar, and beside, never over,
// the control it is about.
class SheetPlacement
{
public:
    // The first line of the window below its menu bar (a menu bar drawn in
    // the window; a global one takes no room there).
    static int topBelowMenuBar(const QWidget *window);
    // Centred across the window, hanging from just below its menu bar.
    static QPoint hanging(const QWidget *window, const QSize &size);
    // Centred on the window, but below its menu bar; with `about`, moved
    // beside it (right, left, below, then above) where it would cover it.
    static QPoint centred(const QWidget *window, const QSize &size, const QWidget *about = nullptr);
};
