#pragma once

class QWidget;

// Installs a child view into a placeholder view: the child takes the
// placeholder's size, keeps its own position and goes on top.
class ViewAddition
{
public:
    static void addSubviewWithFrame(QWidget *placeholder, QWidget *view);
};
