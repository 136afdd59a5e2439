#include "public/DerivedCopyRule.h"

#include <QHash>
#include <QStringView>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "public/PathsInside.h"
#include "public/TextsInside.h"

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

namespace {

constexpr qint32 kEmpty = 0;
constexpr qint32 kRoot = 1;

bool isStopped(const std::atomic_bool *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// The path's text as a view of it, without the extension of its last component.
QStringView textView(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? QStringView(path).left(dot) : QStringView(path);
}

// For each component id, the distinct components found inside it (itself
// included), by one pass over each distinct component.
struct Inside
{
    std::vector<qint64> starts;
    std::vector<qint32> ids;
    const qint32 *begin(qint32 c) const { return ids.data() + starts[size_t(c)]; }
    const qint32 *end(qint32 c) const { return ids.data() + starts[size_t(c) + 1]; }
};

bool findInside(const std::vector<QStringView> &components, Inside &inside, qint64 &work, const std::atomic_bool *stop)
{
    // The empty text and the root are found in no component.
    std::vector<QStringView> words = components;
    words[kEmpty] = QStringView();
    words[kRoot] = QStringView();
    const TextsInside finder(words);
    std::vector<qint32> stamp(components.size(), -1);
    inside.starts.assign(1, 0);
    for (qint32 c = 0; c < qint32(words.size()); ++c) {
        if ((c & 1023) == 0 && isStopped(stop))
            return false;
        finder.scan(words[size_t(c)], [&](qint32 word) {
            ++work;
            if (stamp[size_t(word)] != c) {
                stamp[size_t(word)] = c;
                inside.ids.push_back(word);
            }
            return true;
        });
        inside.starts.push_back(qint64(inside.ids.size()));
    }
    return true;
}

// Two paths whose components lie each inside one of the other's have the
// same "outer" components (those inside no other component of their path):
// copies fall into classes by that set, an exact key.
struct PathClass
{
    std::vector<qint32> outer; // component ids, sorted; kRoot for an absolute path
    std::vector<qint32> texts; // its distinct texts, in the order of their first copy
};

// Which classes lie over another: each outer component of the other is
// found inside one of theirs, and the other is neither the class itself
// nor its relative twin. Their copies are then derived, whichever comes
// first. Each class's components are gathered twice rather than kept.
std::vector<char> classesOverAnother(const std::vector<PathClass> &classes, const Inside &inside, size_t componentCount,
    const std::vector<qint32> &withoutRoot, qint64 &work, const std::atomic_bool *stop)
{
    const qint64 classCount = qint64(classes.size());
    std::vector<qint64> mark(componentCount, -1);
    std::vector<qint32> within;
    const auto gather = [&](qint64 q, qint64 stamp) {
        within.clear();
        for (const qint32 c : classes[size_t(q)].outer) {
            // The root is found in the root alone.
            const qint32 *from = c == kRoot ? &kRoot : inside.begin(c);
            const qint32 *to = c == kRoot ? &kRoot + 1 : inside.end(c);
            ++work;
            for (const qint32 *w = from; w != to; ++w) {
                if (mark[size_t(*w)] != stamp) {
                    mark[size_t(*w)] = stamp;
                    within.push_back(*w);
                }
            }
        }
    };
    // In how many classes each component is found.
    std::vector<qint64> spread(componentCount, 0);
    for (qint64 q = 0; q < classCount; ++q) {
        if (isStopped(stop))
            return {};
        gather(q, q);
        for (const qint32 c : within)
            ++spread[size_t(c)];
    }
    // Each class is filed under its component found in the fewest classes,
    // so a class asks only about those filed under what it holds.
    std::vector<std::vector<qint32>> filed(componentCount);
    qint32 emptyClass = -1;
    for (qint64 r = 0; r < classCount; ++r) {
        const std::vector<qint32> &outer = classes[size_t(r)].outer;
        if (outer.empty()) {
            emptyClass = qint32(r);
            continue;
        }
        const qint32 rarest = *std::min_element(
            outer.begin(), outer.end(), [&spread](qint32 a, qint32 b) { return spread[size_t(a)] < spread[size_t(b)]; });
        filed[size_t(rarest)].push_back(qint32(r));
    }
    std::vector<char> classBelow(size_t(classCount), 0);
    for (qint64 q = 0; q < classCount; ++q) {
        if (isStopped(stop))
            return {};
        const qint64 stamp = classCount + q;
        gather(q, stamp);
        const auto below = [&](qint64 r) {
            if (r == q || qint32(r) == withoutRoot[size_t(q)])
                return false;
            ++work;
            const std::vector<qint32> &outer = classes[size_t(r)].outer;
            return std::all_of(outer.begin(), outer.end(), [&](qint32 c) { return mark[size_t(c)] == stamp; });
        };
        bool found = emptyClass >= 0 && below(emptyClass);
        for (size_t f = 0; !found && f < within.size(); ++f) {
            for (const qint32 r : filed[size_t(within[f])]) {
                if (below(r)) {
                    found = true;
                    break;
                }
            }
        }
        classBelow[size_t(q)] = found;
    }
    return classBelow;
}

} // namespace

QList<bool> DerivedCopyRule::derivedCopies(const QStringList &paths, qint64 *steps, const std::atomic_bool *stop)
{
    qint64 work = 0;
    const auto answer = [&work, steps](QList<bool> result) {
        if (steps)
            *steps = work;
        return result;
    };
    // The pairwise rule depends on the texts alone: each distinct text is
    // taken apart once. Texts are views of the paths, never copies.
    std::vector<QStringView> texts;
    std::vector<qint32> textOf(size_t(paths.size()));
    std::vector<qsizetype> lastCopy;
    QHash<QStringView, qint32> textIds;
    textIds.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QStringView text = textView(paths.at(i));
        auto at = textIds.constFind(text);
        if (at == textIds.cend()) {
            at = textIds.insert(text, qint32(texts.size()));
            texts.push_back(text);
            lastCopy.push_back(i);
        }
        textOf[size_t(i)] = *at;
        lastCopy[size_t(*at)] = i;
    }
    textIds = {};
    const qint32 count = qint32(texts.size());

    // Each text as the ids of its parts between slashes, empty ones
    // included; the root "/" is an id of its own that no part takes.
    QHash<QStringView, qint32> componentIds;
    std::vector<QStringView> components{QStringView(u""), QStringView(u"/")};
    componentIds.insert(components[kEmpty], kEmpty);
    componentIds.insert(components[kRoot], kRoot);
    std::vector<qint32> tokens;
    std::vector<qint64> starts{0};
    for (qint32 t = 0; t < count; ++t) {
        if ((t & 255) == 0 && isStopped(stop))
            return answer({});
        const QStringView text = texts[size_t(t)];
        for (qsizetype from = 0;;) {
            const qsizetype slash = text.indexOf(u'/', from);
            const QStringView part = text.mid(from, (slash < 0 ? text.size() : slash) - from);
            auto at = componentIds.constFind(part);
            if (at == componentIds.cend()) {
                at = componentIds.insert(part, qint32(components.size()));
                components.push_back(part);
            }
            tokens.push_back(*at);
            if (slash < 0)
                break;
            from = slash + 1;
        }
        starts.push_back(qint64(tokens.size()));
    }
    componentIds = {};
    const size_t componentCount = components.size();
    Inside inside;
    if (!findInside(components, inside, work, stop))
        return answer({});

    // Each text's class: its distinct components less those inside another of them.
    std::vector<qint32> classOf(static_cast<size_t>(count));
    std::vector<PathClass> classes;
    {
        QHash<QByteArray, qint32> classIds;
        const auto classKey = [](const std::vector<qint32> &outer) {
            return QByteArray(reinterpret_cast<const char *>(outer.data()), qsizetype(outer.size() * sizeof(qint32)));
        };
        std::vector<qint32> seen(componentCount, -1);
        std::vector<qint32> covered(componentCount, -1);
        std::vector<qint32> parts;
        for (qint32 t = 0; t < count; ++t) {
            if ((t & 255) == 0 && isStopped(stop))
                return answer({});
            parts.clear();
            for (qint64 k = starts[size_t(t)]; k < starts[size_t(t) + 1]; ++k) {
                const qint32 c = tokens[size_t(k)];
                if (c != kEmpty && seen[size_t(c)] != t) {
                    seen[size_t(c)] = t;
                    parts.push_back(c);
                }
            }
            for (const qint32 c : parts) {
                // One look-up: the components inside c, read as one list.
                ++work;
                for (const qint32 *w = inside.begin(c); w != inside.end(c); ++w) {
                    if (*w != c && seen[size_t(*w)] == t)
                        covered[size_t(*w)] = t;
                }
            }
            std::vector<qint32> outer;
            if (texts[size_t(t)].startsWith(u'/'))
                outer.push_back(kRoot);
            for (const qint32 c : parts) {
                if (covered[size_t(c)] != t)
                    outer.push_back(c);
            }
            std::sort(outer.begin(), outer.end());
            const QByteArray key = classKey(outer);
            auto at = classIds.constFind(key);
            if (at == classIds.cend()) {
                at = classIds.insert(key, qint32(classes.size()));
                classes.push_back({std::move(outer), {}});
            }
            classOf[size_t(t)] = *at;
        }
        // Each class's texts in the order of their first copies.
        std::vector<char> listed(size_t(count), 0);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const qint32 t = textOf[size_t(i)];
            if (!std::exchange(listed[size_t(t)], 1))
                classes[size_t(classOf[size_t(t)])].texts.push_back(t);
        }
    }

    // The class of the same components without the root: its relative
    // paths lie inside the absolute ones, but may also hold their text.
    std::vector<qint32> withoutRoot(classes.size(), -1);
    {
        QHash<QByteArray, qint32> classIds;
        for (size_t q = 0; q < classes.size(); ++q) {
            const std::vector<qint32> &outer = classes[q].outer;
            classIds.insert(QByteArray(reinterpret_cast<const char *>(outer.data()), qsizetype(outer.size() * sizeof(qint32))), qint32(q));
        }
        for (size_t q = 0; q < classes.size(); ++q) {
            const std::vector<qint32> &outer = classes[q].outer;
            if (outer.empty() || outer.front() != kRoot)
                continue;
            const auto at = classIds.constFind(
                QByteArray(reinterpret_cast<const char *>(outer.data() + 1), qsizetype((outer.size() - 1) * sizeof(qint32))));
            if (at != classIds.cend())
                withoutRoot[q] = *at;
        }
    }
    const std::vector<char> classBelow = classesOverAnother(classes, inside, componentCount, withoutRoot, work, stop);
    if (classBelow.size() != classes.size())
        return answer({});

    // Whether a text holds another text of the group: one without a slash
    // lies inside one of its components, the empty one inside every text,
    // and the others are found over component ids. Asked only where the
    // classes left it open.
    std::vector<char> single(componentCount, 0);
    bool anySingle = false;
    qint32 emptyText = -1;
    for (qint32 t = 0; t < count; ++t) {
        if (starts[size_t(t) + 1] - starts[size_t(t)] == 1) {
            const qint32 c = tokens[size_t(starts[size_t(t)])];
            if (c == kEmpty)
                emptyText = t;
            else
                single[size_t(c)] = anySingle = true;
        }
    }
    std::optional<PathsInside> multiPart;
    const auto holdsText = [&](qint32 t) {
        if (emptyText >= 0 && t != emptyText)
            return true;
        const bool oneComponent = starts[size_t(t) + 1] - starts[size_t(t)] == 1;
        for (qint64 k = starts[size_t(t)]; anySingle && k < starts[size_t(t) + 1]; ++k) {
            const qint32 c = tokens[size_t(k)];
            if (c == kEmpty)
                continue;
            ++work;
            for (const qint32 *w = inside.begin(c); w != inside.end(c); ++w) {
                if (single[size_t(*w)] && (*w != c || !oneComponent))
                    return true;
            }
        }
        if (!multiPart)
            multiPart.emplace(tokens, starts, components);
        return multiPart->holdsAnother(t, work);
    };

    // Copy by copy: what checks it besides the above is a later copy of the
    // same text, a relative path of its components without the root that
    // does not hold its text, or an earlier copy of its class (components
    // each inside the other's) whose text does not hold its own.
    QList<bool> result;
    result.reserve(paths.size());
    std::vector<qsizetype> seenInClass(classes.size(), 0);
    std::vector<char> started(size_t(count), 0);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if ((i & 255) == 0 && isStopped(stop))
            return answer({});
        const qint32 t = textOf[size_t(i)];
        const qint32 q = classOf[size_t(t)];
        const QStringView text = texts[size_t(t)];
        bool checked = lastCopy[size_t(t)] != i || classBelow[size_t(q)] || holdsText(t);
        if (!checked && withoutRoot[size_t(q)] >= 0) {
            for (const qint32 v : classes[size_t(withoutRoot[size_t(q)])].texts) {
                ++work;
                if (!texts[size_t(v)].contains(text)) {
                    checked = true;
                    break;
                }
            }
        }
        const std::vector<qint32> &members = classes[size_t(q)].texts;
        if (!started[size_t(t)]) {
            started[size_t(t)] = 1;
            ++seenInClass[size_t(q)];
        }
        for (qsizetype m = 0; !checked && m < seenInClass[size_t(q)]; ++m) {
            const qint32 v = members[size_t(m)];
            if (v == t)
                continue;
            ++work;
            checked = !texts[size_t(v)].contains(text);
        }
        result << checked;
    }
    return answer(result);
}
