/*
 * Paints its whole area in one solid blue.
 */
#include "public/ui/IgnoreLightView.h"

#include <QPainter>

#include "public/ui/ViewTag.h"

IgnoreLightView::IgnoreLightView(QWidget *parent)
    : QWidget(parent)
{
    // Keep this number equal to the one tag() returns.
    ViewTag::fix(this, 100);
}

void IgnoreLightView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(33, 131, 255));
}
