#include "public/ui/DisableScrollView.h"

#include <QScrollBar>
#include <QWheelEvent>

DisableScrollView::DisableScrollView(QWidget *parent)
    : QScrollArea(parent)
{
    // The scroll bars take wheel events of their own when the mouse is over them.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
}

void DisableScrollView::wheelEvent(QWheelEvent *event)
{
    if (m_enable) {
        QScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
}

bool DisableScrollView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && !m_enable && (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        event->accept();
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
