/*
 * Keeps a string beside a sorted list of runs that cover it without gaps or overlaps, and turns
 * the two into HTML. setAttributes and append change the runs and then call merge, which joins
 * touching runs with equal attributes. toHtml walks the runs in order and wraps each in a span
 * styled by spanStyle, or leaves it bare when there is no style. An empty text has no runs.
 */
#include "public/AttributedText.h"

namespace {

QString alignmentName(AttributedText::Alignment alignment)
{
    switch (alignment) {
    case AttributedText::Alignment::Center:
        return QStringLiteral("center");
    case AttributedText::Alignment::Right:
        return QStringLiteral("right");
    case AttributedText::Alignment::Left:
        break;
    }
    return QStringLiteral("left");
}

// Clamps before scaling: 0.5 gives 127.5, rounded to 128, and 1.7 gives 255.
QString colorComponent(double value)
{
    return QString::number(qRound(qBound(0.0, value, 1.0) * 255.0));
}

QString spanStyle(const AttributedText::Attributes &attributes)
{
    QStringList style;
    if (attributes.font) {
        if (!attributes.font->family.isEmpty())
            style << QStringLiteral("font-family:'%1'").arg(attributes.font->family);
        if (attributes.font->pointSize > 0)
            style << QStringLiteral("font-size:%1pt").arg(attributes.font->pointSize);
        // Written for any font that is set, even one without a family or size, so such a run still
        // gets a span.
        style << QStringLiteral("font-weight:%1").arg(attributes.font->weight);
    }
    if (attributes.color) {
        const AttributedText::Color &c = *attributes.color;
        // The three colours go out as 0 to 255, while alpha stays 0 to 1.
        style << QStringLiteral("color:rgba(%1,%2,%3,%4)")
                     .arg(colorComponent(c.red), colorComponent(c.green), colorComponent(c.blue))
                     .arg(qBound(0.0, c.alpha, 1.0));
    }
    if (attributes.kern)
        style << QStringLiteral("letter-spacing:%1px").arg(*attributes.kern);
    return style.join(QLatin1Char(';'));
}

} // namespace

AttributedText::AttributedText(const QString &text, const Attributes &attributes)
    : m_text(text)
{
    if (!text.isEmpty())
        m_runs << Run{0, text.size(), attributes};
}

AttributedText::Attributes AttributedText::attributesAt(qsizetype index) const
{
    for (const Run &run : m_runs) {
        if (index >= run.start && index < run.start + run.length)
            return run.attributes;
    }
    // An index outside the text gets attributes with nothing set; toHtml relies on this when the
    // text is empty.
    return {};
}

void AttributedText::setAttributes(qsizetype start, qsizetype length, const Attributes &attributes)
{
    // In a text of 10, start 8 with length 5 becomes 8 to 10, and start -2 with length 5 becomes 0
    // to 3. A negative length leaves an empty range, which changes nothing.
    const qsizetype from = qBound(qsizetype(0), start, m_text.size());
    const qsizetype to = qBound(from, start + length, m_text.size());
    if (from == to)
        return;
    QList<Run> runs;
    // Each old run keeps what lies outside the range. Both tests can hold for one run: 0 to 10
    // with the range 3 to 6 leaves 0 to 3 and 6 to 10. A run wholly inside the range disappears.
    for (const Run &run : std::as_const(m_runs)) {
        const qsizetype end = run.start + run.length;
        if (run.start < from)
            runs << Run{run.start, qMin(end, from) - run.start, run.attributes};
        if (end > to)
            runs << Run{qMax(run.start, to), end - qMax(run.start, to), run.attributes};
    }
    runs << Run{from, to - from, attributes};
    // The new run was added last; sorting by start puts it in its place, as merge compares only
    // neighbours in the list.
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.start < b.start; });
    m_runs = runs;
    merge();
}

void AttributedText::append(const QString &text, const Attributes &attributes)
{
    if (text.isEmpty())
        return;
    // The run is added before the text grows, because its start is the old length.
    m_runs << Run{m_text.size(), text.size(), attributes};
    m_text += text;
    merge();
}

void AttributedText::merge()
{
    QList<Run> merged;
    for (const Run &run : std::as_const(m_runs)) {
        if (!merged.isEmpty() && merged.last().attributes == run.attributes && merged.last().start + merged.last().length == run.start)
            merged.last().length += run.length;
        else
            merged << run;
    }
    m_runs = merged;
}

QString AttributedText::toHtml() const
{
    const Attributes first = attributesAt(0);
    QString html
        = first.alignment ? QStringLiteral("<p style=\"text-align:%1\">").arg(alignmentName(*first.alignment)) : QStringLiteral("<p>");
    for (const Run &run : m_runs) {
        // Escaping comes first; the other way round the inserted <br> would be escaped too.
        const QString part = m_text.mid(run.start, run.length).toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
        const QString style = spanStyle(run.attributes);
        html += style.isEmpty() ? part : QStringLiteral("<span style=\"%1\">%2</span>").arg(style.toHtmlEscaped(), part);
    }
    return html + QStringLiteral("</p>");
}
