/*
 * Stretches the child widgets over the whole bar at each resize, except its own line, which stays
 * one pixel high at the chosen edge.
 */
#include "toolscreen/StripView.h"

#include "toolscreen/ToolScreenStyle.h"

StripView::StripView(int height, const QColor &fill, bool lineOnTop)
    : m_lineOnTop(lineOnTop)
{
    setFixedHeight(height);
    ToolScreenStyle::fillBackground(this, fill);
    m_line = ToolScreenStyle::makeLine(this, QColor(33, 33, 38));
}

void StripView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_line->setGeometry(0, m_lineOnTop ? 0 : height() - 1, width(), 1);
    // A page added between resizes is not placed until the next one.
    for (QObject *child : children()) {
        if (auto *widget = qobject_cast<QWidget *>(child); widget && widget != m_line)
            widget->setGeometry(0, 0, width(), height());
    }
    // Pages created after the line stack above it and would cover it.
    m_line->raise();
}
