#pragma once

#include <QPointer>

#include "public/HoverTracker.h"
#include "public/ui/ImageButton.h"

// A button that tells its track delegate `mouseEntered` and `mouseExited`
// (slots taking a TrackButton*) when the mouse crosses it.
class TrackButton : public ImageButton
{
    Q_OBJECT
public:
    explicit TrackButton(QWidget *parent = nullptr);
    TrackButton(const QRect &frame, QWidget *parent);

    QObject *trackDelegate() const { return m_trackDelegate; }
    void setTrackDelegate(QObject *delegate) { m_trackDelegate = delegate; }
    bool hasArea() const { return m_hover.isInstalled(); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QObject> m_trackDelegate;
    HoverTracker m_hover;
};
