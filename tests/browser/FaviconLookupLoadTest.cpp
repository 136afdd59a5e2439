#include <QElapsedTimer>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>

#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "browser/FaviconBatch.h"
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

namespace {

QString overTwoLetters(QRandomGenerator &random, int length)
{
    QString word;
    for (int i = 0; i < length; ++i)
        word.append(random.bounded(2) ? u'a' : u'b');
    return word;
}

// The number in two letters, so that links drawn from them stay distinct.
QString numberInTwoLetters(int number)
{
    return QString::number(number, 2).replace('0', 'a').replace('1', 'b');
}

ScaneOuputObjectList lookUp(int browser, const QStringList &texts)
{
    ScaneOuputObjectList items;
    FaviconBatch batch(browser);
    for (const QString &text : texts) {
        items.append(ScaneOuputObject::create());
        batch.add(items.last(), text);
    }
    return items;
}

// The icons of many pages, one each, so that the file answered tells which link decided.
QByteArray iconBytesOf(qint64 id)
{
    return fx::pngBytes() + QByteArray::number(id);
}

} // namespace

// A Chrome store of 500,000 links and 100,000 asked hosts, all over the two
// letters a and b (every text shares its pairs of letters with every link):
// the scan's lookups take steps bounded by a small multiple of the links'
// and texts' characters (a search by pairs read the whole list for each
// miss, 17 texts a second), and each host gets the icon of the first link
// holding it, as a walk of the rule finds it.
TEST(FaviconLookupLoadTest, HostsAndLinksOverTwoLettersTakeAPassOverTheLinksNotOneEach)
{
    constexpr int kLinks = 500000;
    constexpr int kTexts = 100000;
    constexpr int kIcons = 16;
    QRandomGenerator random(9106);
    QStringList addresses;
    QList<QVariantList> rows;
    addresses.reserve(kLinks);
    rows.reserve(kLinks);
    qint64 linkCharacters = 0;
    for (int i = 0; i < kLinks; ++i) {
        addresses.append("https://" + overTwoLetters(random, 4 + random.bounded(12)) + "." + numberInTwoLetters(i) + "/"
            + overTwoLetters(random, random.bounded(10)));
        linkCharacters += addresses.last().size();
        rows.append({addresses.last(), 1 + i % kIcons});
    }
    QList<fx::IconBlob> icons;
    for (int id = 1; id <= kIcons; ++id)
        icons.append({id, iconBytesOf(id)});
    ASSERT_TRUE(fx::writeChromeFavicons({}, icons));
    ASSERT_TRUE(fx::insertRows(fx::chromeFaviconsPath(), "insert into icon_mapping(page_url, icon_id) values(?, ?)", rows));
    rows.clear();
    QSet<QString> seen;
    QStringList texts;
    qint64 textCharacters = 0;
    while (texts.size() < kTexts) {
        const QString text = overTwoLetters(random, 6 + random.bounded(20)) + (random.bounded(4) ? "" : ".");
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.append(text);
            textCharacters += text.size();
        }
    }

    FaviconLoader &loader = FaviconLoader::loader();
    loader.loadData();
    ASSERT_EQ(loader.linkCharacters(FaviconLoader::Chrome), linkCharacters);
    const ScaneOuputObjectList items = lookUp(FaviconLoader::Chrome, texts);
    ASSERT_TRUE(waitFor([&items] { return iconsIn(items); }, 600000));
    EXPECT_LE(loader.matcherSteps(), 3 * (linkCharacters + textCharacters))
        << "steps " << loader.matcherSteps() << " for " << linkCharacters << " + " << textCharacters << " characters";
    qsizetype found = 0;
    for (const ScaneOuputObjectPtr &item : items)
        found += item->icon() != "language-icon";
    EXPECT_GT(found, kTexts / 20);
    EXPECT_LT(found, kTexts - kTexts / 20);
    for (int sample = 0; sample < 40; ++sample) {
        const qsizetype at = random.bounded(kTexts);
        const qsizetype first = firstHolding(addresses, texts.at(at));
        if (first < 0)
            EXPECT_EQ(items.at(at)->icon(), "language-icon") << qPrintable(texts.at(at));
        else
            EXPECT_EQ(TestFiles::read(items.at(at)->icon()), iconBytesOf(1 + first % kIcons)) << qPrintable(texts.at(at));
    }
}

// A second scan's tables are read only once the first scan's are let go,
// whether nothing uses them or a lookup is halfway through its pass over
// the links (that lookup ends with the stock icon): the second scan holds
// one set of tables, as the first did, not two (214 MB became 411 MB).
TEST(FaviconLookupLoadTest, ASecondScanReadsItsTablesOnlyOnceTheFirstScansAreLetGo)
{
    constexpr int kLinks = 20000;
    QList<QVariantList> rows;
    for (int i = 0; i < kLinks; ++i)
        rows.append({QStringLiteral("https://p%1.example/").arg(i), 1});
    ASSERT_TRUE(fx::writeChromeFavicons({}, {{1, fx::pngBytes()}}));
    ASSERT_TRUE(fx::insertRows(fx::chromeFaviconsPath(), "insert into icon_mapping(page_url, icon_id) values(?, ?)", rows));
    FaviconLoader loader;
    QMutex lock;
    QList<qint64> heldAtRead;
    loader.setReadHook([&] {
        QMutexLocker locker(&lock);
        heldAtRead.append(loader.linksHeld());
    });
    loader.loadData();
    EXPECT_EQ(loader.linksHeld(), kLinks);
    for (const bool lookupRunning : {false, true}) {
        {
            QMutexLocker locker(&lock);
            heldAtRead.clear();
        }
        QStringList answers;
        if (!lookupRunning) {
            loader.loadData();
        } else {
            // Texts no link holds, so the pass reads every link unless it is ended.
            QStringList texts;
            for (int i = 0; i < 50; ++i)
                texts.append(QStringLiteral("absent%1.example").arg(i));
            QThread *reload = nullptr;
            loader.setPassHook([&](qsizetype link) {
                if (link != 0 || reload)
                    return;
                const quint64 generation = loader.generation();
                reload = QThread::create([&loader] { loader.loadData(); });
                reload->start();
                // The reload has begun: the next look at the generation ends this pass.
                while (loader.generation() == generation)
                    QThread::usleep(100);
            });
            answers = loader.getFavicons(texts, FaviconLoader::Chrome);
            ASSERT_NE(reload, nullptr);
            reload->wait();
            delete reload;
            loader.setPassHook({});
            EXPECT_EQ(answers, QStringList(texts.size(), "language-icon"));
        }
        QMutexLocker locker(&lock);
        EXPECT_EQ(heldAtRead, QList<qint64>({0, 0, 0})) << lookupRunning;
        EXPECT_EQ(loader.linksHeld(), kLinks) << lookupRunning;
        locker.unlock();
        EXPECT_EQ(TestFiles::read(loader.getFavicon("p19999.example", FaviconLoader::Chrome)), fx::pngBytes()) << lookupRunning;
    }
}

// The next scan, asked while the last scan's lookups still run, ends them:
// its own lookups are answered at once, not after the last scan's pass over
// every link, and the last scan's items get the stock icon. A page that goes
// ends its scan's lookups the same way, before any pass.
TEST(FaviconLookupLoadTest, TheNextScansLookupsDoNotWaitBehindTheLastScans)
{
    constexpr int kLinks = 50000;
    QList<QVariantList> rows;
    for (int i = 0; i < kLinks; ++i)
        rows.append({QStringLiteral("https://p%1.example/").arg(i), 1 + i % 2});
    ASSERT_TRUE(fx::writeChromeFavicons({}, {{1, iconBytesOf(1)}, {2, iconBytesOf(2)}}));
    ASSERT_TRUE(fx::insertRows(fx::chromeFaviconsPath(), "insert into icon_mapping(page_url, icon_id) values(?, ?)", rows));
    FaviconLoader &loader = FaviconLoader::loader();
    loader.loadData();
    QStringList absent;
    for (int i = 0; i < 500; ++i)
        absent.append(QStringLiteral("absent%1.example").arg(i));

    // The page goes before its reader hands the lookups over.
    ScaneOuputObjectList ofGonePage;
    {
        FaviconBatch batch(FaviconLoader::Chrome);
        for (const char *text : {"p0.example", "p1.example"}) {
            ofGonePage.append(ScaneOuputObject::create());
            batch.add(ofGonePage.last(), text);
        }
        loader.endLookups();
    }
    ASSERT_TRUE(waitFor([&] { return iconsIn(ofGonePage); }, 60000));
    for (const ScaneOuputObjectPtr &item : ofGonePage)
        EXPECT_EQ(item->icon(), "language-icon");
    EXPECT_EQ(loader.matcherSteps(), 0);

    // The next scan is asked as the last one's pass begins.
    std::atomic<bool> asked{false};
    loader.setPassHook([&](qsizetype) {
        if (!asked) {
            loader.clearStop();
            asked = true;
        }
    });
    const ScaneOuputObjectList ofLastScan = lookUp(FaviconLoader::Chrome, absent);
    ASSERT_TRUE(waitFor([&] { return asked.load(); }, 60000));
    const ScaneOuputObjectList ofNextScan = lookUp(FaviconLoader::Chrome, {"p0.example", "p1.example", "p2.example"});
    ASSERT_TRUE(waitFor([&] { return iconsIn(ofLastScan) && iconsIn(ofNextScan); }, 60000));
    for (const ScaneOuputObjectPtr &item : ofLastScan)
        EXPECT_EQ(item->icon(), "language-icon");
    for (int at = 0; at < 3; ++at)
        EXPECT_EQ(TestFiles::read(ofNextScan.at(at)->icon()), iconBytesOf(1 + at % 2)) << at;
    // Neither pass read the links through: the last scan's ended at its first
    // look, the next scan's at its texts' first links.
    EXPECT_LT(loader.matcherSteps(), loader.linkCharacters(FaviconLoader::Chrome) / 10);
}
