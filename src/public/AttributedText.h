#pragma once

#include <QList>
#include <QString>
#include <optional>

// Text with runs of character attributes (font, colour, letter spacing,
// paragraph alignment), kept free of any widget type so engines can build it
// and screens show it: toHtml() gives the rich text a label displays.
class AttributedText
{
public:
    struct Font
    {
        QString family;
        double pointSize = 0;
        int weight = 400; // 100 (thinnest) to 900, as in CSS
        bool operator==(const Font &) const = default;
    };

    // Components from 0 to 1.
    struct Color
    {
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 1;
        bool operator==(const Color &) const = default;
    };

    enum class Alignment { Left, Center, Right };

    // What is not set is left to whoever shows the text.
    struct Attributes
    {
        std::optional<Font> font;
        std::optional<Color> color;
        std::optional<double> kern;
        std::optional<Alignment> alignment;
        bool operator==(const Attributes &) const = default;
    };

    struct Run
    {
        qsizetype start = 0;
        qsizetype length = 0;
        Attributes attributes;
        bool operator==(const Run &) const = default;
    };

    AttributedText() = default;
    explicit AttributedText(const QString &text, const Attributes &attributes = {});

    QString text() const { return m_text; }
    // The runs cover the text from start to end; neighbours differ.
    QList<Run> runs() const { return m_runs; }
    Attributes attributesAt(qsizetype index) const;

    // Replaces every attribute of the range (clipped to the text).
    void setAttributes(qsizetype start, qsizetype length, const Attributes &attributes);
    void append(const QString &text, const Attributes &attributes);

    // One paragraph, aligned as its first character; spans for the runs.
    QString toHtml() const;

private:
    void merge();

    QString m_text;
    QList<Run> m_runs;
};
