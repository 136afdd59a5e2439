#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "browser/FaviconLoader.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

constexpr qint64 kFaviconLookupLoadChromeTime = 13300000000000000LL;

// The listed visits of the pages, by their row in the store.
QHash<qint64, ScaneOuputObjectPtr> visitsTo(const ScaneOuputObjectList &visits, const QList<qint64> &rows)
{
    QHash<qint64, ScaneOuputObjectPtr> found;
    for (const ScaneOuputObjectPtr &visit : visits) {
        if (rows.contains(visit->place_id()))
            found.insert(visit->place_id(), visit);
    }
    return found;
}

// The first address holding the text, as a plain search finds it; -1 for none.
qsizetype firstHolding(const QStringList &addresses, const QString &text)
{
    if (text.isEmpty())
        return -1;
    for (qsizetype at = 0; at < addresses.size(); ++at) {
        if (addresses.at(at).contains(text))
            return at;
    }
    return -1;
}

} // namespace

// Links that share most of their characters, in lists of every length: each
// text (a host, a whole page, a piece of a path or query, one or two
// characters, a pair repeated, a text no link holds) gets the icon of the
// first link whose address holds it, as a search of every link finds it.
TEST(FaviconLookupLoadTest, EachTextGetsTheFirstLinkHoldingItWhateverTheLinksShare)
{
    QRandomGenerator random(20261217);
    const QStringList hosts{"a.com", "ba.com", "aa.com", "www.a.com", "a.co", "t.co", "microsoft.com", "x.org", "ü.de", "co.uk"};
    QStringList addresses;
    for (int i = 0; i < 300; ++i) {
        const QString host = hosts.at(random.bounded(int(hosts.size())));
        QString address = QStringLiteral("https://%1/%2").arg(host).arg(random.bounded(40));
        if (i % 7 == 3)
            address += QStringLiteral("?go=") + hosts.at(random.bounded(int(hosts.size())));
        if (i % 11 == 5)
            address += QStringLiteral("#aaaa");
        addresses.append(address);
    }
    addresses.append({"about:blank", "file:///home/me/p.html", "https://[::1]:8080/"});
    QList<fx::IconLink> links;
    QList<fx::IconBlob> blobs;
    // Each link its own icon bytes, so the file answered tells which link decided.
    const auto bytesOf = [](qsizetype at) { return fx::pngBytes() + QByteArray::number(at); };
    for (qsizetype at = 0; at < addresses.size(); ++at) {
        links.append({addresses.at(at), int(at + 1)});
        blobs.append({int(at + 1), bytesOf(at)});
    }
    ASSERT_TRUE(fx::writeChromeFavicons(links, blobs));
    FaviconLoader loader;
    loader.loadData();

    QStringList texts{"a.com", "ba.com", "www.a.com", "a.co", "t.co", "o.u", "co.uk", "ü.de", "ü", "x", "/", "a", "aa", "aaaa", "aaaaa",
        "?go=t.co", "#aaaa", "about:blank", "file:///home/me/p.html", "::1", "https://a.com/7", "https://x.org/39", "b.com", "q.org",
        "https://a.com/77", "microsoft.co", "zz", "ftp://a.com/", "", "https://" + QString(400, 'a')};
    for (int i = 0; i < 200; ++i) {
        // Pieces of the addresses, most of them held by some link.
        const QString &address = addresses.at(random.bounded(int(addresses.size())));
        const int from = random.bounded(int(address.size()));
        texts.append(address.mid(from, 1 + random.bounded(12)));
    }
    const QStringList batch = loader.getFavicons(texts, FaviconLoader::Chrome);
    ASSERT_EQ(batch.size(), texts.size());
    for (qsizetype at = 0; at < texts.size(); ++at) {
        const qsizetype first = firstHolding(addresses, texts.at(at));
        if (first < 0)
            EXPECT_EQ(batch.at(at), "language-icon") << qPrintable(texts.at(at));
        else
            EXPECT_EQ(TestFiles::read(batch.at(at)), bytesOf(first)) << qPrintable(texts.at(at));
        EXPECT_EQ(loader.getFavicon(texts.at(at), FaviconLoader::Chrome), batch.at(at)) << qPrintable(texts.at(at));
    }
}

// Once stopped, a text not answered yet gets the stock icon at once, and it
// is not remembered: the next scan, asked for afresh, finds the icon again.
TEST(FaviconLookupLoadTest, AStoppedLookupGivesTheStockIconAndRemembersNothing)
{
    ASSERT_TRUE(fx::writeChromeFavicons({{"https://a.com/", 1}, {"https://b.com/", 1}}, {{1, fx::pngBytes()}}));
    FaviconLoader loader;
    loader.loadData();
    ASSERT_NE(loader.getFavicon("a.com", FaviconLoader::Chrome), "language-icon");
    loader.stopLoad();
    // A text answered before keeps its answer; one not answered yet gets the stock icon.
    const QStringList stopped = loader.getFavicons({"a.com", "b.com"}, FaviconLoader::Chrome);
    EXPECT_EQ(stopped, QStringList({loader.getFavicons({"a.com"}, FaviconLoader::Chrome).first(), "language-icon"}));
    EXPECT_NE(stopped.first(), "language-icon");
    EXPECT_EQ(loader.getFavicon("b.com", FaviconLoader::Chrome), "language-icon");
    loader.clearStop();
    EXPECT_NE(loader.getFavicon("b.com", FaviconLoader::Chrome), "language-icon");
    EXPECT_EQ(loader.getFavicons({"b.com", "c.com"}, FaviconLoader::Chrome).first(), loader.getFavicon("b.com", FaviconLoader::Chrome));
}

// A Chrome History of 100,000 hosts beside a Favicons store of 500,000 icon
// links: the icon lookups of the scan, still running, keep neither the
// clean's own work nor its Stop waiting (it answered 8 to 23 s after the
// Stop), and every visit still gets the icon of the first link holding its host.
TEST(FaviconLookupLoadTest, AStopIntoTheCleanAnswersWithinASecondBesideHalfAMillionIconLinks)
{
    constexpr int kHosts = 100000;
    constexpr int kLinks = 500000;
    // A host's own page, a page of a subdomain, a query naming another host;
    // then links no visited host is in.
    ASSERT_TRUE(fx::writeChromeFavicons(
        {{"https://host7.example/", 1}, {"https://www.host8.example/start", 1}, {"https://cdn.test/?from=host9.example", 1}},
        {{1, fx::pngBytes()}}));
    ASSERT_TRUE(fx::execute(fx::chromeFaviconsPath(),
        {numbers(kLinks)
            + QStringLiteral(
                "insert into icon_mapping(page_url, icon_id) select 'https://cdn' || i || '.icons.test/page/' || i, 2 from n")}));
    ASSERT_TRUE(fx::writeChromeHistory({{"https://host1.example/", "H", kFaviconLookupLoadChromeTime, 1}}));
    ASSERT_TRUE(fx::execute(fx::chromeHistoryPath(),
        {numbers(kHosts)
            + QStringLiteral("insert into urls(url, title, visit_count, last_visit_time) select 'https://host' || i || '.example/', 'H', "
                             "1, %1 + i from n where i > 1")
                  .arg(kFaviconLookupLoadChromeTime)}));

    BroswerManager &engine = BroswerManager::shareBroswerManager();
    engine.askScan();
    EXPECT_TRUE(onWorker([&engine] { return engine.scan(); }));
    ASSERT_EQ(engine.dataCountWithoutCheck("Chrom History"), kHosts);
    // Held here, so their icons can be read whether the clean removed them or not.
    const ScaneOuputObjectList visits = leaves(engine.moduleData("Chrom History"));
    // Page i is host i's.
    const struct
    {
        qint64 row;
        bool found;
    } cases[] = {{7, true}, {8, true}, {9, true}, {10, false}, {99999, false}};
    QList<qint64> rows;
    for (const auto &test : cases)
        rows.append(test.row);
    const QHash<qint64, ScaneOuputObjectPtr> sample = visitsTo(visits, rows);
    ASSERT_EQ(sample.size(), rows.size());
    for (const auto &test : cases)
        ASSERT_EQ(QUrl(sample.value(test.row)->path()).host(), QStringLiteral("host%1.example").arg(test.row));
    engine.setCheck("Chrom History", true);
    engine.createCleanData();

    bool cleaned = false;
    QThread *worker = QThread::create([&] { cleaned = engine.clean(); });
    worker->start();
    QThread::msleep(1000);
    engine.stopClean();
    QElapsedTimer sinceStop;
    sinceStop.start();
    const bool ended = waitFor([worker] { return worker->isFinished(); }, 120000);
    const qint64 answered = sinceStop.elapsed();
    ASSERT_TRUE(ended);
    delete worker;
    EXPECT_TRUE(cleaned);
    EXPECT_LT(answered, 1000) << "the clean ended " << answered << " ms after the Stop";
    EXPECT_FALSE(engine.isCleaning());
    // What stays listed is what stays in the store.
    EXPECT_EQ(engine.dataCountWithoutCheck("Chrom History"), countOf(fx::chromeHistoryPath(), "urls"));

    ASSERT_TRUE(waitFor([&visits] { return iconsIn(visits); }, 120000));
    for (const auto &test : cases) {
        const QString icon = sample.value(test.row)->icon();
        if (test.found)
            EXPECT_EQ(TestFiles::read(icon), fx::pngBytes()) << test.row;
        else
            EXPECT_EQ(icon, "language-icon") << test.row;
    }
}
