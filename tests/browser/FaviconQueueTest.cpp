#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "browser/BrowserTestSupport.h"
#include "browser/FaviconBatch.h"
#include "browser/FaviconLoader.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

// The queue's bounds for one test, put back as they were after it.
class QueueBoundsForTest
{
public:
    QueueBoundsForTest(qint64 queueBytes, qint64 passBytes) { FaviconBatch::setBounds(queueBytes, passBytes); }
    ~QueueBoundsForTest() { FaviconBatch::setBounds(FaviconBatch::kQueueBytes, FaviconBatch::kPassBytes); }
    QueueBoundsForTest(const QueueBoundsForTest &) = delete;
    QueueBoundsForTest &operator=(const QueueBoundsForTest &) = delete;
};

// The first address holding the text, as a walk of the rule finds it; -1 for none.
qsizetype queueFirstHolding(const QStringList &addresses, const QString &text)
{
    for (qsizetype at = 0; at < addresses.size(); ++at) {
        if (addresses.at(at).contains(text))
            return at;
    }
    return -1;
}

QString queueWordOver(QRandomGenerator &random, const QString &letters, int length)
{
    QString word;
    word.reserve(length);
    for (int i = 0; i < length; ++i)
        word.append(letters.at(random.bounded(int(letters.size()))));
    return word;
}

QByteArray queueIconOf(qint64 id)
{
    return fx::pngBytes() + QByteArray::number(id);
}

// A Chrome icon store of these links, link i with icon 1 + i % icons.
bool queueWriteLinks(const QStringList &addresses, int icons)
{
    QList<fx::IconBlob> blobs;
    for (int id = 1; id <= icons; ++id)
        blobs.append({id, queueIconOf(id)});
    QList<QVariantList> rows;
    for (qsizetype at = 0; at < addresses.size(); ++at)
        rows.append({addresses.at(at), 1 + at % icons});
    return fx::writeChromeFavicons({}, blobs)
        && fx::insertRows(fx::chromeFaviconsPath(), "insert into icon_mapping(page_url, icon_id) values(?, ?)", rows);
}

// The item's icon is the one the rule gives the text among the links.
void expectQueueAnswer(const ScaneOuputObjectPtr &item, const QStringList &addresses, const QString &text, int icons)
{
    const qsizetype first = queueFirstHolding(addresses, text);
    if (first < 0)
        EXPECT_EQ(item->icon(), "language-icon") << qPrintable(text.left(40));
    else
        EXPECT_EQ(TestFiles::read(item->icon()), queueIconOf(1 + first % icons)) << qPrintable(text.left(40));
}

} // namespace

// A History of long addresses without a host (each its own search text)
// beside an icon store with links as long: the texts held by the lookups,
// waiting or in a pass, stay within the queue's bound (the reader waits for
// a pass) instead of holding every text until the scan ends; the visits of
// one such address share one text. The first pass is held until the reader
// has added everything or stalls, so a reader that never waits shows. Every
// visit still gets the icon the rule gives its address.
TEST(FaviconQueueTest, LongAddressesWithoutAHostStayWithinTheQueuesBound)
{
    constexpr int kAddresses = 3000;
    constexpr int kLength = 2000;
    constexpr int kIcons = 8;
    constexpr qint64 kBound = qint64(1) << 20;
    QRandomGenerator random(95081);
    QStringList texts;
    QSet<QString> seen;
    while (texts.size() < kAddresses) {
        const QString text = queueWordOver(random, "abcdefgh", kLength);
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.append(text);
        }
    }
    // Links as long as the addresses, a few holding one of them.
    QStringList addresses;
    for (int i = 0; i < 200; ++i)
        addresses.append(i % 4 == 1 ? "x" + texts.at(i * 7) + "y" : "z" + queueWordOver(random, "abcdefgh", kLength + 50));
    ASSERT_TRUE(queueWriteLinks(addresses, kIcons));
    FaviconLoader &loader = FaviconLoader::loader();
    loader.loadData();
    ASSERT_GT(loader.longestLink(FaviconLoader::Chrome), kLength);

    const struct
    {
        const char *name;
        bool distinct;
        qint64 mostHeld;
    } cases[] = {
        // One block may come on top of the bound: at most 128 K characters and their entries.
        {"distinct addresses", true, kBound + 300 * 1024},
        // 3,000 copies would take 12 MB.
        {"one address again and again", false, 300 * 1024},
    };
    const QueueBoundsForTest bounds(kBound, 4 * kBound);
    for (const auto &test : cases) {
        std::atomic<int> added{0};
        std::atomic<bool> done{false};
        std::atomic<bool> held{false};
        loader.setPassHook([&](qsizetype) {
            if (held.exchange(true))
                return;
            // Until the reader has added everything, or stops for a pass.
            QElapsedTimer total;
            total.start();
            int seenAdded = -1;
            QElapsedTimer still;
            still.start();
            while (!done && total.elapsed() < 20000) {
                if (added != seenAdded) {
                    seenAdded = added;
                    still.restart();
                } else if (still.elapsed() > 300) {
                    break;
                }
                QThread::msleep(5);
            }
        });
        FaviconBatch::resetPeak();
        ScaneOuputObjectList items;
        QStringList asked;
        QThread *reader = QThread::create([&] {
            FaviconBatch batch(FaviconLoader::Chrome);
            for (int i = 0; i < kAddresses; ++i) {
                const QString &text = test.distinct ? texts.at(i) : texts.at(7);
                items.append(ScaneOuputObject::create());
                asked.append(text);
                batch.addAddress(items.last(), text.toUtf8());
                ++added;
            }
        });
        reader->start();
        EXPECT_TRUE(waitFor([reader] { return reader->isFinished(); }, 120000)) << test.name;
        done = true;
        reader->wait();
        delete reader;
        ASSERT_TRUE(waitFor([&items] { return iconsIn(items); }, 120000)) << test.name;
        loader.setPassHook({});
        EXPECT_LE(FaviconBatch::peakHeldBytes(), test.mostHeld) << test.name;
        EXPECT_GT(FaviconBatch::peakHeldBytes(), 0) << test.name;
        EXPECT_EQ(FaviconBatch::heldBytes(), 0) << test.name;
        for (int i = 0; i < kAddresses; i += 7)
            expectQueueAnswer(items.at(i), addresses, asked.at(i), kIcons);
    }
}

// A text longer than every link of its browser is in none of them: it gets
// the stock icon at once, never queued nor looked for in a pass; one as long
// as the longest link still gets that link's icon.
TEST(FaviconQueueTest, ATextLongerThanEveryLinkIsAnsweredAtOnce)
{
    // An address without a host is its own search text.
    const QString longest = "file:///" + QString(100, 'p');
    ASSERT_TRUE(queueWriteLinks({"https://b.example/", longest}, 2));
    FaviconLoader &loader = FaviconLoader::loader();
    loader.loadData();
    const struct
    {
        QString address;
        bool found;
        bool atOnce;
    } cases[] = {
        {longest, true, false},
        {longest + "p", false, true},
        {QString(2000, 'q'), false, true},
        {QString(), false, true},
        {"b.example", true, false},
    };
    for (const auto &test : cases) {
        const qint64 passesBefore = loader.passes();
        auto item = ScaneOuputObject::create();
        bool answeredAtOnce = false;
        {
            FaviconBatch batch(FaviconLoader::Chrome);
            batch.addAddress(item, test.address.toUtf8());
            answeredAtOnce = !item->loading() && !item->icon().isEmpty();
        }
        ASSERT_TRUE(waitFor([&item] { return !item->loading(); }, 60000)) << qPrintable(test.address.left(40));
        EXPECT_EQ(answeredAtOnce, test.atOnce) << qPrintable(test.address.left(40));
        EXPECT_EQ(loader.passes() - passesBefore, test.atOnce ? 0 : 1) << qPrintable(test.address.left(40));
        if (test.found)
            EXPECT_NE(item->icon(), "language-icon") << qPrintable(test.address.left(40));
        else
            EXPECT_EQ(item->icon(), "language-icon") << qPrintable(test.address.left(40));
    }
}

// 24,000 texts of 250 characters (6 M characters) beside 30,000 links as
// long: one pass over the links answers them all, as the texts fit what a
// pass may hold (a pass of at most 4 M characters took two, and a heavy
// history seven), and each text gets the icon the rule gives it.
TEST(FaviconQueueTest, LongTextsTakeOnePassWhenTheyFitItsMemory)
{
    constexpr int kTexts = 24000;
    constexpr int kLinks = 30000;
    constexpr int kLength = 250;
    constexpr int kIcons = 16;
    QRandomGenerator random(95082);
    QStringList texts;
    QSet<QString> seen;
    while (texts.size() < kTexts) {
        const QString text = queueWordOver(random, "abcdefghijklmnopqrstuvwxyz", kLength);
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.append(text);
        }
    }
    QStringList addresses;
    qint64 linkCharacters = 0;
    for (int i = 0; i < kLinks; ++i) {
        // A third of the links hold a text; the rest hold none.
        addresses.append(
            QStringLiteral("https://h%1.example/").arg(i) + (i % 3 == 0 ? texts.at(i / 3) : queueWordOver(random, "0123456789", kLength)));
        linkCharacters += addresses.last().size();
    }
    ASSERT_TRUE(queueWriteLinks(addresses, kIcons));
    FaviconLoader &loader = FaviconLoader::loader();
    loader.loadData();
    ASSERT_GT(linkCharacters, qint64(kTexts) * kLength);
    const qint64 passesBefore = loader.passes();
    ScaneOuputObjectList items;
    {
        FaviconBatch batch(FaviconLoader::Chrome);
        for (const QString &text : std::as_const(texts)) {
            items.append(ScaneOuputObject::create());
            batch.add(items.last(), text);
        }
    }
    ASSERT_TRUE(waitFor([&items] { return iconsIn(items); }, 300000));
    EXPECT_EQ(loader.passes() - passesBefore, 1);
    for (int sample = 0; sample < 60; ++sample) {
        const int at = sample % 2 ? random.bounded(kTexts) : random.bounded(kLinks / 3);
        expectQueueAnswer(items.at(at), addresses, texts.at(at), kIcons);
    }
}
