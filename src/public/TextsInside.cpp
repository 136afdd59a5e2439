/*
 * Builds a tree of the words' UTF-16 units in m_nodes and keeps its edges in an open-addressing
 * hash table split over m_keys and m_targets. The constructor inserts the words first and links
 * the suffixes afterwards, since a link may lead into another word's branch. scan() then moves
 * through edges and links by step().
 */
#include "public/TextsInside.h"

#include <utility>

TextsInside::TextsInside(const std::vector<QStringView> &words)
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
        // The index sits at the word's last node: a word listed twice keeps the later index, and
        // an empty one marks the root, which scan() never reports.
        m_nodes[size_t(node)].word = qint32(w);
    }
    // Breadth first: each node's longest proper suffix in the tree, and
    // the nearest one of those that is a whole word.
    std::vector<qint32> queue{0};
    for (size_t next = 0; next < queue.size(); ++next) {
        const qint32 node = queue[next];
        for (qint32 c = m_nodes[size_t(node)].firstChild; c >= 0; c = m_nodes[size_t(c)].sibling) {
            // Children of the root link to the root: a lookup there would find the child itself
            // and make it its own suffix.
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

qint32 TextsInside::child(qint32 node, QChar unit) const
{
    const quint64 k = key(node, unit);
    // Terminates because the table always has free slots; the mask wraps correctly because the
    // size starts at 1024 and only doubles.
    for (size_t slot = slotOf(k);; slot = (slot + 1) & (m_keys.size() - 1)) {
        if (m_keys[slot] == k)
            return m_targets[slot];
        if (m_keys[slot] == 0)
            return -1;
    }
}

void TextsInside::insert(qint32 node, QChar unit, qint32 target)
{
    // Kept at most half full, grown as the tree grows.
    if (m_nodes.size() * 2 > m_keys.size()) {
        std::vector<quint64> keys(m_keys.size() * 2, 0);
        std::vector<qint32> targets(keys.size(), 0);
        std::swap(keys, m_keys);
        std::swap(targets, m_targets);
        // A key's slot depends on the table size, so the old entries are placed anew.
        for (size_t slot = 0; slot < keys.size(); ++slot) {
            if (keys[slot] != 0)
                place(keys[slot], targets[slot]);
        }
    }
    place(key(node, unit), target);
}

void TextsInside::place(quint64 k, qint32 target)
{
    size_t slot = slotOf(k);
    while (m_keys[slot] != 0)
        slot = (slot + 1) & (m_keys.size() - 1);
    m_keys[slot] = k;
    m_targets[slot] = target;
}

qint32 TextsInside::step(qint32 node, QChar unit) const
{
    // Each fail link leads to a shorter suffix, so the loop reaches the root at the latest.
    for (;;) {
        const qint32 next = child(node, unit);
        if (next >= 0)
            return next;
        if (node == 0)
            return 0;
        node = m_nodes[size_t(node)].fail;
    }
}
