#pragma once

#include <QChar>
#include <QStringView>
#include <vector>

// Every text of a list found inside another text in one pass over it
// (Aho-Corasick): the cost follows the texts' length and what is found,
// whatever their letters. The words are viewed, not copied: they must
// outlive it.
class TextsInside
{
public:
    explicit TextsInside(const std::vector<QStringView> &words);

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
    qint32 child(qint32 node, QChar unit) const;
    void insert(qint32 node, QChar unit, qint32 target);
    void place(quint64 k, qint32 target);
    // The node reached from `node` by the unit, falling back along suffixes.
    qint32 step(qint32 node, QChar unit) const;

    std::vector<Node> m_nodes;
    std::vector<quint64> m_keys;
    std::vector<qint32> m_targets;
};
