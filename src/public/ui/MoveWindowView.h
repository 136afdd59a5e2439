#pragma once

#include <QWidget>

// Pressing the mouse on it drags the window.
class MoveWindowView : public QWidget
{
    Q_OBJECT
public:
    explicit MoveWindowView(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
