#include "memory/ui/TrayRingIcon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "memory/GaugeGeometry.h"

namespace {

const QColor kDisc(38, 42, 48);
const QColor kDiscHighlighted(45, 140, 236);
const QColor kRingFaint(255, 255, 255, 70);
const QColor kRingUsed(255, 255, 255);
const QColor kText(255, 255, 255);

} // namespace

qreal TrayRingIcon::ringStroke(int side)
{
    return std::max(2.0, side / 9.0);
}

QString TrayRingIcon::freePercentText(float usedFraction)
{
    const float used = std::clamp(usedFraction, 0.0f, 1.0f);
    return QString::number(int(std::lround((1.0f - used) * 100.0f)));
}

bool TrayRingIcon::fitsWideReadout(const QSize &slot)
{
    // The readout is about six times wider than high; a slot of half that
    // still shows its texts at a readable size.
    return slot.isValid() && slot.height() > 0 && slot.width() >= 3 * slot.height();
}

QImage TrayRingIcon::paint(int side, float usedFraction, bool highlighted)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF disc(0.5, 0.5, side - 1.0, side - 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(highlighted ? kDiscHighlighted : kDisc);
    p.drawEllipse(disc);

    // A ring thick enough to see at 22 pixels, thin enough to leave the
    // digits room: about a ninth of the side.
    const qreal stroke = ringStroke(side);
    const qreal inset = 1.0 + stroke / 2;
    const QRectF ring = disc.adjusted(inset, inset, -inset, -inset);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRingFaint, stroke, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(ring);
    const float used = std::clamp(usedFraction, 0.0f, 1.0f);
    if (used > 0) {
        p.setPen(QPen(kRingUsed, stroke, Qt::SolidLine, Qt::FlatCap));
        // QPainter counts in sixteenths of a degree, counter-clockwise.
        p.drawArc(ring, int(GaugeGeometry::kRingStartDegrees * 16), int(std::lround(GaugeGeometry::ringSweepDegrees(used) * 16)));
    }

    // The free share inside the ring, as large as the inner room allows;
    // below 20 pixels digits would be a blur, so the ring speaks alone.
    if (side < 20)
        return image;
    const QString text = freePercentText(used);
    const qreal room = ring.width() - stroke - 1.0;
    QFont font;
    font.setBold(true);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPixelSize(std::max(6, int(room * 0.78)));
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > room)
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(kText);
    p.drawText(disc, Qt::AlignCenter, text);
    return image;
}

QIcon TrayRingIcon::icon(float usedFraction, bool highlighted)
{
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(paint(side, usedFraction, highlighted)));
    return icon;
}
