/*
 * Paints one named image stretched over the whole widget, which gets its fixed tag on
 * construction.
 */
#include "public/ui/RightCellSelectView.h"

#include <QPainter>

#include "public/ui/ImageDrawing.h"
#include "public/ui/ViewTag.h"

RightCellSelectView::RightCellSelectView(QWidget *parent)
    : QWidget(parent)
{
    ViewTag::fix(this, 99);
}

void RightCellSelectView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ImageDrawing::stretch(p, QRectF(rect()), QStringLiteral("selectlist-mid"));
}
