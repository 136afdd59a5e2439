#include "browser/FaviconMatcher.h"

#include <algorithm>
#include <numeric>
#include <utility>

FaviconMatcher::FaviconMatcher(const QList<QString> &texts)
    : m_rootChild(0x10000, -1)
    , m_firstLink(size_t(texts.size()), -1)
    , m_unfound(texts.size())
{
    // Sorted by their code units, the texts sharing a prefix are neighbours,
    // so each depth's states are made in one walk over the texts still longer.
    std::vector<qint32> order(size_t(texts.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&texts](qint32 a, qint32 b) {
        const QString &x = texts.at(a);
        const QString &y = texts.at(b);
        return std::lexicographical_compare(x.utf16(), x.utf16() + x.size(), y.utf16(), y.utf16() + y.size());
    });
    qint64 characters = 0;
    for (const QString &text : texts)
        characters += text.size();
    // Reserved whole: a vector doubling as it grows held twice the states.
    m_char.reserve(size_t(characters + 1));
    m_childBegin.reserve(size_t(characters + 2));
    m_fallback.reserve(size_t(characters + 1));
    m_textAt.reserve(size_t(texts.size()));
    m_char.push_back(0);
    m_childBegin.push_back(-1);
    m_fallback.push_back(0);
    // Each text still longer than the depth, with the state of its prefix.
    std::vector<std::pair<qint32, qint32>> active;
    active.reserve(order.size());
    for (const qint32 text : order)
        active.emplace_back(text, 0);
    order = {};
    std::vector<std::pair<qint32, qint32>> deeper;
    deeper.reserve(active.size());
    // The parent of each state of the level being made.
    std::vector<qint32> levelParent;
    qint32 lastLevelStart = 0;
    for (qsizetype depth = 0; !active.empty(); ++depth) {
        deeper.clear();
        levelParent.clear();
        const qint32 levelStart = qint32(m_char.size());
        qint32 lastParent = -1;
        char16_t lastChar = 0;
        qint32 lastChild = -1;
        for (const auto &[text, state] : active) {
            const QString &word = texts.at(text);
            const char16_t c = word.at(depth).unicode();
            ++m_steps;
            if (state != lastParent || c != lastChar) {
                lastParent = state;
                lastChar = c;
                lastChild = qint32(m_char.size());
                m_char.push_back(c);
                m_childBegin.push_back(-1);
                m_fallback.push_back(0);
                levelParent.push_back(state);
                if (m_childBegin[size_t(state)] < 0)
                    m_childBegin[size_t(state)] = lastChild;
                if (state == 0)
                    m_rootChild[c] = lastChild;
            }
            if (word.size() == depth + 1)
                m_textAt.emplace_back(lastChild, text);
            else
                deeper.emplace_back(text, lastChild);
        }
        std::swap(active, deeper);
        const qint32 levelEnd = qint32(m_char.size());
        // The last level's children are all made now: a state without any
        // begins where the next one does, and the first of the new level's
        // children, if any, begin where that level ends.
        m_childBegin[size_t(levelStart)] = levelEnd;
        for (qint32 state = levelStart - 1; state >= lastLevelStart; --state) {
            if (m_childBegin[size_t(state)] < 0)
                m_childBegin[size_t(state)] = m_childBegin[size_t(state) + 1];
        }
        lastLevelStart = levelStart;
        // Each new state falls back to the longest proper suffix of its text
        // that is a state too; every shallower state has its children now.
        for (qint32 state = levelStart; state < levelEnd; ++state) {
            const qint32 from = levelParent[size_t(state - levelStart)];
            if (from == 0)
                continue;
            qint32 back = m_fallback[size_t(from)];
            for (;;) {
                ++m_steps;
                const qint32 next = child(back, m_char[size_t(state)]);
                if (next >= 0) {
                    m_fallback[size_t(state)] = next;
                    break;
                }
                if (back == 0)
                    break;
                back = m_fallback[size_t(back)];
            }
        }
    }
    // The deepest level has no children.
    const qint32 states = qint32(m_char.size());
    for (qint32 state = lastLevelStart; state < states; ++state)
        m_childBegin[size_t(state)] = states;
    m_childBegin.push_back(states);
    m_reported.assign(m_char.size(), false);
}

qint32 FaviconMatcher::child(qint32 state, char16_t c) const
{
    if (state == 0)
        return m_rootChild[c];
    const auto begin = m_char.cbegin() + m_childBegin[size_t(state)];
    const auto end = m_char.cbegin() + m_childBegin[size_t(state) + 1];
    const auto found = std::lower_bound(begin, end, c);
    return found != end && *found == c ? qint32(found - m_char.cbegin()) : -1;
}

qint32 FaviconMatcher::textAt(qint32 state) const
{
    const auto found = std::lower_bound(
        m_textAt.cbegin(), m_textAt.cend(), state, [](const std::pair<qint32, qint32> &entry, qint32 key) { return entry.first < key; });
    return found != m_textAt.cend() && found->first == state ? found->second : -1;
}

void FaviconMatcher::feed(QStringView address, qsizetype link)
{
    qint32 state = 0;
    const char16_t *const end = address.utf16() + address.size();
    for (const char16_t *at = address.utf16(); at != end; ++at) {
        for (;;) {
            ++m_steps;
            const qint32 next = child(state, *at);
            if (next >= 0) {
                state = next;
                break;
            }
            if (state == 0)
                break;
            state = m_fallback[size_t(state)];
        }
        // Each state's texts are reported once: a state reported stops the walk.
        for (qint32 report = state; report != 0 && !m_reported[size_t(report)]; report = m_fallback[size_t(report)]) {
            ++m_steps;
            m_reported[size_t(report)] = true;
            const qint32 text = textAt(report);
            if (text >= 0) {
                m_firstLink[size_t(text)] = link;
                --m_unfound;
            }
        }
    }
}
