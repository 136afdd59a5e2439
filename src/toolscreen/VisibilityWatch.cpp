/*
 * Runs the stored callback when a watched widget is shown or hidden within its parent, then lets
 * the event go on.
 */
#include "toolscreen/VisibilityWatch.h"

#include <QEvent>

VisibilityWatch::VisibilityWatch(QObject *parent, std::function<void()> changed)
    : QObject(parent)
    , m_changed(std::move(changed))
{ }

bool VisibilityWatch::eventFilter(QObject *watched, QEvent *event)
{
    // These two come even while the parent itself is hidden, so a hidden container still learns of
    // its parts' changes.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        m_changed();
    return QObject::eventFilter(watched, event);
}
