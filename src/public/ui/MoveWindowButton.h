#pragma once

#include "public/ui/ImageButton.h"

// A button that drags the window when the mouse is pressed on it.
class MoveWindowButton : public ImageButton
{
    Q_OBJECT
public:
    explicit MoveWindowButton(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
