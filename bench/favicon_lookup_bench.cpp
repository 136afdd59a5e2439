// Times the icon lookup's pass (FaviconMatcher, what FaviconLoader runs for a
// scan's texts) against a plain walk of the rule (each text tests the links
// in order until one holds it) on links and hosts drawn from the two letters
// a and b, where every text shares its characters with every link.
//
//   favicon_lookup_bench [links] [texts] [walked]
//
// 500,000 links and 100,000 texts by default. No single-purpose tool answers
// this lookup, so there is no named peer: the walk is timed on `walked` texts
// (200 by default) and scaled to all of them. Exits 0 when both agree on
// every walked text.

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "browser/FaviconMatcher.h"
#include "support/BenchRandom.h"
#include "support/BenchTimer.h"

namespace {

QString overTwoLetters(BenchRandom &random, qint64 length)
{
    QString word;
    for (qint64 i = 0; i < length; ++i)
        word.append(random.between(0, 1) ? u'a' : u'b');
    return word;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int linkCount = argc > 1 ? std::atoi(argv[1]) : 500000;
    const int textCount = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int walked = std::min(textCount, argc > 3 ? std::atoi(argv[3]) : 200);
    BenchRandom random(91);
    QStringList links;
    qint64 linkCharacters = 0;
    for (int i = 0; i < linkCount; ++i) {
        links.append(QStringLiteral("https://") + overTwoLetters(random, random.between(8, 24)) + QLatin1Char('/')
            + overTwoLetters(random, random.between(0, 12)));
        linkCharacters += links.last().size();
    }
    QSet<QString> seen;
    QStringList texts;
    while (texts.size() < textCount) {
        const QString text = overTwoLetters(random, random.between(6, 26));
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.append(text);
        }
    }

    const BenchTimer passTimer;
    FaviconMatcher matcher(texts);
    for (qsizetype at = 0; at < links.size() && !matcher.allFound(); ++at)
        matcher.feed(links.at(at), at);
    const double passMs = passTimer.ms();

    const BenchTimer walkTimer;
    bool agree = true;
    for (int text = 0; text < walked; ++text) {
        qsizetype first = -1;
        for (qsizetype at = 0; at < links.size() && first < 0; ++at) {
            if (links.at(at).contains(texts.at(text)))
                first = at;
        }
        agree = agree && first == matcher.firstLink(text);
    }
    const double walkMs = walkTimer.ms();
    const double walkAllMs = walkMs * textCount / std::max(1, walked);
    std::printf("%d links (%lld characters), %d texts over two letters\n", linkCount, linkCharacters, textCount);
    std::printf("no named peer: the peer is a plain walk of the rule\n");
    std::printf("one pass over the links: %.0f ms, %lld steps\n", passMs, matcher.steps());
    std::printf("plain walk: %.0f ms for %d texts, %.0f ms for all (scaled)\n", walkMs, walked, walkAllMs);
    std::printf("ratio pass / walk: %.5f\n", passMs / walkAllMs);
    std::printf("answers %s on the %d walked texts\n", agree ? "agree" : "DIFFER", walked);
    return agree ? 0 : 1;
}
