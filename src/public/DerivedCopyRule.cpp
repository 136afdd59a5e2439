#include "public/DerivedCopyRule.h"

#include <QHash>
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

namespace {

// Every text of a list found inside another text in one pass over it
// (Aho-Corasick): the cost follows the texts' length and what is found,
// whatever their letters.
class TextsInside
{
public:
    explicit TextsInside(const std::vector<QStringView> &words)
    {
        m_nodes.emplace_back();
        m_keys.assign(1024, 0);
        m_targets.assign(1024, 0);
        for (size_t w = 0; w < words.size(); ++w) {
            qint32 node = 0;
            for (const QChar unit : words[w]) {
                qint32 next = child(node, unit);
                if (next < 0) {
                    next = qint32(m_nodes.size());
                    m_nodes.emplace_back();
                    m_nodes.back().unit = unit.unicode();
                    m_nodes.back().sibling = m_nodes[size_t(node)].firstChild;
                    m_nodes[size_t(node)].firstChild = next;
                    insert(node, unit, next);
                }
                node = next;
            }
            m_nodes[size_t(node)].word = qint32(w);
        }
        // Breadth first: each node's longest proper suffix in the tree, and
        // the nearest one of those that is a whole word.
        std::vector<qint32> queue{0};
        for (size_t next = 0; next < queue.size(); ++next) {
            const qint32 node = queue[next];
            for (qint32 c = m_nodes[size_t(node)].firstChild; c >= 0; c = m_nodes[size_t(c)].sibling) {
                qint32 to = 0;
                if (node != 0)
                    to = step(m_nodes[size_t(node)].fail, QChar(m_nodes[size_t(c)].unit));
                Node &added = m_nodes[size_t(c)];
                added.fail = to;
                added.output = m_nodes[size_t(to)].word >= 0 ? to : m_nodes[size_t(to)].output;
                queue.push_back(c);
            }
        }
    }

    // Calls found(word) for each occurrence of a word other than the empty
    // one inside the text, until it answers false.
    template <typename Found> void scan(QStringView text, Found found) const
    {
        qint32 node = 0;
        for (const QChar unit : text) {
            node = step(node, unit);
            for (qint32 at = m_nodes[size_t(node)].word >= 0 ? node : m_nodes[size_t(node)].output; at > 0;
                 at = m_nodes[size_t(at)].output) {
                if (!found(m_nodes[size_t(at)].word))
                    return;
            }
        }
    }

private:
    struct Node
    {
        qint32 fail = 0;
        qint32 output = -1;
        qint32 word = -1;
        qint32 firstChild = -1;
        qint32 sibling = -1;
        char16_t unit = 0;
    };
    static quint64 key(qint32 node, QChar unit) { return (quint64(quint32(node)) << 16 | unit.unicode()) + 1; }
    size_t slotOf(quint64 k) const { return size_t((k * 0x9e3779b97f4a7c15ull) >> 20) & (m_keys.size() - 1); }
    qint32 child(qint32 node, QChar unit) const
    {
        const quint64 k = key(node, unit);
        for (size_t slot = slotOf(k);; slot = (slot + 1) & (m_keys.size() - 1)) {
            if (m_keys[slot] == k)
                return m_targets[slot];
            if (m_keys[slot] == 0)
                return -1;
        }
    }
    void insert(qint32 node, QChar unit, qint32 target)
    {
        // Kept at most half full, grown as the tree grows.
        if (m_nodes.size() * 2 > m_keys.size()) {
            std::vector<quint64> keys(m_keys.size() * 2, 0);
            std::vector<qint32> targets(keys.size(), 0);
            std::swap(keys, m_keys);
            std::swap(targets, m_targets);
            for (size_t slot = 0; slot < keys.size(); ++slot) {
                if (keys[slot] != 0)
                    place(keys[slot], targets[slot]);
            }
        }
        place(key(node, unit), target);
    }
    void place(quint64 k, qint32 target)
    {
        size_t slot = slotOf(k);
        while (m_keys[slot] != 0)
            slot = (slot + 1) & (m_keys.size() - 1);
        m_keys[slot] = k;
        m_targets[slot] = target;
    }
    // The node reached from `node` by the unit, falling back along suffixes.
    qint32 step(qint32 node, QChar unit) const
    {
        for (;;) {
            const qint32 next = child(node, unit);
            if (next >= 0)
                return next;
            if (node == 0)
                return 0;
            node = m_nodes[size_t(node)].fail;
        }
    }

    std::vector<Node> m_nodes;
    std::vector<quint64> m_keys;
    std::vector<qint32> m_targets;
};

// Two paths whose components lie each inside one of the other's have the
// same "outer" components (those inside no other component of their path):
// copies fall into classes by that set, an exact key.
struct PathClass
{
    std::vector<qint32> outer; // component ids, sorted
    bool absolute = false;
    std::vector<qint32> texts; // its distinct texts, in the order of their first copy
};

// Which texts hold another text of the group: the pair checks the holder's
// copy, whichever comes first.
std::vector<char> holdingAnotherText(const std::vector<QString> &texts, const QHash<QString, qint32> &ids, qint64 &work)
{
    const size_t count = texts.size();
    std::vector<char> holdsText(count, 0);
    std::vector<QStringView> words(count);
    for (size_t t = 0; t < count; ++t)
        words[t] = QStringView(texts[t]);
    const TextsInside inside(words);
    const auto empty = ids.constFind(QString());
    for (size_t t = 0; t < count; ++t) {
        // The empty text is inside another exactly as QString finds it.
        if (empty != ids.cend() && size_t(*empty) != t && texts[t].contains(texts[size_t(*empty)]))
            holdsText[t] = 1;
        if (holdsText[t])
            continue;
        inside.scan(QStringView(texts[t]), [&](qint32 word) {
            ++work;
            // Only the text itself ends where it does.
            holdsText[t] = size_t(word) != t;
            return !holdsText[t];
        });
    }
    return holdsText;
}

// Which classes lie over another: each outer component of the other is
// found inside one of theirs, and the other is neither the class itself
// nor its relative twin. Their copies are then derived, whichever comes first.
std::vector<char> classesOverAnother(const std::vector<PathClass> &classes, const std::vector<QStringView> &components, qint32 root,
    const std::vector<qint32> &withoutRoot, qint64 &work)
{
    // Which components of the group lie inside each class's components, and
    // in how many classes each does.
    const size_t classCount = classes.size();
    std::vector<std::vector<qint32>> within(classCount);
    std::vector<qint64> spread(components.size(), 0);
    {
        const TextsInside inside(components);
        std::vector<size_t> stamp(components.size(), 0);
        for (size_t q = 0; q < classCount; ++q) {
            std::vector<qint32> &found = within[q];
            for (const qint32 c : classes[q].outer) {
                const auto add = [&](qint32 word) {
                    ++work;
                    if (stamp[size_t(word)] != q + 1) {
                        stamp[size_t(word)] = q + 1;
                        found.push_back(word);
                    }
                    return true;
                };
                // The root is found in the root alone.
                if (c == root)
                    add(root);
                else
                    inside.scan(components[size_t(c)], add);
            }
            for (const qint32 c : found)
                ++spread[size_t(c)];
        }
    }

    // A class lies inside another when each of its outer components is
    // found there; its copies are then the other's origin, whichever comes
    // first. Each class is filed under its component found in the fewest
    // classes, so a class asks only about those filed under what it holds.
    std::vector<std::vector<qint32>> filed(components.size());
    qint32 emptyClass = -1;
    for (size_t r = 0; r < classCount; ++r) {
        const std::vector<qint32> &outer = classes[r].outer;
        if (outer.empty()) {
            emptyClass = qint32(r);
            continue;
        }
        const qint32 rarest = *std::min_element(
            outer.begin(), outer.end(), [&spread](qint32 a, qint32 b) { return spread[size_t(a)] < spread[size_t(b)]; });
        filed[size_t(rarest)].push_back(qint32(r));
    }
    std::vector<char> classBelow(classCount, 0);
    {
        std::vector<size_t> mark(components.size(), 0);
        for (size_t q = 0; q < classCount; ++q) {
            for (const qint32 c : within[q])
                mark[size_t(c)] = q + 1;
            const auto below = [&](size_t r) {
                if (r == q || qint32(r) == withoutRoot[q])
                    return false;
                ++work;
                return std::all_of(classes[r].outer.begin(), classes[r].outer.end(), [&](qint32 c) { return mark[size_t(c)] == q + 1; });
            };
            bool found = emptyClass >= 0 && below(size_t(emptyClass));
            for (size_t f = 0; !found && f < within[q].size(); ++f) {
                for (const qint32 r : filed[size_t(within[q][f])]) {
                    if (below(size_t(r))) {
                        found = true;
                        break;
                    }
                }
            }
            classBelow[q] = found;
        }
    }
    return classBelow;
}

} // namespace

QList<bool> DerivedCopyRule::derivedCopies(const QStringList &paths, qint64 *steps)
{
    qint64 work = 0;
    // The pairwise rule depends on the texts alone: each distinct text is
    // taken apart once.
    std::vector<QString> texts;
    std::vector<qint32> textOf(size_t(paths.size()));
    std::vector<qsizetype> lastCopy;
    QHash<QString, qint32> textIds;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString text = withoutExtension(paths.at(i));
        auto at = textIds.constFind(text);
        if (at == textIds.cend()) {
            at = textIds.insert(text, qint32(texts.size()));
            texts.push_back(text);
            lastCopy.push_back(i);
        }
        textOf[size_t(i)] = *at;
        lastCopy[size_t(*at)] = i;
    }
    const size_t count = texts.size();

    // Components by id; "/" (the root) is one, found in no other.
    QHash<QStringView, qint32> componentIds;
    std::vector<QStringView> components;
    const auto componentId = [&](QStringView c) {
        auto at = componentIds.constFind(c);
        if (at == componentIds.cend()) {
            at = componentIds.insert(c, qint32(components.size()));
            components.push_back(c);
        }
        return *at;
    };
    const qint32 root = componentId(rootComponent());
    std::vector<qint32> classOf(count);
    std::vector<PathClass> classes;
    QHash<QByteArray, qint32> classIds;
    const auto classKey = [](const std::vector<qint32> &outer) {
        return QByteArray(reinterpret_cast<const char *>(outer.data()), qsizetype(outer.size() * sizeof(qint32)));
    };
    for (size_t t = 0; t < count; ++t) {
        const QStringView text(texts[t]);
        QList<QStringView> parts;
        for (const QStringView part : text.tokenize(u'/', Qt::SkipEmptyParts)) {
            if (!parts.contains(part))
                parts << part;
        }
        std::vector<qint32> outer;
        if (text.startsWith(u'/'))
            outer.push_back(root);
        for (const QStringView part : std::as_const(parts)) {
            if (std::none_of(parts.cbegin(), parts.cend(), [part](QStringView o) { return o.size() > part.size() && o.contains(part); }))
                outer.push_back(componentId(part));
        }
        std::sort(outer.begin(), outer.end());
        const QByteArray key = classKey(outer);
        auto at = classIds.constFind(key);
        if (at == classIds.cend()) {
            at = classIds.insert(key, qint32(classes.size()));
            classes.push_back({outer, text.startsWith(u'/'), {}});
        }
        classOf[t] = *at;
    }
    {
        // Each class's texts in the order of their first copies.
        std::vector<char> seen(count, 0);
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const qint32 t = textOf[size_t(i)];
            if (!seen[size_t(t)]) {
                seen[size_t(t)] = 1;
                classes[size_t(classOf[size_t(t)])].texts.push_back(t);
            }
        }
    }

    const std::vector<char> holdsText = holdingAnotherText(texts, textIds, work);
    // The class of the same components without the root: its relative
    // paths lie inside the absolute ones, but may also hold their text.
    std::vector<qint32> withoutRoot(classes.size(), -1);
    for (size_t q = 0; q < classes.size(); ++q) {
        if (!classes[q].absolute)
            continue;
        std::vector<qint32> outer = classes[q].outer;
        outer.erase(std::remove(outer.begin(), outer.end(), root), outer.end());
        const auto at = classIds.constFind(classKey(outer));
        if (at != classIds.cend())
            withoutRoot[q] = *at;
    }
    const std::vector<char> classBelow = classesOverAnother(classes, components, root, withoutRoot, work);

    // Copy by copy: what checks it besides the above is a later copy of the
    // same text, a relative path of its components without the root that
    // does not hold its text, or an earlier copy of its class (components
    // each inside the other's) whose text does not hold its own.
    QList<bool> result;
    result.reserve(paths.size());
    std::vector<qsizetype> seenInClass(classes.size(), 0);
    std::vector<char> started(count, 0);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const qint32 t = textOf[size_t(i)];
        const qint32 q = classOf[size_t(t)];
        const QString &text = texts[size_t(t)];
        bool checked = lastCopy[size_t(t)] != i || holdsText[size_t(t)] || classBelow[size_t(q)];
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
    if (steps)
        *steps = work;
    return result;
}
