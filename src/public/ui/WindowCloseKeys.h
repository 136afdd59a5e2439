#pragma once

class QWidget;

// Esc and Ctrl+W close a secondary window, as desktops let every such
// window be closed from the keyboard; a frameless one draws no close button
// the window manager could offer instead.
class WindowCloseKeys
{
public:
    static void install(QWidget *window);
};
