/*
 * Keeps a list of shares and paints them as a pie. setData() stores the list and asks for a
 * repaint, during which PieSectors turns the shares into angles and colour indexes.
 */
#include "public/ui/ReportView.h"

#include <QPainter>
#include <QPainterPath>

#include "public/PieSectors.h"

// The order matters, since a sector's colorIndex picks from this list and must stay within it.
ReportView::ReportView(QWidget *parent)
    : QWidget(parent)
    , m_colors{QColor(3, 152, 207), QColor(95, 156, 7), QColor(254, 120, 1), QColor(221, 55, 55), QColor(223, 110, 206)}
{ }

void ReportView::setData(const QList<float> &shares)
{
    m_dataSource = shares;
    // An empty list counts as data too.
    m_hasData = true;
    update();
}

QPointF ReportView::circleCentrePoint() const
{
    return QPointF(width() / 2.0, height() / 2.0);
}

void ReportView::paintEvent(QPaintEvent *)
{
    if (!m_hasData)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre = circleCentrePoint();
    const QRectF circle(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius);
    for (const PieSectors::Sector &sector : PieSectors::compute(m_dataSource)) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        // From the centre, arcTo() adds the line out to the arc and closeSubpath() the line back.
        // A sector from 90 to 180 degrees sweeps 90.
        path.moveTo(centre);
        // Angles on screen count counter-clockwise from three o'clock, as in the sector table.
        path.arcTo(circle, sector.startDegrees, sector.endDegrees - sector.startDegrees);
        path.closeSubpath();
        p.setBrush(m_colors.at(sector.colorIndex));
        p.drawPath(path);
    }
}
