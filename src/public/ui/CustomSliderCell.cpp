/*
 * Paints a slider from two images, placing the knob by the current value and insetting the bar by
 * the knob's width.
 */
#include "public/ui/CustomSliderCell.h"

#include <QPainter>
#include <QStyleOptionSlider>

#include "public/ui/ImageDrawing.h"
#include "public/ui/NamedImage.h"

CustomSliderCell::CustomSliderCell(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{ }

QRect CustomSliderCell::knobRect() const
{
    const QSize knob = NamedImage::pixmap(QStringLiteral("slider-button")).deviceIndependentSize().toSize();
    const int travel = qMax(0, width() - knob.width());
    const int span = maximum() - minimum();
    // With travel 180, range 0-100 and value 25, x is 45. The 64-bit product avoids overflow, and
    // an empty range puts the knob at 0.
    const int x = span > 0 ? int(qint64(travel) * (value() - minimum()) / span) : 0;
    return QRect(x, (height() - knob.height()) / 2, knob.width(), knob.height());
}

QRect CustomSliderCell::barRect() const
{
    const int barHeight = int(NamedImage::pixmap(QStringLiteral("zoom-slider")).deviceIndependentSize().height());
    // Half a knob at each end makes the bar run between the knob's centres at minimum and maximum.
    const int inset = knobRect().width() / 2;
    return QRect(inset, (height() - barHeight) / 2, width() - 2 * inset, barHeight);
}

void CustomSliderCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ImageDrawing::stretch(p, QRectF(barRect()), QStringLiteral("zoom-slider"));
    ImageDrawing::stretch(p, QRectF(knobRect()), QStringLiteral("slider-button"));
}
