/*
 * Draws just the knob of a scroll bar and fades it by time. A value change tells m_fade the
 * current m_clock time and starts the frame timer, whose ticks repaint until m_fade reports no
 * further change.
 */
#include "public/ui/RightOverlayScroller.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <QTimer>

#include "public/ui/ScrollerKnob.h"

RightOverlayScroller::RightOverlayScroller(QWidget *parent)
    : QScrollBar(Qt::Vertical, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_clock.start();
    m_frames = new QTimer(this);
    m_frames->setInterval(16);
    connect(m_frames, &QTimer::timeout, this, [this] {
        // Repainting comes before the check, so the final opacity is drawn too.
        update();
        if (!m_fade.changing(m_clock.elapsed()))
            m_frames->stop();
    });
}

qreal RightOverlayScroller::knobOpacity() const
{
    return m_fade.opacity(m_clock.elapsed());
}

QRect RightOverlayScroller::knobRect() const
{
    return ScrollerKnob::rect(this);
}

void RightOverlayScroller::sliderChange(SliderChange change)
{
    QScrollBar::sliderChange(change);
    // Changes of range or step do not bring the knob back.
    if (change != SliderValueChange)
        return;
    m_fade.scrolled(m_clock.elapsed());
    m_frames->start();
    update();
}

void RightOverlayScroller::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(knobOpacity());
    ScrollerKnob::paint(p, knobRect(), QColor(39, 39, 43));
}
