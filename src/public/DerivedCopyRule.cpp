#include "public/DerivedCopyRule.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// The path with the extension of its last component taken off.
QString withoutExtension(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.left(dot) : path;
}

// A 256-bit summary of the letters and letter pairs of some components. A
// text inside another has its summary inside the other's.
using Summary = std::array<quint64, 4>;

void addBit(Summary &summary, quint32 value)
{
    const quint32 bit = (value * 2654435761u) >> 24;
    summary[bit >> 6] |= quint64(1) << (bit & 63);
}

void addText(Summary &summary, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint32 unit = text.at(i).unicode();
        addBit(summary, unit);
        if (i + 1 < text.size())
            addBit(summary, 0x9e3779b9u ^ (unit << 16 | text.at(i + 1).unicode()));
    }
}

bool within(const Summary &inner, const Summary &outer)
{
    return ((inner[0] & ~outer[0]) | (inner[1] & ~outer[1]) | (inner[2] & ~outer[2]) | (inner[3] & ~outer[3])) == 0;
}

QStringView rootComponent()
{
    return QStringView(u"/");
}

bool contain(const QList<QStringView> &needles, const QList<QStringView> &haystacks)
{
    for (const QStringView needle : needles) {
        if (!std::any_of(haystacks.cbegin(), haystacks.cend(), [needle](QStringView s) { return s.contains(needle); }))
            return false;
    }
    return true;
}

// A path taken apart once: without its extension, its distinct components
// ("/" first for an absolute path; they point into `text`), and two
// summaries that leave out what every path of the group has: what its
// components need found in another path's (`needs`), and what they offer
// to another's (`offers`). Containment either way between two paths, of
// the texts or of every component in some component, needs the one's
// `needs` within the other's `offers`.
struct Parts
{
    QString text;
    QList<QStringView> components;
    Summary needs{};
    Summary offers{};
};

std::vector<Parts> partsOf(const QStringList &paths)
{
    std::vector<Parts> all(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        Parts &parts = all[size_t(i)];
        parts.text = withoutExtension(paths.at(i));
        const QStringView text(parts.text);
        if (text.startsWith(u'/'))
            parts.components << rootComponent();
        for (const QStringView part : text.tokenize(u'/', Qt::SkipEmptyParts)) {
            // A repeated component changes no containment.
            if (!parts.components.contains(part))
                parts.components << part;
        }
    }
    // A component of every path is found in the other path of any pair, and
    // so is any text inside it: neither tells pairs apart.
    QList<QStringView> common = all.empty() ? QList<QStringView>() : all.front().components;
    for (const Parts &parts : all)
        common.removeIf([&parts](QStringView c) { return !parts.components.contains(c); });
    for (Parts &parts : all) {
        for (const QStringView component : std::as_const(parts.components)) {
            // The root is no text of the path: a path inside another may
            // start with the "/" of one of the other's components.
            if (component == rootComponent())
                continue;
            Summary bits{};
            addText(bits, component);
            if (!common.contains(component)) {
                for (size_t w = 0; w < bits.size(); ++w)
                    parts.offers[w] |= bits[w];
            }
            if (std::none_of(common.cbegin(), common.cend(), [component](QStringView c) { return c.contains(component); })) {
                for (size_t w = 0; w < bits.size(); ++w)
                    parts.needs[w] |= bits[w];
            }
        }
    }
    return all;
}

// `pInQ` and `qInP` tell which way the summaries allow containment: each
// test below can hold only where they do.
int verdict(const Parts &p, const Parts &q, bool pInQ, bool qInP)
{
    if (qInP && p.text.contains(q.text))
        return 1;
    if (pInQ && q.text.contains(p.text))
        return 2;
    if (pInQ && contain(p.components, q.components))
        return 2;
    if (qInP && contain(q.components, p.components))
        return 1;
    return 0;
}

} // namespace

int DerivedCopyRule::comparePath(const QString &path1, const QString &path2)
{
    const std::vector<Parts> parts = partsOf({path1, path2});
    const Parts &p = parts[0];
    const Parts &q = parts[1];
    return verdict(p, q, within(p.needs, q.offers), within(q.needs, p.offers));
}

bool DerivedCopyRule::arrayContain(const QStringList &array1, const QStringList &array2)
{
    const auto views = [](const QStringList &strings) {
        QList<QStringView> list;
        for (const QString &s : strings)
            list << QStringView(s);
        return list;
    };
    return contain(views(array1), views(array2));
}

QList<bool> DerivedCopyRule::derivedCopies(const QStringList &paths)
{
    const std::vector<Parts> parts = partsOf(paths);
    const size_t count = parts.size();
    // Side by side, for the pass over every pair.
    std::vector<Summary> needs;
    std::vector<Summary> offers;
    needs.reserve(count);
    offers.reserve(count);
    for (const Parts &p : parts) {
        needs.push_back(p.needs);
        offers.push_back(p.offers);
    }
    std::vector<char> checked(count, 0);
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            // A pair only ever checks one of its two copies.
            if (checked[i] && checked[j])
                continue;
            const bool iInJ = within(needs[i], offers[j]);
            const bool jInI = within(needs[j], offers[i]);
            if (!iInJ && !jInI)
                continue;
            const int v = verdict(parts[i], parts[j], iInJ, jInI);
            if (v == 1)
                checked[i] = 1;
            else if (v == 2)
                checked[j] = 1;
        }
    }
    QList<bool> result;
    result.reserve(qsizetype(count));
    for (const char c : checked)
        result << (c != 0);
    return result;
}
