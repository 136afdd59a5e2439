/*
 * Passes a resize on to the owner's layout function, if one is set.
 */
#include "toolscreen/LayoutView.h"

LayoutView::LayoutView(QWidget *parent, std::function<void()> layout)
    : QWidget(parent)
    , m_layout(std::move(layout))
{ }

void LayoutView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_layout)
        m_layout();
}
