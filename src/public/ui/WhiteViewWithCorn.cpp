#include "public/ui/WhiteViewWithCorn.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

WhiteViewWithCorn::WhiteViewWithCorn(QWidget *parent)
    : QWidget(parent)
{ }

void WhiteViewWithCorn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 6, 6);
    p.setClipPath(clip);
    p.fillRect(rect(), Qt::white);
}
