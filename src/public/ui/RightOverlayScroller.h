#pragma once

#include <QElapsedTimer>
#include <QScrollBar>

#include "public/OverlayFade.h"

class QTimer;

// An overlay scroller: only an 8-point rounded knob, shown when the list
// scrolls and faded out 1.0 s after the last movement.
class RightOverlayScroller : public QScrollBar
{
    Q_OBJECT
public:
    explicit RightOverlayScroller(QWidget *parent = nullptr);

    qreal knobOpacity() const;
    QRect knobRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void sliderChange(SliderChange change) override;

private:
    QElapsedTimer m_clock;
    OverlayFade m_fade;
    QTimer *m_frames = nullptr;
};
