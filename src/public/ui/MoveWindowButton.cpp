/*
 * Hands a left press to the window system as a window move; the base class does not see the press.
 */
#include "public/ui/MoveWindowButton.h"

#include <QMouseEvent>
#include <QWindow>

MoveWindowButton::MoveWindowButton(QWidget *parent)
    : ImageButton(parent)
{ }

void MoveWindowButton::mousePressEvent(QMouseEvent *event)
{
    // windowHandle() is null until the native window exists.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    event->accept();
}
