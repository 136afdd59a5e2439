#include "public/ui/GradientTextField.h"

#include "public/ui/FontMapping.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

GradientTextField::GradientTextField(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(textFont());
}

QColor GradientTextField::normalColor()
{
    return QColor(128, 128, 135);
}

QColor GradientTextField::highlightColor()
{
    return QColor(202, 202, 202);
}

QFont GradientTextField::textFont()
{
    return FontMapping::systemFont(12);
}

void GradientTextField::setPath(const QString &text)
{
    m_text = text;
    m_highlightStart = 0;
    m_highlightLength = 0;
    update();
}

void GradientTextField::setHighlight(int start, int length)
{
    m_highlightStart = start;
    m_highlightLength = qMax(0, length);
    update();
}

QColor GradientTextField::colorAt(int position) const
{
    const bool lit = m_highlightLength > 0 && position >= m_highlightStart && position < m_highlightStart + m_highlightLength;
    return lit ? highlightColor() : normalColor();
}

void GradientTextField::movex(double offset)
{
    m_deltaX = offset;
    m_showMode = PathBarGeometry::fadeMode(offset, width(), m_showW);
    update();
}

void GradientTextField::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty() || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = devicePixelRatioF();

    QImage text(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    text.setDevicePixelRatio(ratio);
    text.fill(Qt::transparent);
    {
        QTextLayout layout(m_text, font());
        QList<QTextLayout::FormatRange> formats;
        QTextCharFormat normal;
        normal.setForeground(normalColor());
        formats.append({0, int(m_text.size()), normal});
        if (m_highlightLength > 0) {
            QTextCharFormat lit;
            lit.setForeground(highlightColor());
            formats.append({m_highlightStart, m_highlightLength, lit});
        }
        layout.setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        QPainter painter(&text);
        painter.setRenderHint(QPainter::TextAntialiasing);
        layout.draw(&painter, QPointF(0, (height() - line.height()) / 2));
    }

    // Hidden everywhere but the visible window, whose hidden ends fade.
    const PathBarGeometry::FadeMask mask = PathBarGeometry::fadeMask(m_showMode, m_deltaX, m_showW);
    {
        QPainter painter(&text);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QImage alpha(text.size(), QImage::Format_ARGB32_Premultiplied);
        alpha.setDevicePixelRatio(ratio);
        alpha.fill(Qt::transparent);
        {
            QPainter m(&alpha);
            const qreal h = height();
            if (mask.left) {
                QLinearGradient fade(mask.left->x, 0, mask.left->x + mask.left->width, 0);
                fade.setColorAt(0, Qt::transparent);
                fade.setColorAt(1, Qt::white);
                m.fillRect(QRectF(mask.left->x, 0, mask.left->width, h), fade);
            }
            m.fillRect(QRectF(mask.middle.x, 0, mask.middle.width, h), Qt::white);
            if (mask.right) {
                QLinearGradient fade(mask.right->x, 0, mask.right->x + mask.right->width, 0);
                fade.setColorAt(0, Qt::white);
                fade.setColorAt(1, Qt::transparent);
                m.fillRect(QRectF(mask.right->x, 0, mask.right->width, h), fade);
            }
        }
        painter.drawImage(QPointF(0, 0), alpha);
    }

    QPainter(this).drawImage(QPointF(0, 0), text);
}
