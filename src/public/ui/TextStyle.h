#pragma once

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <optional>

// How a text breaks or is cut when it does not fit its control.
enum class LineBreakMode { WordWrapping, CharWrapping, Clipping, TruncatingHead, TruncatingTail, TruncatingMiddle };

// The attributes one named style gives a text. A member left empty is not set:
// the control shows the text without it, never with what an earlier style set.
struct TextStyle
{
    std::optional<Qt::Alignment> alignment;
    std::optional<QFont> font;
    std::optional<QColor> color;
    std::optional<int> kern;
    std::optional<LineBreakMode> lineBreak;
    // The style installs the text as the button's alternate title (shown while pressed or on).
    bool alternateTitle = false;

    TextStyle withAlignment(Qt::Alignment value) const;
    TextStyle withFont(const QFont &value) const;
    TextStyle withColor(const QColor &value) const;
    TextStyle withKern(int value) const;
    TextStyle withLineBreak(LineBreakMode value) const;
    // How many of the five attributes are set.
    int attributeCount() const;

    bool operator==(const TextStyle &other) const;
};

Q_DECLARE_METATYPE(TextStyle)
