/*
 * Draws a tab by hand from its selected, pressed and hovered states, shrinking and then cutting
 * the title to fit. Selection is set from outside through setSelected; a click does not change it
 * here.
 */
#include "vc/window/SettingsTabButton.h"

#include <QPainter>

#include "public/ui/NamedImage.h"
#include "toolscreen/SettingsStyle.h"

namespace {
// Air on either side of a title, so that neighbouring titles never touch.
constexpr int kTitleAir = 6;
} // namespace

SettingsTabButton::SettingsTabButton(const QString &iconKey, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconKey(iconKey)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(SettingsStyle::font(11));
}

void SettingsTabButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QFont SettingsTabButton::titleFont() const
{
    // A long title takes a smaller size (down to 8) before it is cut.
    QFont titleFont = font();
    // A font holds its size in pixels or in points, and the unused one reads as -1, so the loop
    // must stay in the font's own unit.
    const bool pixels = titleFont.pixelSize() > 0;
    qreal size = pixels ? titleFont.pixelSize() : titleFont.pointSizeF();
    while (QFontMetrics(titleFont).horizontalAdvance(text()) > width() - 2 * kTitleAir && size > 8) {
        // Pixel sizes round to whole numbers: from 11, the step to 10.5 still gives 11 and the
        // next gives 10.
        size -= 0.5;
        if (pixels)
            titleFont.setPixelSize(qRound(size));
        else
            titleFont.setPointSizeF(size);
    }
    return titleFont;
}

QSize SettingsTabButton::sizeHint() const
{
    // A title 50 wide gives 62, so the minimum of 72 holds; one 80 wide gives 92.
    return QSize(qMax(72, QFontMetrics(titleFont()).horizontalAdvance(text()) + 2 * kTitleAir), 52);
}

void SettingsTabButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A press lights only the icon; the title's colour waits for selection.
    const bool lit = m_selected || isDown();
    if (!m_selected && m_hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 16));
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 0, -3, -10), 6, 6);
    }
    const QString iconName = QStringLiteral("settings-tab-%1-%2").arg(m_iconKey, lit ? QStringLiteral("click") : QStringLiteral("normal"));
    const QPixmap icon = NamedImage::pixmap(iconName);
    // Top to bottom in the 52 pixels: icon 2 to 24, title 26 to 42, marker 44 to 52.
    p.drawPixmap(QRect((width() - 22) / 2, 2, 22, 22), icon);
    const QFont titleFont = this->titleFont();
    p.setFont(titleFont);
    p.setPen(m_selected ? QColor(240, 240, 244) : QColor(166, 166, 176));
    const QRect textRect(0, 26, width(), 16);
    p.drawText(
        textRect, Qt::AlignHCenter | Qt::AlignVCenter, QFontMetrics(titleFont).elidedText(text(), Qt::ElideRight, width() - 2 * kTitleAir));
    if (m_selected)
        p.drawPixmap(QRect((width() - 16) / 2, height() - 8, 16, 8), NamedImage::pixmap(QStringLiteral("settings-tab-marker")));
}

void SettingsTabButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SettingsTabButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
