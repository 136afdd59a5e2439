/*
 * Runs the owner's callback on a left press, without waiting for the release; an empty callback is
 * skipped.
 */
#include "public/ui/ClickRowView.h"

#include <QMouseEvent>

ClickRowView::ClickRowView(QWidget *parent, std::function<void()> clicked)
    : QWidget(parent)
    , m_clicked(std::move(clicked))
{
    setCursor(Qt::PointingHandCursor);
}

void ClickRowView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_clicked)
        m_clicked();
}
