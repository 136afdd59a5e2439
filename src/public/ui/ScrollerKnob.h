#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QScrollBar;

// The knob of the two custom scrollers: the style's knob rectangle cut to
// 8 points across, drawn with corners rounded by 4.
class ScrollerKnob
{
public:
    static QRect rect(const QScrollBar *scroller);
    static void paint(QPainter &painter, const QRect &knob, const QColor &colour);
};
