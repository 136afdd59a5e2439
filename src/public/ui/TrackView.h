#pragma once

#include <QPointer>
#include <QWidget>

#include "public/HoverTracker.h"

// A view that tells its delegate `mouseEnter` and `mouseExit` (slots taking a
// TrackView*) when the mouse crosses it.
class TrackView : public QWidget
{
    Q_OBJECT
public:
    explicit TrackView(QWidget *parent = nullptr);

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QObject> m_delegate;
    HoverTracker m_hover;
};
