#include "public/ui/WhiteView.h"

#include <QPaintEvent>
#include <QPainter>

WhiteView::WhiteView(QWidget *parent)
    : QWidget(parent)
{ }

void WhiteView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
}
