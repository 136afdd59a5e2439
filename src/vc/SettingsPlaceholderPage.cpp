/*
 * Draws a named icon on a round tile and stacks it with a title and a text in one column. The
 * equal stretches above and below keep the group in the middle at any page height. The labels hold
 * the only copy of both texts, and the getters read them back from there.
 */
#include "vc/SettingsPlaceholderPage.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "public/ui/NamedImage.h"
#include "vc/window/SettingsStyle.h"

namespace {

constexpr int tileSide = 72;

// The icon on a round tile of the title bar's grey.
QPixmap tile(const QString &iconName)
{
    const qreal ratio = 2.0;
    // At ratio 2 the pixmap has 144 x 144 real pixels, while the painter below still works in 72 x
    // 72 units.
    QPixmap pixmap(QSize(tileSide, tileSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, so without this the corners around the circle could
    // show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient fill(0, 0, 0, tileSide);
    fill.setColorAt(0, QColor(66, 66, 74));
    fill.setColorAt(1, QColor(50, 50, 57));
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    // The circle runs from 1 to 71, which leaves its smoothed edge a unit of room on each side.
    painter.drawEllipse(QRectF(1, 1, tileSide - 2, tileSide - 2));
    const int side = 36;
    // (72 - 36) / 2 = 18, so the icon covers 18 to 54 both ways.
    painter.drawPixmap(QRect((tileSide - side) / 2, (tileSide - side) / 2, side, side), NamedImage::pixmap(iconName));
    return pixmap;
}

} // namespace

SettingsPlaceholderPage::SettingsPlaceholderPage(const QString &iconName, const QString &title, const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsPage"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(36, 20, 36, 20);
    column->setSpacing(10);
    column->addStretch(1);
    auto *icon = new QLabel(this);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(tile(iconName));
    column->addWidget(icon);
    column->addSpacing(4);
    m_title = new QLabel(this);
    SettingsStyle::setText(m_title, title, 18, SettingsStyle::textColor(), Qt::AlignHCenter);
    column->addWidget(m_title);
    m_text = new QLabel(this);
    SettingsStyle::setText(m_text, text, 12, SettingsStyle::secondaryColor(), Qt::AlignHCenter, true);
    column->addWidget(m_text);
    column->addStretch(1);
}

QString SettingsPlaceholderPage::title() const
{
    return m_title->text();
}

QString SettingsPlaceholderPage::text() const
{
    return m_text->text();
}
