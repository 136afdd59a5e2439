// The icon lookup queue on long texts: how many passes over the links a
// scan's lookups take, how many bytes the queue held at its most and the
// process's peak, against the figures before the queue was bounded (a pass
// took at most 4 M characters of texts, and every waiting text was held) and
// against a plain walk of the rule (each text tests the links in order until
// one holds it) on a sample of the texts.
//
//   favicon_queue_bench [texts] [links] [addresses]
//
// 1. Passes: 112,000 texts of 250 characters looked up beside 250,000 links
//    of a Chrome icon store (a tenth of them holding a text).
// 2. Peak: a privacy scan of a Chrome History of 300,000 distinct 2,000-byte
//    addresses without a host (each its own search text) beside an icon
//    store with a link longer than them, icons and all (1.39 GB before).
// No single-purpose tool answers this lookup, so there is no named peer.
// Exits 0 when the engine's answers equal the walk's on every sampled text.

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "browser/BroswerManager.h"
#include "browser/FaviconBatch.h"
#include "browser/FaviconLoader.h"
#include "support/BenchHome.h"
#include "support/BenchMemory.h"
#include "support/BenchTimer.h"
#include "support/BrowserFixtures.h"

namespace fx = BrowserFixtures;

namespace {

constexpr qint64 kOldPassCharacters = qint64(4) << 20;
constexpr qint64 kChromeTime = 13300000000000000LL;

QString wordOver(QRandomGenerator &random, const char *letters, int count, int length)
{
    QString word;
    word.reserve(length);
    for (int i = 0; i < length; ++i)
        word.append(QLatin1Char(letters[random.bounded(count)]));
    return word;
}

QByteArray iconOf(qint64 id)
{
    return fx::pngBytes() + QByteArray::number(id);
}

// A Chrome icon store of the links, link i with icon 1 + i % icons.
bool writeLinks(const QStringList &links, int icons)
{
    QList<fx::IconBlob> blobs;
    for (int id = 1; id <= icons; ++id)
        blobs.append({id, iconOf(id)});
    QList<QVariantList> rows;
    rows.reserve(links.size());
    for (qsizetype at = 0; at < links.size(); ++at)
        rows.append({links.at(at), 1 + at % icons});
    return fx::writeChromeFavicons({}, blobs)
        && fx::insertRows(fx::chromeFaviconsPath(), QStringLiteral("insert into icon_mapping(page_url, icon_id) values(?, ?)"), rows);
}

// Whether the icon answered is the one the walk of the rule gives the text.
bool agreesWithWalk(const QString &icon, const QStringList &links, const QString &text, int icons)
{
    for (qsizetype at = 0; at < links.size(); ++at) {
        if (links.at(at).contains(text)) {
            QFile file(icon);
            return file.open(QIODevice::ReadOnly) && file.readAll() == iconOf(1 + at % icons);
        }
    }
    return icon == QStringLiteral("language-icon");
}

bool allAnswered(const ScaneOuputObjectList &items)
{
    for (const ScaneOuputObjectPtr &item : items) {
        if (item->loading())
            return false;
    }
    return true;
}

void waitForIcons(const ScaneOuputObjectList &items)
{
    while (!allAnswered(items)) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

ScaneOuputObjectList leavesOf(const ScaneOuputObjectList &items)
{
    ScaneOuputObjectList out;
    for (const ScaneOuputObjectPtr &item : items) {
        if (item->hasSubObjects())
            out += leavesOf(item->subObjects());
        else
            out.append(item);
    }
    return out;
}

// Part 1: the passes of many long texts.
bool passesOnLongTexts(int textCount, int linkCount)
{
    constexpr int kLength = 250;
    constexpr int kIcons = 16;
    QRandomGenerator random(95083);
    QStringList texts;
    texts.reserve(textCount);
    for (int i = 0; i < textCount; ++i)
        texts.append(QString::number(i) + QLatin1Char('-') + wordOver(random, "abcdefghijklmnopqrstuvwxyz", 26, kLength - 8));
    QStringList links;
    links.reserve(linkCount);
    qint64 linkCharacters = 0;
    for (int i = 0; i < linkCount; ++i) {
        links.append(QStringLiteral("https://h%1.example/").arg(i)
            + (i % 10 == 0 && i / 10 < textCount ? texts.at(i / 10) : wordOver(random, "0123456789", 10, 40)));
        linkCharacters += links.last().size();
    }
    if (!writeLinks(links, kIcons))
        return false;
    FaviconLoader &loader = FaviconLoader::loader();
    loader.loadData();
    qint64 textCharacters = 0;
    for (const QString &text : std::as_const(texts))
        textCharacters += text.size();

    BenchMemory::resetPeak();
    FaviconBatch::resetPeak();
    const qint64 passesBefore = loader.passes();
    ScaneOuputObjectList items;
    items.reserve(textCount);
    const BenchTimer lookups;
    double addedMs = 0;
    QThread *reader = QThread::create([&] {
        FaviconBatch batch(FaviconLoader::Chrome);
        for (const QString &text : std::as_const(texts)) {
            items.append(ScaneOuputObject::create());
            batch.add(items.last(), text);
        }
        batch.flush();
        addedMs = lookups.ms();
    });
    reader->start();
    while (!reader->isFinished()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    delete reader;
    waitForIcons(items);
    const double answeredMs = lookups.ms();
    const qint64 passes = loader.passes() - passesBefore;
    const qint64 oldPasses = (textCharacters + kOldPassCharacters - 1) / kOldPassCharacters;

    const BenchTimer walkTimer;
    constexpr int kWalked = 100;
    int agreed = 0;
    for (int sample = 0; sample < kWalked; ++sample) {
        // Half of them texts some link holds.
        const int at = sample % 2 ? random.bounded(textCount) : random.bounded(std::min(textCount, linkCount / 10));
        agreed += agreesWithWalk(items.at(at)->icon(), links, texts.at(at), kIcons);
    }
    const double walkMs = walkTimer.ms();
    std::printf("1. %d texts of %d characters (%lld characters) beside %d links (%lld characters)\n", textCount, kLength, textCharacters,
        linkCount, linkCharacters);
    std::printf("   passes over the links: %lld (at most 4 M characters a pass: %lld)\n", passes, oldPasses);
    std::printf("   answered %.1f s after the last text was added (%.1f s in all)\n", (answeredMs - addedMs) / 1000, answeredMs / 1000);
    std::printf(
        "   queue peak %lld MB, process peak %lld MB\n", FaviconBatch::peakHeldBytes() >> 20, BenchMemory::statusKb("VmHWM:") / 1024);
    std::printf("   plain walk of the rule: %.0f ms for %d texts, %.0f s for all (scaled); ratio engine / walk %.5f\n", walkMs, kWalked,
        walkMs * textCount / kWalked / 1000, answeredMs / (walkMs * textCount / kWalked));
    std::printf("   answers %s on %d of %d walked texts\n", agreed == kWalked ? "agree" : "DIFFER", agreed, kWalked);
    return agreed == kWalked;
}

// Part 2: the peak of a scan of many long addresses without a host.
bool peakOnHostlessAddresses(int addresses)
{
    constexpr int kIcons = 4;
    // The address of page i, as the History below holds it.
    const auto addressOf
        = [](int i) { return QStringLiteral("file:///%1/").arg(i, 7, 10, QLatin1Char('0')) + QString(2030, QLatin1Char('f')); };
    // A link longer than every address, holding page 7's; the others short.
    QStringList links{QStringLiteral("https://a.example/"), QStringLiteral("x") + addressOf(7) + QStringLiteral("y"),
        QStringLiteral("https://b.example/f")};
    QFile::remove(fx::chromeFaviconsPath());
    if (!writeLinks(links, kIcons))
        return false;
    if (!fx::writeChromeHistory({{QStringLiteral("https://a.example/"), QStringLiteral("A"), kChromeTime, 1}})
        || !fx::execute(fx::chromeHistoryPath(),
            {QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                            "insert into urls(url, title, visit_count, last_visit_time) select 'file:///' || printf('%07d', i) || '/' || "
                            "printf('%.*c', 2030, 'f'), NULL, 1, %2 + i from n")
                    .arg(addresses)
                    .arg(kChromeTime)})) {
        return false;
    }
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    BenchMemory::resetPeak();
    FaviconBatch::resetPeak();
    FaviconLoader &loader = FaviconLoader::loader();
    const qint64 passesBefore = loader.passes();
    engine.askScan();
    const BenchTimer scan;
    bool scanned = false;
    QThread *worker = QThread::create([&] { scanned = engine.scan(); });
    worker->start();
    while (!worker->isFinished()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    delete worker;
    const double scanMs = scan.ms();
    const ScaneOuputObjectList visits = leavesOf(engine.moduleData(QStringLiteral("Chrom History")));
    waitForIcons(visits);
    const double answeredMs = scan.ms();
    const qint64 passes = loader.passes() - passesBefore;
    int agreed = 0;
    int walked = 0;
    for (qsizetype at = 0; at < visits.size(); at += std::max<qsizetype>(1, visits.size() / 200)) {
        ++walked;
        agreed += agreesWithWalk(visits.at(at)->icon(), links, FaviconLoader::searchText(visits.at(at)->path()), kIcons);
    }
    // Page 7 (row 8, after the first page) gets the long link's icon.
    for (const ScaneOuputObjectPtr &visit : visits) {
        if (visit->place_id() == 8 && visit->path() == addressOf(7)) {
            ++walked;
            agreed += agreesWithWalk(visit->icon(), links, visit->path(), kIcons);
        }
    }
    std::printf("2. a privacy scan of a History of %d distinct 2,000-byte addresses without a host\n", addresses);
    std::printf("   listed %lld visits, scan %.1f s, icons in %.1f s after its start, %lld passes\n", qint64(visits.size()), scanMs / 1000,
        answeredMs / 1000, passes);
    std::printf("   queue peak %lld MB (every waiting text held: %lld MB)\n", FaviconBatch::peakHeldBytes() >> 20,
        (qint64(addresses) * 2 * 2045) >> 20);
    std::printf("   process peak %lld MB (1,390 MB before the queue was bounded)\n", BenchMemory::statusKb("VmHWM:") / 1024);
    std::printf("   answers %s on %d of %d walked visits\n", scanned && agreed == walked ? "agree" : "DIFFER", agreed, walked);
    return scanned && agreed == walked && walked > 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int texts = argc > 1 ? std::atoi(argv[1]) : 112000;
    const int links = argc > 2 ? std::atoi(argv[2]) : 250000;
    const int addresses = argc > 3 ? std::atoi(argv[3]) : 300000;
    std::printf("no named peer: the peer is a plain walk of the rule\n");
    // One home for both: the icon loader keeps the store paths of the home it began in.
    const BenchHome home(QStringLiteral("moravel-favicon-queue-bench"));
    if (!home.isValid())
        return 2;
    bool agree = passesOnLongTexts(texts, links);
    agree = peakOnHostlessAddresses(addresses) && agree;
    return agree ? 0 : 1;
}
