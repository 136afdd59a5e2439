/*
 * Passes mouse crossings on to a delegate, after the base button has handled them and only when
 * the hover tracker reports a change.
 */
#include "public/ui/TrackButton.h"

#include "public/ui/DelegateCall.h"

TrackButton::TrackButton(QWidget *parent)
    : ImageButton(parent)
{ }

TrackButton::TrackButton(const QRect &frame, QWidget *parent)
    : ImageButton(parent)
{
    setGeometry(frame);
    m_hover.install();
}

void TrackButton::enterEvent(QEnterEvent *event)
{
    ImageButton::enterEvent(event);
    if (m_hover.enter())
        DelegateCall::send(m_trackDelegate, "mouseEntered", this);
}

void TrackButton::leaveEvent(QEvent *event)
{
    ImageButton::leaveEvent(event);
    if (m_hover.leave())
        DelegateCall::send(m_trackDelegate, "mouseExited", this);
}

void TrackButton::resizeEvent(QResizeEvent *event)
{
    ImageButton::resizeEvent(event);
    // Reinstalls an existing area only, so a button built without a frame does not gain one by
    // being resized.
    if (m_hover.isInstalled()) {
        m_hover.remove();
        m_hover.install();
    }
}
