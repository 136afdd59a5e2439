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
    m_char.push_back(0);
    m_childBegin.push_back(0);
    m_childEnd.push_back(0);
    m_text.push_back(-1);
    std::vector<qint32> parent{-1};
    // Each text still longer than the depth, with the state of its prefix.
    std::vector<std::pair<qint32, qint32>> active;
    active.reserve(order.size());
    for (const qint32 text : order)
        active.emplace_back(text, 0);
    std::vector<std::pair<qint32, qint32>> deeper;
    for (qsizetype depth = 0; !active.empty(); ++depth) {
        deeper.clear();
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
                m_childBegin.push_back(0);
                m_childEnd.push_back(0);
                m_text.push_back(-1);
                parent.push_back(state);
                if (m_childEnd[size_t(state)] == 0)
                    m_childBegin[size_t(state)] = lastChild;
                m_childEnd[size_t(state)] = lastChild + 1;
                if (state == 0)
                    m_rootChild[c] = lastChild;
            }
            if (word.size() == depth + 1)
                m_text[size_t(lastChild)] = text;
            else
                deeper.emplace_back(text, lastChild);
        }
        std::swap(active, deeper);
    }
    // Each state falls back to the longest proper suffix of its text that is
    // a state too; states in breadth-first order meet their parents' first.
    m_fallback.assign(m_char.size(), 0);
    for (size_t state = 1; state < m_char.size(); ++state) {
        const qint32 from = parent[state];
        if (from == 0)
            continue;
        qint32 back = m_fallback[size_t(from)];
        for (;;) {
            ++m_steps;
            const qint32 next = child(back, m_char[state]);
            if (next >= 0) {
                m_fallback[state] = next;
                break;
            }
            if (back == 0)
                break;
            back = m_fallback[size_t(back)];
        }
    }
    m_reported.assign(m_char.size(), false);
}

qint32 FaviconMatcher::child(qint32 state, char16_t c) const
{
    if (state == 0)
        return m_rootChild[c];
    const auto begin = m_char.cbegin() + m_childBegin[size_t(state)];
    const auto end = m_char.cbegin() + m_childEnd[size_t(state)];
    const auto found = std::lower_bound(begin, end, c);
    return found != end && *found == c ? qint32(found - m_char.cbegin()) : -1;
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
            const qint32 text = m_text[size_t(report)];
            if (text >= 0) {
                m_firstLink[size_t(text)] = link;
                --m_unfound;
            }
        }
    }
}
