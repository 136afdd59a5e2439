/*
 * Draws one line of text through a window that movex() slides along it. The offset and m_showW
 * give a fade mode, from which painting gets a mask; the mask sets both the clip and the gradient
 * of the inks. setShowW() neither repaints nor picks a mode, so call it before movex().
 */
#include "public/ui/GradientTextField.h"

#include "public/ui/FontMapping.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

GradientTextField::GradientTextField(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(textFont());
}

QColor GradientTextField::normalColor(Backdrop backdrop)
{
    return backdrop == Backdrop::LightList ? QColor(108, 108, 116) : QColor(166, 166, 173);
}

QColor GradientTextField::highlightColor(Backdrop backdrop)
{
    return backdrop == Backdrop::LightList ? QColor(28, 28, 32) : QColor(202, 202, 202);
}

void GradientTextField::setBackdrop(Backdrop backdrop)
{
    m_backdrop = backdrop;
    update();
}

QFont GradientTextField::textFont()
{
    return FontMapping::systemFont(12);
}

void GradientTextField::setPath(const QString &text)
{
    m_text = text;
    // The old range counted characters of the old text, so it goes with it.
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
    return lit ? highlightColor(m_backdrop) : normalColor(m_backdrop);
}

void GradientTextField::movex(double offset)
{
    m_deltaX = offset;
    m_showMode = PathBarGeometry::fadeMode(offset, width(), m_showW);
    update();
}

namespace {

// The part of the text in view: the visible window with its fading ends.
std::pair<double, double> shownSpan(const PathBarGeometry::FadeMask &mask)
{
    const double from = mask.left ? mask.left->x : mask.middle.x;
    const double to = mask.right ? mask.right->x + mask.right->width : mask.middle.x + mask.middle.width;
    // Keeps the span from turning negative when the mask leaves no room.
    return {from, qMax(from, to)};
}

// The colour over the shown span, fading out over its hidden ends.
QBrush ink(const QColor &colour, const PathBarGeometry::FadeMask &mask)
{
    const auto [from, to] = shownSpan(mask);
    if ((!mask.left && !mask.right) || to <= from)
        return colour;
    // The same colour at zero alpha, so the fade changes opacity and not hue.
    QColor clear = colour;
    clear.setAlpha(0);
    QLinearGradient fade(from, 0, to, 0);
    fade.setColorAt(0, mask.left ? clear : colour);
    fade.setColorAt(1, mask.right ? clear : colour);
    // Stops are fractions of the span. With a span of 200 and ends of 30, the ink is full from 30
    // / 200 = 0.15 to 0.85. An end wider than the span is held at 1 or 0, as stops must lie in
    // that range.
    if (mask.left)
        fade.setColorAt(qMin(1.0, mask.left->width / (to - from)), colour);
    if (mask.right)
        fade.setColorAt(qMax(0.0, 1 - mask.right->width / (to - from)), colour);
    return fade;
}

} // namespace

void GradientTextField::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty() || width() <= 0 || height() <= 0)
        return;
    // Drawn straight on the bar, not through a picture, so that what reads
    // the window's texts sees this one too.
    const PathBarGeometry::FadeMask mask = PathBarGeometry::fadeMask(m_showMode, m_deltaX, m_showW);
    QTextLayout layout(m_text, font());
    QList<QTextLayout::FormatRange> formats;
    QTextCharFormat normal;
    normal.setForeground(ink(normalColor(m_backdrop), mask));
    formats.append({0, int(m_text.size()), normal});
    if (m_highlightLength > 0) {
        QTextCharFormat lit;
        lit.setForeground(ink(highlightColor(m_backdrop), mask));
        // Appended after the full-length range so that its colour takes over where the two
        // overlap.
        formats.append({m_highlightStart, m_highlightLength, lit});
    }
    layout.setFormats(formats);
    QTextOption option;
    // A single line is created below, so wrapped text would lose its rest.
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();

    const auto [from, to] = shownSpan(mask);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(QRectF(from, 0, to - from, height()));
    // Drawn from x 0, so text, clip and gradient share one horizontal scale; the line is centred
    // in height.
    layout.draw(&painter, QPointF(0, (height() - line.height()) / 2));
}
