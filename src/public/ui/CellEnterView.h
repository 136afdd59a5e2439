#pragma once

#include <QWidget>

// The content of a cell while the mouse is over it. Draws nothing; tag 301.
class CellEnterView : public QWidget
{
    Q_OBJECT
public:
    explicit CellEnterView(QWidget *parent = nullptr);
    int tag() const { return 301; }
};
