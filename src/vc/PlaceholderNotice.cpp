/*
 * Stacks a drawn icon tile, a title and a wrapped text in an inner column, held in the middle by
 * equal stretches above and below. Widgets added later join that same column, so the whole group
 * stays centred.
 */
#include "vc/PlaceholderNotice.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "public/ui/FontMapping.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"

namespace {

constexpr int tileSide = 96;

// The icon, larger, on a raised round tile with a thin accent ring.
QPixmap tile(const QString &iconName, qreal ratio)
{
    // The pixmap is sized in device pixels and drawn in points: at a ratio of 2 it holds 192 by
    // 192 pixels, while the code below still works in 96 by 96.
    QPixmap pixmap(QSize(tileSide, tileSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The inset of 2 leaves room for the ring, whose 1.5 wide pen reaches 0.75 outside the ellipse
    // and would be clipped at the edge.
    const QRectF body(2, 2, tileSide - 4, tileSide - 4);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, QColor(72, 72, 81));
    fill.setColorAt(1, QColor(60, 60, 68));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(74, 220, 191, 110), 1.5));
    painter.drawEllipse(body);
    const QIcon icon = NamedImage::icon(iconName);
    const int side = 48;
    // Centres the icon with (96 - 48) / 2 = 24 points on each side, and asks for it at the tile's
    // ratio so it stays sharp.
    painter.drawPixmap(QRect((tileSide - side) / 2, (tileSide - side) / 2, side, side), icon.pixmap(QSize(side, side), ratio));
    return pixmap;
}

} // namespace

PlaceholderNotice::PlaceholderNotice(const QString &iconName, const QString &title, const QString &text, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    m_column = new QVBoxLayout;
    m_column->setSpacing(10);
    outer->addLayout(m_column);
    outer->addStretch(1);

    m_tile = new QLabel(this);
    m_tile->setAlignment(Qt::AlignCenter);
    // A ratio of 1 or less is drawn at 2, while a larger one such as 1.5 is used as it is.
    m_tile->setPixmap(tile(iconName, devicePixelRatioF() > 1 ? devicePixelRatioF() : 2.0));
    m_column->addWidget(m_tile);
    m_column->addSpacing(8);

    m_title = new QLabel(this);
    StyleTable::apply(m_title, title,
        StyleTable::label(LabelStyle::ShadowsTitleForLeftSelect).withFont(FontMapping::font(QStringLiteral("Helvetica Neue Light"), 24)));
    m_column->addWidget(m_title);

    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    StyleTable::apply(m_text, text,
        StyleTable::label(LabelStyle::ShadowsTitleForRight).withFont(FontMapping::font(QStringLiteral("Helvetica Neue"), 14)));
    m_column->addWidget(m_text);
}

QString PlaceholderNotice::title() const
{
    return m_title->text();
}

QString PlaceholderNotice::text() const
{
    return m_text->text();
}

void PlaceholderNotice::addAction(QWidget *action)
{
    m_column->addSpacing(8);
    // The layout makes the notice the parent of the widget, which is then deleted with it.
    m_column->addWidget(action, 0, Qt::AlignHCenter);
}
