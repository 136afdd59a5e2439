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
    // The same texts as finer keys (letters, pairs and runs of three, hashed
    // into kKeys), distinct and sorted, for finding which copies to compare.
    std::vector<quint16> needKeys;
    std::vector<quint16> offerKeys;
};

constexpr quint32 kKeys = 4096;

quint16 keyOf(quint32 value)
{
    return quint16((value * 2654435761u) >> 20);
}

// A text inside another has its keys among the other's.
void addKeys(std::vector<quint16> &keys, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint32 a = text.at(i).unicode();
        keys.push_back(keyOf(a));
        if (i + 1 < text.size()) {
            const quint32 b = text.at(i + 1).unicode();
            keys.push_back(keyOf(0x9e3779b9u ^ (a << 16 | b)));
            if (i + 2 < text.size())
                keys.push_back(keyOf(0x85ebca6bu ^ (a * 0x10001u + (b << 8) + text.at(i + 2).unicode() * 0x01000193u)));
        }
    }
}

void settle(std::vector<quint16> &keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

std::vector<Parts> partsOf(const QStringList &paths, bool withKeys = false)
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
                if (withKeys)
                    addKeys(parts.offerKeys, component);
            }
            if (std::none_of(common.cbegin(), common.cend(), [component](QStringView c) { return c.contains(component); })) {
                for (size_t w = 0; w < bits.size(); ++w)
                    parts.needs[w] |= bits[w];
                if (withKeys)
                    addKeys(parts.needKeys, component);
            }
        }
    }
    if (withKeys) {
        for (Parts &parts : all) {
            settle(parts.needKeys);
            settle(parts.offerKeys);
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
    const std::vector<Parts> parts = partsOf(paths, true);
    const size_t count = parts.size();
    // Side by side, for the passes over the candidates.
    std::vector<Summary> needs;
    std::vector<Summary> offers;
    needs.reserve(count);
    offers.reserve(count);
    for (const Parts &p : parts) {
        needs.push_back(p.needs);
        offers.push_back(p.offers);
    }
    // Which copies offer each key. A copy can only lie inside one that
    // offers every key it needs, so the list of its rarest needed key holds
    // all of them: each copy is compared with that list, not with the whole
    // group, and a large group costs about its size times a short list.
    std::vector<std::vector<quint32>> offering(kKeys);
    for (size_t i = 0; i < count; ++i) {
        for (const quint16 key : parts[i].offerKeys)
            offering[key].push_back(quint32(i));
    }
    std::vector<quint32> everyCopy(count);
    for (size_t i = 0; i < count; ++i)
        everyCopy[i] = quint32(i);

    // The checks come from the verdicts alone (a check is never taken back),
    // so judging each pair that can give one, in any order, gives the checks
    // of judging every pair in turn.
    std::vector<char> checked(count, 0);
    const auto judge = [&](size_t i, size_t j) {
        if (checked[i] && checked[j])
            return;
        const int v = verdict(parts[i], parts[j], within(needs[i], offers[j]), within(needs[j], offers[i]));
        if (v == 1)
            checked[i] = 1;
        else if (v == 2)
            checked[j] = 1;
    };
    for (size_t inner = 0; inner < count; ++inner) {
        // A copy that needs nothing may lie inside any other.
        const std::vector<quint32> *candidates = &everyCopy;
        for (const quint16 key : parts[inner].needKeys) {
            if (offering[key].size() < candidates->size())
                candidates = &offering[key];
        }
        for (const quint32 outer : *candidates) {
            if (outer == inner || !within(needs[inner], offers[outer]))
                continue;
            judge(std::min<size_t>(inner, outer), std::max<size_t>(inner, outer));
        }
    }
    QList<bool> result;
    result.reserve(qsizetype(count));
    for (const char c : checked)
        result << (c != 0);
    return result;
}
