#include "public/ui/ViewAddition.h"

#include <QWidget>

void ViewAddition::addSubviewWithFrame(QWidget *placeholder, QWidget *view)
{
    if (!placeholder || !view)
        return;
    const QPoint origin = view->pos();
    view->setParent(placeholder);
    view->setGeometry(QRect(origin, placeholder->size()));
    view->raise();
    view->show();
}
