/*
 * Stretches one image over the whole widget at every paint, so it follows the widget's size
 * without any stored state.
 */
#include "public/ui/MaskView.h"

#include <QPaintEvent>
#include <QPainter>

#include "public/ui/ImageDrawing.h"

MaskView::MaskView(QWidget *parent)
    : QWidget(parent)
{ }

void MaskView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ImageDrawing::stretch(p, QRectF(QPointF(0, 0), QSizeF(size())), QStringLiteral("removinglist-mask"));
}
