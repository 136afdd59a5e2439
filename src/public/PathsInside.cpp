/*
 * Tells whether a path holds another path of the same set as a run of text across at least one
 * slash. The middle components of such a run must match whole, while its first may be the tail of
 * a component and its last the head of one: b/c/d lies inside ab/c/de. The constructor builds an
 * Aho-Corasick tree of the middles and lists, for each text, the firsts it ends with and the lasts
 * it begins with. holdsAnother() then walks one path through the finished tree and tests both ends
 * at each slash.
 */
#include "public/PathsInside.h"

#include <algorithm>
#include <utility>

namespace {

constexpr quint64 kMultiplier = 0x100000001b3ull;

quint64 keyOf(quint64 hash, qsizetype length)
{
    return hash ^ (quint64(length) * 0x9e3779b97f4a7c15ull);
}

// The text read forwards, or backwards for the ids a text must end with.
quint64 hashOf(QStringView text, bool backwards)
{
    quint64 hash = 0;
    // endsWithin() builds the same sum one character at a time; both must change together, or its
    // lookups stop finding the ends.
    for (qsizetype i = 0; i < text.size(); ++i)
        hash = hash * kMultiplier + text.at(backwards ? text.size() - 1 - i : i).unicode() + 1;
    return keyOf(hash, text.size());
}

// Every bit of the key moves the slot: node and id both.
quint64 spread(quint64 key)
{
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ull;
    return key ^ (key >> 33);
}

quint64 pairKey(qint32 a, qint32 b)
{
    // The first value fills the upper half, so 2 and 3 give 0x200000003; the cast to quint32 keeps
    // the sign of the second out of that half.
    return quint64(quint32(a)) << 32 | quint32(b);
}

} // namespace

PathsInside::PathsInside(const std::vector<qint32> &tokens, const std::vector<qint64> &starts, const std::vector<QStringView> &texts)
    : m_tokens(tokens)
    , m_starts(starts)
    , m_texts(texts)
{
    // A node per middle component at most: the table of children is made
    // once, at most half full.
    const qint32 pathCount = qint32(starts.size()) - 1;
    // The 1 stands for the root; paths of 4 and 2 components add 2 and 0, which makes 3.
    qint64 middles = 1;
    for (qint32 t = 0; t < pathCount; ++t)
        middles += std::max<qint64>(0, starts[size_t(t) + 1] - starts[size_t(t)] - 2);
    // A power of two, because child() and addChild() wrap the slot with a mask. Their probing
    // stops at an empty slot, so the table must never fill up.
    size_t slotCount = 1024;
    while (slotCount < size_t(middles) * 2)
        slotCount *= 2;
    m_slots.assign(slotCount, -1);
    m_parent.push_back(-1);
    m_id.push_back(-1);
    m_fail.push_back(0);
    m_output.push_back(-1);
    m_depth.push_back(0);
    m_ends.push_back(0);
    std::vector<char> firstKnown(texts.size(), 0);
    std::vector<char> lastKnown(texts.size(), 0);
    QMultiHash<quint64, qint32> firstByHash;
    QMultiHash<quint64, qint32> lastByHash;
    qsizetype longestFirst = 0;
    qsizetype longestLast = 0;
    for (qint32 t = 0; t < pathCount; ++t) {
        const qint64 begin = starts[size_t(t)];
        const qint64 end = starts[size_t(t) + 1];
        if (end - begin < 2)
            continue;
        // The middle components spell the node; the ends are kept beside it.
        qint32 node = 0;
        for (qint64 k = begin + 1; k + 1 < end; ++k) {
            qint32 next = child(node, tokens[size_t(k)]);
            if (next < 0)
                next = addChild(node, tokens[size_t(k)]);
            node = next;
        }
        // A path of two components has no middle and stays at node 0, which holdsAnother() tests
        // separately.
        const qint32 first = tokens[size_t(begin)];
        const qint32 last = tokens[size_t(end) - 1];
        m_ends[size_t(node)] = 1;
        m_paths.insert({node, first, last}, t);
        m_nodeLasts.insert(pairKey(node, last), 1);
        // Each id is entered once, or endsWithin() would list it again for every path that starts
        // with it.
        if (!firstKnown[size_t(first)]) {
            firstKnown[size_t(first)] = 1;
            firstByHash.insert(hashOf(texts[size_t(first)], true), first);
            longestFirst = std::max(longestFirst, texts[size_t(first)].size());
        }
        if (!lastKnown[size_t(last)]) {
            lastKnown[size_t(last)] = 1;
            lastByHash.insert(hashOf(texts[size_t(last)], false), last);
            longestLast = std::max(longestLast, texts[size_t(last)].size());
        }
    }
    endsWithin(firstByHash, longestFirst, true, m_firstsStart, m_firsts);
    endsWithin(lastByHash, longestLast, false, m_lastsStart, m_lasts);
    // Shallow nodes first: a node's longest proper suffix comes from its
    // parent's, and so does the nearest suffix where a middle ends.
    const size_t nodeCount = m_depth.size();
    std::vector<qint32> perDepth;
    for (size_t n = 0; n < nodeCount; ++n) {
        if (size_t(m_depth[n]) >= perDepth.size())
            perDepth.resize(size_t(m_depth[n]) + 1, 0);
        ++perDepth[size_t(m_depth[n])];
    }
    qint32 sum = 0;
    // Turns counts into first positions: depths with 1, 3 and 2 nodes become 0, 1 and 4.
    for (qint32 &count : perDepth)
        sum += std::exchange(count, sum);
    std::vector<qint32> order(nodeCount);
    for (size_t n = 0; n < nodeCount; ++n)
        order[size_t(perDepth[size_t(m_depth[n])]++)] = qint32(n);
    for (const qint32 n : order) {
        if (n == 0)
            continue;
        const qint32 parent = m_parent[size_t(n)];
        // A child of the root must link to 0: go(0, id) would find the node itself, and a link to
        // itself would keep go() looping.
        const qint32 to = parent == 0 ? 0 : go(m_fail[size_t(parent)], m_id[size_t(n)]);
        m_fail[size_t(n)] = to;
        // Node 0 is left out as an output, so each chain of outputs ends at the root's -1.
        m_output[size_t(n)] = to != 0 && m_ends[size_t(to)] ? to : m_output[size_t(to)];
    }
}

qint32 PathsInside::child(qint32 node, qint32 token) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = size_t(spread(pairKey(node, token))) & mask;; slot = (slot + 1) & mask) {
        const qint32 at = m_slots[slot];
        if (at < 0)
            return -1;
        if (m_parent[size_t(at)] == node && m_id[size_t(at)] == token)
            return at;
    }
}

qint32 PathsInside::addChild(qint32 node, qint32 token)
{
    const qint32 added = qint32(m_depth.size());
    m_parent.push_back(node);
    m_id.push_back(token);
    m_fail.push_back(0);
    m_output.push_back(-1);
    m_depth.push_back(m_depth[size_t(node)] + 1);
    m_ends.push_back(0);
    const size_t mask = m_slots.size() - 1;
    size_t slot = size_t(spread(pairKey(node, token))) & mask;
    while (m_slots[slot] >= 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = added;
    return added;
}

qint32 PathsInside::go(qint32 node, qint32 token) const
{
    // Follows the links to ever shorter suffixes until one can be extended by the token; the root
    // ends the search.
    for (;;) {
        const qint32 next = child(node, token);
        if (next >= 0)
            return next;
        if (node == 0)
            return 0;
        node = m_fail[size_t(node)];
    }
}

void PathsInside::endsWithin(
    const QMultiHash<quint64, qint32> &ends, qsizetype longest, bool backwards, std::vector<qint64> &starts, std::vector<qint32> &ids) const
{
    starts.assign(1, 0);
    for (const QStringView text : m_texts) {
        quint64 hash = 0;
        // Length 0 is tried too, so an empty first or last fits every text.
        for (qsizetype length = 0; length <= std::min(text.size(), longest); ++length) {
            if (length > 0)
                hash = hash * kMultiplier + text.at(backwards ? text.size() - length : length - 1).unicode() + 1;
            const quint64 key = keyOf(hash, length);
            for (auto at = ends.constFind(key); at != ends.cend() && at.key() == key; ++at) {
                const QStringView end = m_texts[size_t(*at)];
                // Different texts can share a key, so the characters decide.
                if (end == (backwards ? text.right(length) : text.left(length)))
                    ids.push_back(*at);
            }
        }
        starts.push_back(qint64(ids.size()));
    }
}

// Tests one middle, ending at node, between the component before it and the one after it. The path
// asked about always matches itself, so self is passed to leave it out; work grows by one for each
// candidate tried.
bool PathsInside::endsFit(qint32 node, qint32 before, qint32 after, qint32 self, qint64 &work)
{
    if (!m_ends[size_t(node)])
        return false;
    for (qint64 l = m_lastsStart[size_t(after)]; l < m_lastsStart[size_t(after) + 1]; ++l) {
        const qint32 last = m_lasts[size_t(l)];
        ++work;
        // Drops a last that no path has at this node before going through all the firsts.
        if (!m_nodeLasts.contains(pairKey(node, last)))
            continue;
        for (qint64 f = m_firstsStart[size_t(before)]; f < m_firstsStart[size_t(before) + 1]; ++f) {
            ++work;
            const auto at = m_paths.constFind({node, m_firsts[size_t(f)], last});
            if (at != m_paths.cend() && *at != self)
                return true;
        }
    }
    return false;
}

bool PathsInside::chainFits(qint32 node, const qint32 *ids, qint64 at, qint32 after, qint64 &work)
{
    const quint64 key = pairKey(node, after);
    const auto known = m_chainAnswers.constFind(key);
    if (known != m_chainAnswers.cend())
        return *known;
    // A path ending its middle at a shorter suffix of the node has its
    // first component inside the node's own, so the answer holds for every
    // path that reaches the node and goes on with `after`.
    int walked = 0;
    bool fit = false;
    for (qint32 w = m_output[size_t(node)]; w >= 0 && !fit; w = m_output[size_t(w)]) {
        ++walked;
        // The stored answer serves other paths as well, so it must not depend on who asks. Passing
        // -1 loses nothing: these middles are shorter than the node, so none is the asking path's
        // whole middle.
        fit = endsFit(w, ids[at - m_depth[size_t(w)]], after, -1, work);
    }
    // An answer found within four steps is not stored; the walk is simply repeated.
    if (walked > 4)
        m_chainAnswers.insert(key, fit);
    return fit;
}

bool PathsInside::holdsAnother(qint32 t, qint64 &work)
{
    const qint64 begin = m_starts[size_t(t)];
    const qint64 count = m_starts[size_t(t) + 1] - begin;
    if (count < 2)
        return false;
    const qint32 *ids = m_tokens.data() + begin;
    qint32 node = 0;
    // At each slash: the paths whose middle ends just before it, with their
    // first component ending the component before the middle and their
    // last beginning the one after the slash.
    for (qint64 j = 0; j + 1 < count; ++j) {
        ++work;
        // The path's own middle is in the tree, so the node spells components 1 to j; at j = 0 it
        // is still the root.
        if (j >= 1)
            node = go(node, ids[j]);
        const qint32 after = ids[j + 1];
        if (endsFit(0, ids[j], after, t, work))
            return true;
        if (node == 0)
            continue;
        // The depth leads back to the component before the middle: at j = 2 and depth 2 the middle
        // is components 1 and 2, and ids[0] must end with the first.
        if (endsFit(node, ids[j - m_depth[size_t(node)]], after, t, work))
            return true;
        // Shorter middles that end at the same slash are reached only through the output chain.
        if (m_output[size_t(node)] >= 0 && chainFits(node, ids, j, after, work))
            return true;
    }
    return false;
}
