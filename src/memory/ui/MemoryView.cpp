/*
 * Draws a pie from two fractions, either at once through setData() or step by step through
 * setNewData(). The animation moves m_drawData on each timer tick, and painting reads that array,
 * so every frame shows the current step.
 */
#include "memory/ui/MemoryView.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "memory/GaugeGeometry.h"
#include "memory/ui/GaugePalette.h"

MemoryView::MemoryView(QWidget *parent)
    : QWidget(parent)
    , m_colors(GaugePalette::colors())
{ }

void MemoryView::setData(const QList<float> &fractions)
{
    m_dataSource = fractions;
    m_oldDataSource = fractions;
    // value() gives 0 for a missing entry, so a short list is accepted here.
    m_drawData[0] = fractions.value(0);
    m_drawData[1] = fractions.value(1);
    update();
}

// Starts again from the old fractions and replaces a running timer, so two never step the same
// data.
void MemoryView::setNewData(const QList<float> &fractions)
{
    m_drawData[0] = m_oldDataSource.value(0);
    m_drawData[1] = m_oldDataSource.value(1);
    m_dataSource = fractions;
    stopTimer();
    m_timer = new QTimer(this);
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, [this] { animate(m_timer); });
    m_timer->start();
}

void MemoryView::animate(QTimer *)
{
    if (!GaugeGeometry::pieAnimationStep(m_drawData, m_dataSource, m_oldDataSource)) {
        stopTimer();
        // The delegate is told only if it has an invokable animateEnd(), looked up by name.
        if (m_delegate && m_delegate->metaObject()->indexOfMethod("animateEnd()") >= 0)
            QMetaObject::invokeMethod(m_delegate, "animateEnd");
        return;
    }
    update();
}

void MemoryView::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deleted later because animate() gets here from inside this timer's own signal.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void MemoryView::paintEvent(QPaintEvent *)
{
    if (m_dataSource.size() < 2)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal r = GaugeGeometry::kPieRadius;
    const QPointF centre = circleCentrePoint();
    const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    for (const PieSectors::Sector &slice : GaugeGeometry::pieSlices(m_drawData[0], m_drawData[1])) {
        QPainterPath path;
        path.moveTo(centre);
        // arcTo() takes a start and a sweep, not an end: 30 to 120 degrees is passed as 30 and 90.
        path.arcTo(circle, slice.startDegrees, slice.endDegrees - slice.startDegrees);
        path.closeSubpath();
        p.setBrush(m_colors.at(slice.colorIndex));
        p.drawPath(path);
    }
}
