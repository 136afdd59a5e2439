/*
 * Keeps the latest reading and repaints from it, with GaugeGeometry sizing the segments to the
 * widget on each paint.
 */
#include "memory/ui/MemoryShowView.h"

#include <QPainter>

#include "memory/GaugeGeometry.h"
#include "memory/ui/GaugePalette.h"

MemoryShowView::MemoryShowView(QWidget *parent)
    : QWidget(parent)
    , m_colors(GaugePalette::colors())
{ }

void MemoryShowView::setData(const MemoryData &data)
{
    m_dataSource = data;
    update();
}

void MemoryShowView::paintEvent(QPaintEvent *)
{
    if (!m_dataSource)
        return;
    const QList<QRectF> segments = GaugeGeometry::memoryBarSegments(*m_dataSource, width(), height());
    if (segments.isEmpty())
        return;
    QPainter p(this);
    // Colours pair with segments by index, and value() yields an invalid colour when setColors()
    // gave too few.
    for (int i = 0; i < segments.size(); ++i)
        p.fillRect(segments.at(i), m_colors.value(i));
}
