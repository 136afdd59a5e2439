/*
 * Each setter looks up the StyleTable entry of its ButtonStyle, overrides the colour or font where
 * the caller gives one, and applies the result to the button together with the text. The shadow
 * styles take no override and share the local helper style(). buttonTextSize() changes nothing: it
 * measures the title the button already has.
 */
#include "public/ui/ButtonAddation.h"

#include <QAbstractButton>
#include <cmath>

#include "public/ui/StyleTable.h"
#include "public/ui/TextFieldAddation.h"

namespace {

void style(QAbstractButton *button, const QString &text, ButtonStyle which)
{
    StyleTable::apply(button, text, StyleTable::button(which));
}

} // namespace

void ButtonAddation::setAlternateTitleWithColor(QAbstractButton *button, const QString &text, const QColor &color, const QFont &font)
{
    // The text goes to the alternate title by way of this entry alone; the call is otherwise the
    // same as for the normal title.
    StyleTable::apply(button, text, StyleTable::button(ButtonStyle::AlternateTitleWithColor).withColor(color).withFont(font));
}

void ButtonAddation::setTitleWithColor(QAbstractButton *button, const QString &text, const QColor &color, const QFont &font)
{
    StyleTable::apply(button, text, StyleTable::button(ButtonStyle::TitleWithColor).withColor(color).withFont(font));
}

void ButtonAddation::setTitleWithColor(QAbstractButton *button, const QString &text, const QColor &textColor)
{
    // Overrides the colour only, so the font is left to the table's entry, unlike in the overload
    // that takes a font.
    StyleTable::apply(button, text, StyleTable::button(ButtonStyle::TitleWithColorTextColor).withColor(textColor));
}

void ButtonAddation::setCleanWithColor2(QAbstractButton *button, const QString &text, const QColor &textColor)
{
    StyleTable::apply(button, text, StyleTable::button(ButtonStyle::CleanWithColor2).withColor(textColor));
}

// clang-format off
void ButtonAddation::setShadowsTitle(QAbstractButton *b, const QString &t) { style(b, t, ButtonStyle::ShadowsTitle); }
void ButtonAddation::setShadowsTitleWithCentre(QAbstractButton *b, const QString &t) { style(b, t, ButtonStyle::ShadowsTitleWithCentre); }
void ButtonAddation::setShadowsTitleWithCentre2(QAbstractButton *b, const QString &t) { style(b, t, ButtonStyle::ShadowsTitleWithCentre2); }
void ButtonAddation::setShadowsTitleWithDisable(QAbstractButton *b, const QString &t) { style(b, t, ButtonStyle::ShadowsTitleWithDisable); }
void ButtonAddation::setShadowsTitleForDup(QAbstractButton *b, const QString &t) { style(b, t, ButtonStyle::ShadowsTitleForDup); }
void ButtonAddation::setShadowsTitleWithSort(QAbstractButton *b, const QString &t) { style(b, t, ButtonStyle::ShadowsTitleWithSort); }
void ButtonAddation::setShadowsTitleWithLeft(QAbstractButton *b, const QString &t) { style(b, t, ButtonStyle::ShadowsTitleWithLeft); }
// clang-format on

int ButtonAddation::buttonTextSize(const QAbstractButton *button)
{
    // A null button has width 0 instead of being dereferenced.
    if (!button)
        return 0;
    // The width handed to the measurement is 300 more than the button's, 400 for a button 100
    // wide; a result of 57.8 is returned as 57.
    return int(std::trunc(TextFieldAddation::measureWidth(button->text(), button->font(), button->width() + 300)));
}
