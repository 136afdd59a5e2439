/*
 * Turns a list of samples into strokes. Each paint calls the data source afresh, has GaugeGeometry
 * lay the values out as lines, flips them into Qt's downward y axis and strokes them as one path.
 */
#include "memory/ui/DataView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "memory/GaugeGeometry.h"
#include "platform/ConsoleLog.h"

DataView::DataView(QWidget *parent)
    : QWidget(parent)
{
    // Read once here, with 1.0 when there is no screen, so later screen changes leave the pen
    // width alone.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    m_isRetina = GaugeGeometry::isRetina(scale);
    ConsoleLog::log(QString::asprintf("scan =%f", scale));
}

void DataView::paintEvent(QPaintEvent *)
{
    if (!m_color.isValid() || !m_dataSource)
        return;
    const QList<double> values = m_dataSource();
    QPainterPath path;
    const qreal bottom = height();
    // The lines' coordinates grow upwards from the bottom edge.
    for (const QLineF &line : GaugeGeometry::dataViewLines(values, m_max, m_hight, m_delta, m_isRetina)) {
        path.moveTo(line.x1(), bottom - line.y1());
        path.lineTo(line.x2(), bottom - line.y2());
    }
    QPainter p(this);
    p.setPen(QPen(m_color, m_isRetina ? 2 : 1));
    p.drawPath(path);
}
