#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "browser/FaviconLoader.h"
#include "browser/HistoryManager.h"
#include "platform/FileName.h"
#include "platform/SqliteDatabase.h"
#include "support/ChildPeak.h"
#include "support/TestFiles.h"
#include "support/UnprivilegedReads.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

using Reason = SqliteDatabase::Reason;

constexpr qint64 kBoundedStoresFirefoxTime = 1700000000000000LL;
constexpr long kGigabyteKilobytes = 1024L * 1024L;

// Chrome's History whose urls columns are worked out at every read by the
// given expression (generated columns), the rows themselves a few bytes each.
void writeComputedChromeHistory(const QString &expression)
{
    QFile::remove(fx::chromeHistoryPath());
    ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}, {"https://d.com/", "D", 13000000000000001LL, 1}}));
    ASSERT_TRUE(fx::replaceWithComputedColumns(fx::chromeHistoryPath(), "urls", expression));
}

void writeFirefoxHistory()
{
    ASSERT_TRUE(fx::writeFirefoxPlaces({{1, "https://f.com/", "F", kBoundedStoresFirefoxTime, {kBoundedStoresFirefoxTime}, QVariant()}}));
}

QString boundedStoresDescribe(const QList<BroswerManager::UnreadableStore> &stores)
{
    QStringList out;
    for (const BroswerManager::UnreadableStore &store : stores)
        out.append(QStringLiteral("%1 %2 %3").arg(store.browser, store.store).arg(int(store.reason)));
    return out.join(QStringLiteral("; "));
}

} // namespace

// A column the store works out at every read is refused where the browser
// keeps a table: the generated urls columns of a History of a few kilobytes
// (400 million characters, or the hex of 100 MB, per value). Where a reader
// did read one, no value would pass the length any connection holds: it
// comes back cut short, or the statement fails at once, never building
// hundreds of megabytes.
TEST(BoundedStoresTest, AComputedColumnIsRefusedAndAComputedValueStaysShort)
{
    const struct
    {
        QString expression;
        bool fails;
    } cases[] = {
        {QStringLiteral("printf('%.*c', 400000000, 'x')"), false},
        {QStringLiteral("hex(zeroblob(100000000))"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        writeComputedChromeHistory(c.expression);
        EXPECT_LT(QFileInfo(fx::chromeHistoryPath()).size(), 256 * 1024);
        ConsoleCapture console;
        HistoryManager &history = HistoryManager::shareHistory();
        history.clearStop();
        ScaneOuputObjectList days;
        history.getChromeHistory(days);
        EXPECT_TRUE(leaves(days).isEmpty());
        EXPECT_TRUE(history.chromeHistoryDB().readFailed());
        EXPECT_EQ(history.chromeHistoryDB().readFailure(), Reason::NotATable);
        EXPECT_GE(console.count("urls is not a table"), 1);

        SqliteDatabase db(fx::chromeHistoryPath());
        ASSERT_TRUE(db.open());
        qint64 longest = 0;
        const bool read = db.forEachRow(QStringLiteral("select url from urls"), {}, [&longest](const QVariantList &row) {
            longest = std::max<qint64>(longest, row.first().toString().size());
            return true;
        });
        EXPECT_EQ(read, !c.fails);
        EXPECT_EQ(db.reason(), c.fails ? Reason::TooLarge : Reason::None);
        EXPECT_LE(longest, SqliteGuard::kMaxValueBytes);
    }
}

// A statement whose temporary data would grow without end (DISTINCT over
// rows without end, a megabyte each) keeps it in memory, never in a deleted
// file under /var/tmp, and fails at the heap limit; the next statement runs.
TEST(BoundedStoresTest, TemporaryDataStaysInMemoryUnderTheHeapLimit)
{
    const QString path = TestEnvironment::home() + "/store.sqlite";
    ASSERT_TRUE(fx::execute(path, {QStringLiteral("CREATE TABLE t(n INTEGER)"), QStringLiteral("INSERT INTO t VALUES(1)")}));
    SqliteDatabase db(path);
    ASSERT_TRUE(db.open());
    std::atomic<bool> stop{false};
    db.setStop(&stop);
    std::atomic<bool> running{true};
    std::atomic<qint64> largestTemp{0};
    // Watches this process's deleted files while the statement runs; one
    // past 64 MB would fill the disk, so it ends the statement.
    QThread *watcher = QThread::create([&] {
        while (running) {
            largestTemp = std::max(largestTemp.load(), ChildPeak::largestDeletedFile(::getpid()));
            if (largestTemp > 64 * 1024 * 1024)
                stop = true;
            QThread::msleep(10);
        }
    });
    watcher->start();
    ConsoleCapture console;
    const bool ok = db.forEachRow(QStringLiteral("with recursive c(n) as (select 1 union all select n + 1 from c) "
                                                 "select count(distinct randomblob(1048576)) from c"),
        {}, [](const QVariantList &) { return true; });
    running = false;
    watcher->wait();
    delete watcher;
    EXPECT_FALSE(ok);
    EXPECT_FALSE(stop.load()) << "a temporary file grew to " << largestTemp.load() << " bytes";
    EXPECT_LT(largestTemp.load(), 1024 * 1024);
    EXPECT_EQ(db.reason(), Reason::TooLarge);
    const auto after = db.executeQuery(QStringLiteral("select n from t"));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->size(), 1);
}

// A store that cannot be read says why as it is: one the user may not read
// (mode 000) is no damaged store, a folder at its path is no file, and bytes
// that are no store are damaged.
TEST(BoundedStoresTest, AStoreThatCannotBeReadSaysWhy)
{
    const QString places = fx::firefoxProfile() + "/places.sqlite";
    struct Case
    {
        const char *name;
        std::function<void()> make;
        Reason reason;
    };
    const QList<Case> cases = {
        {"mode 000",
            [&] {
                writeFirefoxHistory();
                ASSERT_EQ(::chmod(FileName::encode(places).constData(), 0), 0);
            },
            Reason::Permission},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(places)); }, Reason::NotRegular},
        {"not a store", [&] { TestFiles::write(places, QByteArray(8192, 'x')); }, Reason::Damaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(places);
        QDir(places).removeRecursively();
        QDir().mkpath(fx::firefoxProfile());
        c.make();
        HistoryManager &history = HistoryManager::shareHistory();
        history.clearStop();
        ScaneOuputObjectList days;
        {
            const UnprivilegedReads asTheUser;
            history.getFirfoxHistory(days);
        }
        EXPECT_TRUE(leaves(days).isEmpty());
        EXPECT_TRUE(history.firefoxCookieDB().readFailed());
        EXPECT_EQ(history.firefoxCookieDB().readFailure(), c.reason);
        ::chmod(FileName::encode(places).constData(), 0600);
    }
}

// Chrome's favicon_bitmaps and Firefox's moz_icons as views yielding a
// megabyte without end: the privacy scan refuses them at once (they are no
// tables), ends, and reads the history beside them; no temporary file grows
// and the scan stays under 1 GB. A Stop before the icons are read ends their
// reading at once. Measured in a process of its own.
TEST(BoundedStoresTest, AnEndlessViewAsAFaviconTableIsRefused)
{
    const ChildPeak run = ChildPeak::run(QStringLiteral("BoundedStoresChild.DISABLED_ScanWithEndlessFaviconViews"), 120000);
    EXPECT_TRUE(run.ended) << "the scan did not end, or a temporary file grew past 256 MB: " << run.largestTempBytes;
    EXPECT_TRUE(run.passed) << qPrintable(run.output);
    if (ChildPeak::peakIsMeaningful()) {
        EXPECT_LT(run.peakKilobytes, kGigabyteKilobytes) << "peak " << run.peakKilobytes / 1024 << " MB";
    }
    EXPECT_LT(run.largestTempBytes, 16 * 1024 * 1024);
}

// The privacy scan over Histories whose url is computed (Chrome's, and
// Firefox's places) ends at once with both named, under 1 GB (it took 2 GB
// and held it).
TEST(BoundedStoresTest, ThePrivacyScanOfComputedStoresStaysUnderAGigabyte)
{
    const ChildPeak run = ChildPeak::run(QStringLiteral("BoundedStoresChild.DISABLED_ScanComputedHistories"), 120000);
    EXPECT_TRUE(run.ended) << "the scan did not end";
    EXPECT_TRUE(run.passed) << qPrintable(run.output);
    if (ChildPeak::peakIsMeaningful()) {
        EXPECT_LT(run.peakKilobytes, kGigabyteKilobytes) << "peak " << run.peakKilobytes / 1024 << " MB";
    }
}

namespace {

bool boundedStoresScanEnds(BroswerManager &engine, int timeoutMs = 60000)
{
    engine.askScan();
    QThread *worker = QThread::create([&engine] { engine.scan(); });
    worker->start();
    const bool ended = waitFor([worker] { return worker->isFinished(); }, timeoutMs);
    if (ended)
        delete worker;
    return ended;
}

} // namespace

TEST(BoundedStoresChild, DISABLED_ScanWithEndlessFaviconViews)
{
    ASSERT_TRUE(fx::writeChromeHistory({{"https://a.example/", "A", 13000000000000000LL, 1}}));
    ASSERT_TRUE(fx::writeChromeFavicons({{"https://a.example/", 1}}, {{1, fx::pngBytes()}}));
    ASSERT_TRUE(fx::replaceWithBlobView(fx::chromeFaviconsPath(), "favicon_bitmaps", 1024 * 1024));
    ASSERT_TRUE(fx::writeFirefoxPlaces(
        {{1, "https://f.example/", "F", kBoundedStoresFirefoxTime, {kBoundedStoresFirefoxTime}, qint64(1)}}, false, {{1, fx::pngBytes()}}));
    ASSERT_TRUE(fx::replaceWithBlobView(fx::firefoxProfile() + "/favicons.sqlite", "moz_icons", 1024 * 1024));
    ConsoleCapture console;
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    ASSERT_TRUE(boundedStoresScanEnds(engine));
    EXPECT_EQ(engine.dataCountWithoutCheck("Chrom History"), 1);
    EXPECT_GE(console.count("favicon_bitmaps is not a table"), 1);
    EXPECT_GE(console.count("moz_icons is not a table"), 1);
    EXPECT_TRUE(engine.unreadableStores().isEmpty()) << qPrintable(boundedStoresDescribe(engine.unreadableStores()));

    // A Stop before the icons are read: none is read.
    FaviconLoader &icons = FaviconLoader::loader();
    icons.clearStop();
    icons.stopLoad();
    ConsoleCapture stopped;
    icons.loadData();
    EXPECT_EQ(icons.getFavicon("a.example", FaviconLoader::Chrome), "language-icon");
    EXPECT_EQ(stopped.count("is not a table"), 0);
}

TEST(BoundedStoresChild, DISABLED_ScanComputedHistories)
{
    writeComputedChromeHistory(QStringLiteral("printf('%.*c', 400000000, 'x')"));
    writeFirefoxHistory();
    ASSERT_TRUE(fx::replaceWithComputedColumns(fx::firefoxProfile() + "/places.sqlite", "moz_places", "hex(zeroblob(100000000))"));
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    ASSERT_TRUE(boundedStoresScanEnds(engine));
    const QList<BroswerManager::UnreadableStore> stores = engine.unreadableStores();
    ASSERT_EQ(stores.size(), 2) << qPrintable(boundedStoresDescribe(stores));
    for (const BroswerManager::UnreadableStore &store : stores) {
        EXPECT_EQ(store.store, "history");
        EXPECT_EQ(store.reason, Reason::NotATable);
    }
}
