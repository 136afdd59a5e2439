#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

// Every text a widget tree draws, as its painter drew it: where (in the
// window's pixels, cut by every clip), with which font and colour.
//
//     for (const DrawnTexts::Text &text : DrawnTexts::of(window)) ...
//
// The window is rendered once through a painter that keeps the texts and
// draws nothing, so labels, buttons, styles and item delegates count alike;
// a text drawn into a cached picture first is not seen.
namespace DrawnTexts {

struct Text
{
    QString text;
    QFont font;
    QColor ink; // the pen, its alpha times the painter's opacity
    QRect box; // the text's advance and height as drawn, in the window's pixels
    QRect shown; // the part of `box` that the clips leave
};

QList<Text> of(QWidget *window);

} // namespace DrawnTexts
