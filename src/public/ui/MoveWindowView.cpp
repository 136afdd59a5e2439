/*
 * Starts a system window move on a left press and accepts presses of any button, keeping them from
 * the parent.
 */
#include "public/ui/MoveWindowView.h"

#include <QMouseEvent>
#include <QWindow>

MoveWindowView::MoveWindowView(QWidget *parent)
    : QWidget(parent)
{ }

void MoveWindowView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    event->accept();
}
