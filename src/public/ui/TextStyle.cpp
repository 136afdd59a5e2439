/*
 * Derives variants of a text style and compares styles. Each with... method changes one attribute
 * in a copy, so calls can be chained and the style they start from, such as a shared table entry,
 * keeps its values.
 */
#include "public/ui/TextStyle.h"

TextStyle TextStyle::withAlignment(Qt::Alignment value) const
{
    TextStyle copy = *this;
    copy.alignment = value;
    return copy;
}

TextStyle TextStyle::withFont(const QFont &value) const
{
    TextStyle copy = *this;
    copy.font = value;
    return copy;
}

TextStyle TextStyle::withColor(const QColor &value) const
{
    TextStyle copy = *this;
    copy.color = value;
    return copy;
}

TextStyle TextStyle::withKern(int value) const
{
    TextStyle copy = *this;
    copy.kern = value;
    return copy;
}

TextStyle TextStyle::withLineBreak(LineBreakMode value) const
{
    TextStyle copy = *this;
    copy.lineBreak = value;
    return copy;
}

int TextStyle::attributeCount() const
{
    // Counts what is set, whatever its value: a kern of 0 counts as one. alternateTitle is left
    // out.
    return int(alignment.has_value()) + int(font.has_value()) + int(color.has_value()) + int(kern.has_value()) + int(lineBreak.has_value());
}

bool TextStyle::operator==(const TextStyle &other) const
{
    // An unset attribute equals only another unset one.
    return alignment == other.alignment && font == other.font && color == other.color && kern == other.kern && lineBreak == other.lineBreak
        && alternateTitle == other.alternateTitle;
}
