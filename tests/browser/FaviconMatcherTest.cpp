#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include "browser/FaviconMatcher.h"

namespace {

// The rule itself: the first link whose address holds the text; -1 for none.
qsizetype matcherFirstHolding(const QStringList &links, const QString &text)
{
    for (qsizetype at = 0; at < links.size(); ++at) {
        if (links.at(at).contains(text))
            return at;
    }
    return -1;
}

QString matcherWordOver(QRandomGenerator &random, const QString &letters, int length)
{
    QString word;
    for (int i = 0; i < length; ++i)
        word.append(letters.at(random.bounded(int(letters.size()))));
    return word;
}

qint64 matcherCharactersOf(const QStringList &words)
{
    qint64 characters = 0;
    for (const QString &word : words)
        characters += word.size();
    return characters;
}

// Fed every link, as a pass that never ends early.
FaviconMatcher matcherFedAll(const QStringList &texts, const QStringList &links)
{
    FaviconMatcher matcher(texts);
    for (qsizetype at = 0; at < links.size(); ++at)
        matcher.feed(links.at(at), at);
    return matcher;
}

} // namespace

// Random links and texts over a few letters (so every text is a piece of
// many links, or of none by a letter): each text's first link is the one a
// walk of every link finds, and the steps stay within a small multiple of
// what was read.
TEST(FaviconMatcherTest, EachTextGetsTheFirstLinkAWalkOfTheRuleFindsOnRandomInputs)
{
    const struct
    {
        const char *name;
        QString letters;
    } alphabets[] = {
        {"one letter", "a"},
        {"two letters", "ab"},
        {"host characters", "ab.-/:"},
        {"beyond ASCII", QString::fromUtf8("aü.") + QChar(0xffff) + QChar(0)},
        {"surrogate halves", QString(QChar(0xd83d)) + QChar(0xde00) + QChar(0xde01) + "a"},
    };
    QRandomGenerator random(20261218);
    for (const auto &alphabet : alphabets) {
        for (int round = 0; round < 400; ++round) {
            QStringList links;
            const int linkCount = random.bounded(25);
            for (int i = 0; i < linkCount; ++i)
                links.append(matcherWordOver(random, alphabet.letters, random.bounded(24)));
            QSet<QString> seen;
            QStringList texts;
            // A few letters make few distinct texts: the tries are bounded.
            const int textCount = 1 + random.bounded(30);
            for (int tries = 0; texts.size() < textCount && tries < 200; ++tries) {
                QString text;
                // Half of them pieces of a link, held at least there.
                if (!links.isEmpty() && random.bounded(2) == 0) {
                    const QString &link = links.at(random.bounded(int(links.size())));
                    if (link.isEmpty())
                        continue;
                    const int from = random.bounded(int(link.size()));
                    text = link.mid(from, 1 + random.bounded(int(link.size()) - from));
                } else {
                    text = matcherWordOver(random, alphabet.letters, 1 + random.bounded(10));
                }
                if (!seen.contains(text)) {
                    seen.insert(text);
                    texts.append(text);
                }
            }
            if (texts.isEmpty())
                continue;
            const FaviconMatcher matcher = matcherFedAll(texts, links);
            bool allFound = true;
            for (qsizetype text = 0; text < texts.size(); ++text) {
                const qsizetype first = matcherFirstHolding(links, texts.at(text));
                allFound = allFound && first >= 0;
                ASSERT_EQ(matcher.firstLink(text), first) << alphabet.name << " round " << round << " text " << qPrintable(texts.at(text));
            }
            EXPECT_EQ(matcher.allFound(), allFound) << alphabet.name << " round " << round;
            EXPECT_LE(matcher.steps(), 3 * (matcherCharactersOf(links) + matcherCharactersOf(texts))) << alphabet.name << " round " << round;
        }
    }
}

// Hosts and links over two letters, where every text shares its pairs of
// letters with every link: 100,000 texts against 500,000 links take steps
// bounded by a small multiple of their characters (a test of each text
// against the links holding its pairs read the whole list for each miss),
// and the texts checked by a walk of the rule get the same first link.
TEST(FaviconMatcherTest, HostsAndLinksOverTwoLettersCostTheirLengthNotTheirProduct)
{
    constexpr int kLinks = 500000;
    constexpr int kTexts = 100000;
    QRandomGenerator random(91);
    QStringList links;
    links.reserve(kLinks);
    for (int i = 0; i < kLinks; ++i)
        links.append("https://" + matcherWordOver(random, "ab", 8 + random.bounded(16)) + "/" + matcherWordOver(random, "ab", random.bounded(12)));
    QSet<QString> seen;
    QStringList texts;
    while (texts.size() < kTexts) {
        const QString text = matcherWordOver(random, "ab", 4 + random.bounded(24));
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.append(text);
        }
    }
    const qint64 read = matcherCharactersOf(links) + matcherCharactersOf(texts);
    const FaviconMatcher matcher = matcherFedAll(texts, links);
    EXPECT_LE(matcher.steps(), 3 * read) << "steps " << matcher.steps() << " for " << read << " characters";
    qsizetype found = 0;
    for (qsizetype text = 0; text < texts.size(); ++text)
        found += matcher.firstLink(text) >= 0;
    // Short texts are held by some link, long ones mostly by none: both kinds are asked.
    EXPECT_GT(found, kTexts / 20);
    EXPECT_LT(found, kTexts - kTexts / 20);
    for (int sample = 0; sample < 40; ++sample) {
        const qsizetype text = random.bounded(kTexts);
        EXPECT_EQ(matcher.firstLink(text), matcherFirstHolding(links, texts.at(text))) << qPrintable(texts.at(text));
    }
}
