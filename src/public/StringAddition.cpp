/*
 * Stateless helpers that highlight parts of a text, fill placeholders, split paths, build cache
 * keys and resolve alias records. The path functions build on each other: lastPathComponent()
 * finds the name, extensionDot() finds where to split it, and MD5() adds the resulting base name
 * to its hash. The two attributed-text functions only choose attributes and leave the placing to
 * highlighted().
 */
#include "public/StringAddition.h"

#include "platform/AliasRecord.h"
#include "public/QaWebUtility.h"

namespace {

// Position of the dot that starts the extension, or -1. "archive.tar.gz" gives 11, so only "gz" is
// the extension; a dot at 0 does not count.
qsizetype extensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? -1 : dot;
}

// The whole text carries the base attributes; the first part1 and the last
// part2 carry the highlight instead.
AttributedText highlighted(const QString &text, const QString &part1, const QString &part2, const AttributedText::Attributes &base,
    const AttributedText::Attributes &highlight)
{
    AttributedText out(text, base);
    if (!part1.isEmpty()) {
        const qsizetype at = text.indexOf(part1);
        if (at >= 0)
            out.setAttributes(at, part1.size(), highlight);
    }
    // Searching from the end lets equal parts mark two places: "5" for both in "5 of 5" highlights
    // positions 0 and 5.
    if (!part2.isEmpty()) {
        const qsizetype at = text.lastIndexOf(part2);
        if (at >= 0)
            out.setAttributes(at, part2.size(), highlight);
    }
    return out;
}

} // namespace

QString StringAddition::MD5(const QString &text)
{
    // Only the hash is put in upper case; the name keeps its own letters.
    return QaWebUtility::hashString(text, QaWebUtility::MD5).toUpper() + lastComponentWithoutExtension(text);
}

QString StringAddition::stringByResolvingBookmarkData(const QByteArray &data, unsigned options, bool *stale, int *error)
{
    Q_UNUSED(options);
    if (data.isNull())
        return {};
    if (error)
        *error = AliasRecord::NoError;
    // A local status lets the failure branch work even when the caller passes no error pointer.
    int status = AliasRecord::NoError;
    const QString path = AliasRecord::resolve(data, stale, &status);
    if (path.isEmpty()) {
        // When there is no path but the resolver reports no error, Malformed stands in, so a
        // caller never sees a failure with NoError.
        if (error)
            *error = status != AliasRecord::NoError ? status : int(AliasRecord::Malformed);
        return {};
    }
    return path;
}

AttributedText StringAddition::getAttrStr2(
    const QString &text, const QString &part1, const QString &part2, const AttributedText::Color &color, const AttributedText::Font &font)
{
    AttributedText::Attributes base;
    base.kern = 1;
    // Copied after the spacing is set, so highlighted parts keep it.
    AttributedText::Attributes highlight = base;
    highlight.font = font;
    highlight.color = color;
    return highlighted(text, part1, part2, base, highlight);
}

AttributedText StringAddition::getAttrStrWithCentre(
    const QString &text, const QString &part1, const QString &part2, const AttributedText::Color &color, const AttributedText::Font &font)
{
    AttributedText::Attributes base;
    base.alignment = AttributedText::Alignment::Center;
    AttributedText::Attributes highlight = base;
    highlight.font = font;
    highlight.color = color;
    return highlighted(text, part1, part2, base, highlight);
}

// Works in one pass over the format, so a "%@" inside an argument is not filled again. Numbered
// placeholders do not advance the running index: "%2$@ %@" with "a", "b" gives "b a".
QString StringAddition::stringWithFormat(const QString &format, const QStringList &arguments)
{
    QString out;
    qsizetype next = 0;
    const auto argument
        = [&arguments](qsizetype index) { return index >= 0 && index < arguments.size() ? arguments.at(index) : QString(); };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar following = format.at(i + 1);
        if (following == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
        } else if (following == QLatin1Char('@')) {
            out += argument(next++);
            ++i;
        } else {
            // For "%12$@" at i = 0, j stops at 3, the digits "12" give index 11, and i moves to 4,
            // the "@", which the loop then steps past.
            qsizetype j = i + 1;
            while (j < format.size() && format.at(j).isDigit())
                ++j;
            if (j > i + 1 && j + 1 < format.size() && format.at(j) == QLatin1Char('$') && format.at(j + 1) == QLatin1Char('@')) {
                out += argument(format.mid(i + 1, j - i - 1).toLongLong() - 1);
                i = j + 1;
            } else {
                // Only the percent sign is copied; the next rounds copy the rest, so "%d" comes
                // out unchanged.
                out += c;
            }
        }
    }
    return out;
}

QString StringAddition::lastPathComponent(const QString &path)
{
    QString trimmed = path;
    // The size check keeps the root: "///" shrinks to "/", not to nothing.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    // Without a slash lastIndexOf() gives -1, so the cut starts at 0 and keeps the whole name.
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

QString StringAddition::pathExtension(const QString &path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString StringAddition::lastComponentWithoutExtension(const QString &path)
{
    const QString name = lastPathComponent(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}
