/*
 * Applies named text styles to labels and sizes labels to fit their text. A style call looks up
 * its entry by LabelStyle and hands it, with the text, to StyleTable::apply; where the caller
 * supplies a colour, font, kern or other attribute, the with... methods put it into a copy of the
 * entry first. The measuring half is separate: measureWidth() does the work for getTextWidth() and
 * setLayout(), and layoutFrame() turns a width into a frame.
 */
#include "public/ui/TextFieldAddation.h"

#include <QFontMetricsF>
#include <QLabel>
#include <cmath>

#include "public/ui/FontMapping.h"
#include "public/ui/StyleTable.h"

namespace {

// Shared path of the styles that take nothing but a text: the table entry is applied as it stands.
void style(QLabel *label, const QString &text, LabelStyle which)
{
    StyleTable::apply(label, text, StyleTable::label(which));
}

} // namespace

// clang-format off
void TextFieldAddation::setKernString(QLabel *l, const QString &t) { style(l, t, LabelStyle::KernString); }
void TextFieldAddation::setKernString2(QLabel *l, const QString &t) { style(l, t, LabelStyle::KernString2); }
void TextFieldAddation::setKernStringWithCenter(QLabel *l, const QString &t) { style(l, t, LabelStyle::KernStringWithCenter); }
// The colour overload starts from its own entry, KernStringWithCenterColor, so a change to the
// KernStringWithCenter entry does not reach it.
void TextFieldAddation::setKernStringWithCenter(QLabel *l, const QString &t, const QColor &c)
{
    StyleTable::apply(l, t, StyleTable::label(LabelStyle::KernStringWithCenterColor).withColor(c));
}
void TextFieldAddation::setKernStringWithCenter2(QLabel *l, const QString &t) { style(l, t, LabelStyle::KernStringWithCenter2); }
// This too has an entry of its own, KernStringWithCenter2Size, whose kern the argument replaces.
void TextFieldAddation::setKernStringWithCenter2(QLabel *l, const QString &t, int kern)
{
    StyleTable::apply(l, t, StyleTable::label(LabelStyle::KernStringWithCenter2Size).withKern(kern));
}
void TextFieldAddation::setKernStringWithRight(QLabel *l, const QString &t) { style(l, t, LabelStyle::KernStringWithRight); }
void TextFieldAddation::setKernStringWithRight2(QLabel *l, const QString &t) { style(l, t, LabelStyle::KernStringWithRight2); }
void TextFieldAddation::setButtonTitle(QLabel *l, const QString &t) { style(l, t, LabelStyle::ButtonTitle); }
void TextFieldAddation::setButtonTitle2(QLabel *l, const QString &t) { style(l, t, LabelStyle::ButtonTitle2); }
void TextFieldAddation::setButtonTitleWithFont(QLabel *l, const QString &t, const QFont &f)
{
    StyleTable::apply(l, t, StyleTable::label(LabelStyle::ButtonTitleWithFont).withFont(f));
}
void TextFieldAddation::setShadowsTitle(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitle); }
void TextFieldAddation::setShadowsTitle2(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitle2); }
void TextFieldAddation::setShadowsTitleCentre(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleCentre); }
void TextFieldAddation::setShadowsTitleCentre2(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleCentre2); }
void TextFieldAddation::setShadowsTitleGuide(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleGuide); }
void TextFieldAddation::setShadowsTitleWithCentre(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleWithCentre); }
void TextFieldAddation::setShadowsTitleWithCentre5(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleWithCentre5); }
void TextFieldAddation::setShadowsTitleCentre7(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleCentre7); }
void TextFieldAddation::setShadowsTitleCentre8(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleCentre8); }
void TextFieldAddation::setShadowsTitleForLeft(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleForLeft); }
void TextFieldAddation::setShadowsTitleForRight(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleForRight); }
void TextFieldAddation::setShadowsTitleForLeftSelect(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleForLeftSelect); }
void TextFieldAddation::setShadowsTitleForRightSelect(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleForRightSelect); }
void TextFieldAddation::setShadowsReportForLeft(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsReportForLeft); }
void TextFieldAddation::setShadowsTitleWithSort(QLabel *l, const QString &t) { style(l, t, LabelStyle::ShadowsTitleWithSort); }
// clang-format on

void TextFieldAddation::setSizeWithColor(QLabel *l, const QString &t, const QColor &c)
{
    StyleTable::apply(l, t, StyleTable::label(LabelStyle::SizeWithColor).withColor(c));
}

void TextFieldAddation::setShadowsTitleWithColor(QLabel *l, const QString &t, const QColor &c)
{
    StyleTable::apply(l, t, StyleTable::label(LabelStyle::ShadowsTitleWithColor).withColor(c));
}

void TextFieldAddation::setShadowsTitleWithOK(QLabel *l, const QString &t, const QColor &c)
{
    StyleTable::apply(l, t, StyleTable::label(LabelStyle::ShadowsTitleWithOK).withColor(c));
}

void TextFieldAddation::setShadowsTitleWithAttribute(
    QLabel *l, const QString &t, Qt::Alignment alignment, LineBreakMode lineBreak, const QColor &c)
{
    // The three attributes given here override the entry's; a font or kern in the entry stays as
    // it is.
    StyleTable::apply(
        l, t, StyleTable::label(LabelStyle::ShadowsTitleWithAttribute).withAlignment(alignment).withLineBreak(lineBreak).withColor(c));
}

// Text wraps at boxWidth, so the result is the width of the widest wrapped line, not of the whole
// text on one line.
qreal TextFieldAddation::measureWidth(const QString &text, const QFont &font, qreal boxWidth)
{
    if (text.isEmpty())
        return 0;
    QFont plain = font;
    // Letter spacing carried by the font would widen the result, so it is cleared on a copy and
    // the caller's font stays untouched.
    plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetricsF metrics(plain);
    // The box is at least 1 wide even for a zero or negative boxWidth, and so tall that height
    // does not limit the wrapping.
    return metrics.boundingRect(QRectF(0, 0, qMax<qreal>(1, boxWidth), 1e7), Qt::TextWordWrap, text).width();
}

int TextFieldAddation::getTextWidth(const QLabel *label)
{
    if (!label)
        return 0;
    // The extra 300 lets text run past the label's present width before it wraps: a label 100 wide
    // is measured in a box of 400. The fraction is dropped, so 87.9 gives 87.
    return int(std::trunc(measureWidth(label->text(), label->font(), label->width() + 300)));
}

QRect TextFieldAddation::layoutFrame(const QRect &frame, qreal measuredWidth)
{
    // The limit itself still counts as one line: a frame at (10, 50), 120 x 20, becomes (10, 16),
    // 120 x 17 for a width of 141, and (10, 4), 120 x 37 for 141.5. The old y and height are not
    // used.
    if (measuredWidth > 141)
        return QRect(frame.x(), 4, frame.width(), 37);
    return QRect(frame.x(), 16, frame.width(), 17);
}

void TextFieldAddation::setLayout(QLabel *label)
{
    if (!label)
        return;
    // The measuring font is fixed here and is not the label's own. The box is 100 wider than the
    // label, so a label 120 wide is measured in 220, which leaves room for a result above 141.
    const qreal width = measureWidth(label->text(), FontMapping::font(QStringLiteral("Lucida Grande"), 13), label->width() + 100);
    label->setGeometry(layoutFrame(label->geometry(), width));
}
