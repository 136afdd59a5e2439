/*
 * Accepts press, release and double-click events, which stops Qt from passing them on to the
 * parent widget.
 */
#include "public/ui/MouseView.h"

#include <QMouseEvent>

MouseView::MouseView(QWidget *parent)
    : QWidget(parent)
{ }

void MouseView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void MouseView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void MouseView::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}
