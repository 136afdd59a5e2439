/*
 * Fills a bar from the left edge, its width worked out afresh from the share and the current width
 * at each paint, so a resize needs no extra bookkeeping.
 */
#include "public/ui/KindView.h"

#include <QPainter>

#include "public/AnimationSteps.h"
#include "public/ui/ViewTag.h"

KindView::KindView(QWidget *parent)
    : QWidget(parent)
{
    ViewTag::fix(this, 101);
}

void KindView::setCurrentProgress(float share)
{
    m_currentProgress = share;
    update();
}

void KindView::setColor(const QColor &color)
{
    m_color = color;
    update();
}

int KindView::filledWidth() const
{
    return AnimationSteps::shareBarWidth(m_currentProgress, width());
}

void KindView::paintEvent(QPaintEvent *)
{
    // A default QColor is invalid, so nothing is drawn before setColor.
    if (!m_color.isValid())
        return;
    QPainter p(this);
    p.fillRect(QRect(0, 0, filledWidth(), height()), m_color);
}
