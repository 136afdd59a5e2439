/*
 * Paints a pill from three images and fits it to its text. resetSizeText() changes the width but
 * keeps the right edge, so a parent places the badge once and longer texts grow to the left.
 * setSelected() swaps the image set and text colour at the next paint.
 */
#include "vc/window/SizeBadge.h"

#include <QFontMetrics>
#include <QPainter>

#include "public/ui/FontMapping.h"
#include "public/ui/NamedImage.h"

namespace {
constexpr int badgeHeight = 15;
}

SizeBadge::SizeBadge(QWidget *parent)
    : QWidget(parent)
{
    setFont(FontMapping::systemFont(8));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(30, badgeHeight);
}

void SizeBadge::resetSizeText(const QString &text)
{
    m_text = text;
    const int right = x() + width();
    // A text 40 pixels wide gives a badge of 55; with the right edge at 96, x becomes 41.
    const int newWidth = QFontMetrics(font()).horizontalAdvance(text) + 15;
    setGeometry(right - newWidth, y(), newWidth, badgeHeight);
    update();
}

void SizeBadge::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SizeBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QString suffix = m_selected ? QStringLiteral("-click") : QString();
    const QPixmap left = NamedImage::pixmap(QStringLiteral("number-panel-left") + suffix);
    const QPixmap mid = NamedImage::pixmap(QStringLiteral("number-panel-mid") + suffix);
    const QPixmap right = NamedImage::pixmap(QStringLiteral("number-panel-right") + suffix);
    // At height 15 each cap is 7 wide and the middle slice stretches over the remaining width
    // minus 14.
    const int cap = height() / 2;
    painter.drawPixmap(QRect(0, 0, cap, height()), left);
    painter.drawPixmap(QRect(cap, 0, width() - 2 * cap, height()), mid);
    painter.drawPixmap(QRect(width() - cap, 0, cap, height()), right);
    painter.setPen(m_selected ? QColor(255, 255, 255) : QColor(200, 200, 212));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
