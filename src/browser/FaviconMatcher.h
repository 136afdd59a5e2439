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

    // What a matcher of that many texts and characters holds at its most,
    // while it is built included: a pass takes texts up to what its memory allows.
    static constexpr qint64 heldFor(qint64 texts, qint64 characters)
    {
        return kBytesPerCharacter * (characters + 1) + kBytesPerText * texts + kRootBytes;
    }

private:
    // A state's character, first child and fallback, its reported bit, and
    // the room a vector reserved for every character may leave unused.
    static constexpr qint64 kBytesPerCharacter = 11;
    // Its place in the sorted order, its slots while the levels are built
    // (two lists and its level's parent), its end state and its first link.
    static constexpr qint64 kBytesPerText = 48;
    static constexpr qint64 kRootBytes = qint64(0x10000) * 4;

    // The state reached from `state` by the character; -1 when none.
    qint32 child(qint32 state, char16_t c) const;

    // The text ending at the state; -1 for none.
    qint32 textAt(qint32 state) const;

    // The states in breadth-first order, so the children of one state are
    // neighbours, sorted by their character, and they end where the next
    // state's begin (one begin more than the states): a long text costs its
    // characters a few bytes each, so one pass takes many long texts.
    std::vector<char16_t> m_char;
    std::vector<qint32> m_childBegin;
    std::vector<qint32> m_fallback;
    // The states where a text ends, with that text, in the order of the states.
    std::vector<std::pair<qint32, qint32>> m_textAt;
    // Every text ending at the state or along its fallbacks has its first link.
    std::vector<bool> m_reported;
    // The root's children by character: most characters read leave the root.
    std::vector<qint32> m_rootChild;
    std::vector<qsizetype> m_firstLink;
    qsizetype m_unfound = 0;
    qint64 m_steps = 0;
};
