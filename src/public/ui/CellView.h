#pragma once

#include <QWidget>

// The content of a cell while the mouse is outside it. Draws nothing; tag 300.
class CellView : public QWidget
{
    Q_OBJECT
public:
    explicit CellView(QWidget *parent = nullptr);
    int tag() const { return 300; }
};
