#pragma once

#include <QHash>
#include <QStringView>
#include <vector>

// Which paths of a group hold another path of the group (one with a slash)
// inside their text, found over component ids rather than letters: the
// paths' middle components must equal the other's, its first component end
// one of theirs and its last begin the next. One pass over each path's ids
// in an automaton of the group's middle parts, so time and memory follow
// the number of components, not letters, whatever the depth.
class PathsInside
{
public:
    // Path t is the ids tokens[starts[t]..starts[t + 1]) of its texts between
    // slashes, empty ones included; `texts` names each id (id 0 the empty
    // text). All are viewed, not copied.
    PathsInside(const std::vector<qint32> &tokens, const std::vector<qint64> &starts, const std::vector<QStringView> &texts);

    // Whether path t holds another path with a slash; `work` counts the
    // look-ups made.
    bool holdsAnother(qint32 t, qint64 &work);

private:
    struct EndKey
    {
        qint32 node;
        qint32 first;
        qint32 last;
        bool operator==(const EndKey &o) const { return node == o.node && first == o.first && last == o.last; }
    };
    friend size_t qHash(const EndKey &k, size_t seed) { return qHashMulti(seed, k.node, k.first, k.last); }

    qint32 child(qint32 node, qint32 token) const;
    qint32 addChild(qint32 node, qint32 token);
    qint32 go(qint32 node, qint32 token) const;
    // Which ids of `ends` begin (or, backwards, end) each text id: one
    // rolling hash over each distinct text, up to the longest end.
    void endsWithin(const QMultiHash<quint64, qint32> &ends, qsizetype longest, bool backwards, std::vector<qint64> &starts,
        std::vector<qint32> &ids) const;
    // Whether some path ending its middle at `node` fits between the
    // components `before` and `after`, other than path `self`.
    bool endsFit(qint32 node, qint32 before, qint32 after, qint32 self, qint64 &work);
    bool chainFits(qint32 node, const qint32 *ids, qint64 at, qint32 after, qint64 &work);

    const std::vector<qint32> &m_tokens;
    const std::vector<qint64> &m_starts;
    const std::vector<QStringView> &m_texts;

    // The automaton: each node's parent and id, the children by (node, id)
    // in an open table of nodes, each node's longest proper suffix, its
    // nearest suffix where some middle ends, and its depth.
    std::vector<qint32> m_parent;
    std::vector<qint32> m_id;
    std::vector<qint32> m_slots;
    std::vector<qint32> m_fail;
    std::vector<qint32> m_output;
    std::vector<qint32> m_depth;
    std::vector<char> m_ends;

    // The paths by (middle's node, first id, last id), and which (node,
    // last id) pairs occur.
    QHash<EndKey, qint32> m_paths;
    QHash<quint64, char> m_nodeLasts;
    // Per text id, the last ids it begins with and the first ids it ends with.
    std::vector<qint64> m_lastsStart;
    std::vector<qint32> m_lasts;
    std::vector<qint64> m_firstsStart;
    std::vector<qint32> m_firsts;
    // Answers of long suffix chains by (node, following id).
    QHash<quint64, char> m_chainAnswers;
};
