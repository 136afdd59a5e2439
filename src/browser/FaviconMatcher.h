#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

// The first link holding each of many texts, found in one pass over the links
// (an Aho-Corasick automaton of the texts): the work is the links' length plus
// the texts' length, whatever characters they share. A test of every text
// against every link cost hosts × links when hosts and pages were drawn from
// a few letters.
//
// Threads: one pass at a time.
class FaviconMatcher
{
public:
    // The texts must be distinct and not empty.
    explicit FaviconMatcher(const QList<QString> &texts);

    // Reads the next link, numbered `link`; each text it holds that no
    // earlier link held gets it as its first.
    void feed(QStringView address, qsizetype link);
    // True once every text has its first link: later links change nothing.
    bool allFound() const { return m_unfound == 0; }
    // The first link fed that holds the text (by its place in the list given); -1 for none.
    qsizetype firstLink(qsizetype text) const { return m_firstLink[size_t(text)]; }
    // The automaton's steps so far (moves along an edge or a fallback, and
    // texts reported), building included: at most a small multiple of the
    // characters read and held.
    qint64 steps() const { return m_steps; }

private:
    // The state reached from `state` by the character; -1 when none.
    qint32 child(qint32 state, char16_t c) const;

    // The states in breadth-first order, so the children of one state are
    // neighbours, sorted by their character.
    std::vector<char16_t> m_char;
    std::vector<qint32> m_childBegin;
    std::vector<qint32> m_childEnd;
    std::vector<qint32> m_fallback;
    // The text ending at each state; -1 for none.
    std::vector<qint32> m_text;
    // Every text ending at the state or along its fallbacks has its first link.
    std::vector<bool> m_reported;
    // The root's children by character: most characters read leave the root.
    std::vector<qint32> m_rootChild;
    std::vector<qsizetype> m_firstLink;
    qsizetype m_unfound = 0;
    qint64 m_steps = 0;
};
