/*
 * Draws the gauge by clipping to a band between two ellipses, filling it faintly and then filling
 * a pie wedge over it. The setters store their value and schedule a repaint, which reads both.
 */
#include "memory/ui/RingView.h"

#include <QPainter>
#include <QPainterPath>

#include "memory/GaugeGeometry.h"

RingView::RingView(QWidget *parent)
    : QWidget(parent)
{ }

void RingView::setDegree(float degree)
{
    m_de = degree;
    update();
}

void RingView::setSelect(bool selected)
{
    m_se = selected;
    update();
}

void RingView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0, 0, width(), height());
    const qreal inset = GaugeGeometry::kRingWidth;
    QPainterPath ring;
    // Odd-even filling turns the inner ellipse into a hole, so the clip keeps the band alone and
    // cuts the middle out of the wedge.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(outer);
    ring.addEllipse(outer.adjusted(inset, inset, -inset, -inset));
    p.setClipPath(ring);
    p.fillRect(outer, m_se ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 38));
    if (m_de <= 0)
        return;
    const QPointF centre = outer.center();
    const qreal radius = width() / 2.0;
    QPainterPath wedge;
    wedge.moveTo(centre);
    wedge.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), GaugeGeometry::kRingStartDegrees,
        GaugeGeometry::ringSweepDegrees(m_de));
    wedge.closeSubpath();
    p.fillPath(wedge, m_se ? QColor(255, 255, 255) : QColor(0, 0, 0, 204));
}
