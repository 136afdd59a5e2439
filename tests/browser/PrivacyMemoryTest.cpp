#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "browser/HistoryManager.h"
#include "platform/ReadBudget.h"
#include "platform/SqliteDatabase.h"
#include "support/ChildPeak.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

using Reason = SqliteDatabase::Reason;

constexpr long kPrivacyMemoryGigabyteKilobytes = 1024L * 1024L;
constexpr qint64 kPrivacyMemoryChromeTime = 13300000000000000LL;
constexpr int kManyPages = 1500000;

// A text of 4,000,000 bytes, its row number first so that no two are alike.
QString bigText(const char *fill)
{
    return QStringLiteral("printf('%07d', i) || printf('%.*c', 3999993, '%1')").arg(QLatin1String(fill));
}

// The resident size of this process now, in KB (from /proc/self/status).
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

bool privacyMemoryScanOnWorker(BroswerManager &engine, int timeoutMs)
{
    engine.askScan();
    bool result = false;
    QThread *worker = QThread::create([&] { result = engine.scan(); });
    worker->start();
    if (!waitFor([worker] { return worker->isFinished(); }, timeoutMs))
        return false; // left running: the test fails
    delete worker;
    return result;
}

bool privacyMemoryCleanOnWorker(BroswerManager &engine, int timeoutMs)
{
    bool result = false;
    QThread *worker = QThread::create([&] { result = engine.clean(); });
    worker->start();
    if (!waitFor([worker] { return worker->isFinished(); }, timeoutMs))
        return false;
    delete worker;
    return result;
}

QString privacyMemoryDescribe(const QList<BroswerManager::UnreadableStore> &stores)
{
    QStringList out;
    for (const BroswerManager::UnreadableStore &store : stores)
        out.append(QStringLiteral("%1 %2 %3").arg(store.browser, store.store).arg(int(store.reason)));
    return out.join(QStringLiteral("; "));
}

void expectUnderAGigabyte(const ChildPeak &run)
{
    EXPECT_TRUE(run.ended) << "the child did not end";
    EXPECT_TRUE(run.passed) << qPrintable(run.output);
    if (ChildPeak::peakIsMeaningful()) {
        EXPECT_LT(run.peakKilobytes, kPrivacyMemoryGigabyteKilobytes) << "peak " << run.peakKilobytes / 1024 << " MB";
    }
}

} // namespace

// The budget hands out what fits and takes back what is given back; readers
// on many threads at once never get more than it holds together.
TEST(ReadBudgetTest, TakesOnlyWhatFitsWhatIsLeft)
{
    ReadBudget budget(1000);
    const struct
    {
        qint64 take;
        bool fits;
        qint64 usedAfter;
    } steps[] = {{600, true, 600}, {500, false, 600}, {400, true, 1000}, {1, false, 1000}, {0, true, 1000}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.take);
        EXPECT_EQ(budget.take(step.take), step.fits);
        EXPECT_EQ(budget.used(), step.usedAfter);
    }
    budget.giveBack(600);
    EXPECT_EQ(budget.used(), 400);
    EXPECT_TRUE(budget.take(600));

    ReadBudget shared(100000);
    std::atomic<qint64> taken{0};
    QList<QThread *> threads;
    for (int t = 0; t < 8; ++t) {
        threads.append(QThread::create([&] {
            for (int i = 0; i < 10000; ++i) {
                if (shared.take(7))
                    taken += 7;
            }
        }));
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        thread->wait();
        delete thread;
    }
    EXPECT_EQ(shared.used(), taken.load());
    EXPECT_LE(shared.used(), shared.total());
    EXPECT_GT(shared.used(), shared.total() - 7);
}

// A text is counted as a QString holds it (two bytes a character and its
// header), never less than it holds.
TEST(ReadBudgetTest, ATextCountsAsItIsHeld)
{
    for (const int bytes : {1, 31, 4000000}) {
        SCOPED_TRACE(bytes);
        const QString text = QString::fromUtf8(QByteArray(bytes, 'x'));
        EXPECT_GE(ReadBudget::heldText(bytes), qint64(text.size()) * 2 + qint64(sizeof(QString)));
    }
    EXPECT_EQ(ReadBudget::heldText(0), 0);
}

// A statement whose rows would not fit what is left of the scan's budget ends
// too large and gives back what its rows took; one that fits keeps its share
// until its rows are dropped; a store that could never fit is refused on its
// count alone.
TEST(PrivacyMemoryTest, AStoreBeyondWhatIsLeftIsRefusedAndGivesItsShareBack)
{
    const QString path = TestEnvironment::home() + "/store.sqlite";
    ASSERT_TRUE(fx::execute(path,
        {QStringLiteral("CREATE TABLE t(n INTEGER, s TEXT)"),
            numbers(100) + QStringLiteral("insert into t select i, printf('%.*c', 10000, 'x') from n")}));
    ReadBudget budget(1024 * 1024);
    ASSERT_TRUE(budget.take(200 * 1000));
    SqliteDatabase db(path);
    ASSERT_TRUE(db.open());
    db.setReadBudget(&budget);
    ConsoleCapture console;

    int rows = 0;
    EXPECT_FALSE(db.forEachRow(QStringLiteral("select s from t"), {}, [&rows](const QVariantList &) { return ++rows > 0; }));
    EXPECT_EQ(db.reason(), Reason::TooLarge);
    EXPECT_GT(rows, 10);
    EXPECT_LT(rows, 100);
    EXPECT_EQ(budget.used(), 200 * 1000) << "a refused statement keeps nothing of the budget";
    EXPECT_EQ(console.count("too large to read"), 1);

    EXPECT_TRUE(db.forEachRow(QStringLiteral("select s from t where n <= 10"), {}, [](const QVariantList &) { return true; }));
    EXPECT_GT(budget.used(), 200 * 1000 + 10 * 20000);
    EXPECT_EQ(db.readShare(), budget.used() - 200 * 1000);
    db.giveBackReadShare();
    EXPECT_EQ(budget.used(), 200 * 1000);

    EXPECT_TRUE(db.fitsReadBudget(10, 1000));
    EXPECT_FALSE(db.fitsReadBudget(1000000, 1000));
    EXPECT_EQ(db.reason(), Reason::TooLarge);
    EXPECT_EQ(budget.used(), 200 * 1000);
}

// Chrome pages go all together: each page with what refers to it, a page
// visited again since the scan stays (its visit marked as not removed), and
// two rows alike are both gone with both visits counted.
TEST(PrivacyMemoryTest, ChromePagesGoTogetherAndAPageVisitedAgainStays)
{
    ASSERT_TRUE(fx::writeCurrentChromeHistory(
        {{"https://a.example/", "A", {kPrivacyMemoryChromeTime, kPrivacyMemoryChromeTime + 1}, false, "a search"},
            {"https://b.example/", "B", {kPrivacyMemoryChromeTime + 2}, false, QString()},
            {"https://c.example/", "C", {kPrivacyMemoryChromeTime + 3}, false, QString()}}));
    const QString path = fx::chromeHistoryPath();
    ASSERT_TRUE(fx::execute(path,
        {QStringLiteral("insert into urls(url, title, visit_count, typed_count, last_visit_time, hidden) select url, title, visit_count, "
                        "typed_count, last_visit_time, hidden from urls where url = 'https://b.example/'")}));
    HistoryManager &history = HistoryManager::shareHistory();
    history.clearStop();
    ScaneOuputObjectList days;
    history.getChromeHistory(days);
    ScaneOuputObjectList visits = leaves(days);
    ASSERT_EQ(visits.size(), 4);
    for (const ScaneOuputObjectPtr &visit : visits)
        visit->setIsCheck(true);
    // Visited again after the scan: its last visit moved on.
    ASSERT_TRUE(
        fx::execute(path, {QStringLiteral("update urls set last_visit_time = last_visit_time + 10 where url = 'https://c.example/'")}));

    EXPECT_EQ(history.removeHistory(days), 3);
    visits = leaves(days);
    ASSERT_EQ(visits.size(), 1);
    EXPECT_EQ(visits.first()->path(), "https://c.example/");
    EXPECT_TRUE(visits.first()->canotRemove());
    EXPECT_EQ(countOf(path, "urls"), 1);
    EXPECT_EQ(countOf(path, "visits"), 1);
    EXPECT_EQ(countOf(path, "keyword_search_terms"), 0);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
}

// Five stores of 31 rows of 4,000,000-byte texts (Chrome's History, Cookies
// and Top Sites, Firefox's places and cookies): the privacy scan stays under
// 1 GB (it took 1.4 GB), and every store it did not read is named, too large.
TEST(PrivacyMemoryTest, FiveLargeStoresShareOneBudget)
{
    expectUnderAGigabyte(ChildPeak::run(QStringLiteral("PrivacyMemoryChild.DISABLED_ScanFiveLargeStores"), 240000));
}

// A genuine Chrome History of a million and a half pages, each with a visit,
// in Chrome's schema, addresses and titles of real lengths: listed whole,
// cleaned whole, under 1 GB, and the memory of its items goes back once
// they are gone.
TEST(PrivacyMemoryTest, AMillionAndAHalfPagesAreListedAndCleaned)
{
    expectUnderAGigabyte(ChildPeak::run(QStringLiteral("PrivacyMemoryChild.DISABLED_ListAndCleanAHeavyHistory"), 480000));
}

// A Chrome History of 200,000 distinct addresses without a host, each of
// about 2,000 bytes (each its own icon search text): the privacy scan, icons
// and all, stays under half a gigabyte (its remembered answers took 965 MB).
TEST(PrivacyMemoryTest, HostlessAddressesKeepTheIconLookupWithinItsBound)
{
    const ChildPeak run = ChildPeak::run(QStringLiteral("PrivacyMemoryChild.DISABLED_ScanHostlessAddresses"), 240000);
    expectUnderAGigabyte(run);
    if (ChildPeak::peakIsMeaningful()) {
        EXPECT_LT(run.peakKilobytes, 512L * 1024L) << "peak " << run.peakKilobytes / 1024 << " MB";
    }
}

TEST(PrivacyMemoryChild, DISABLED_ScanHostlessAddresses)
{
    constexpr int kPages = 200000;
    ASSERT_TRUE(fx::writeChromeHistory({{"https://a.example/", "A", kPrivacyMemoryChromeTime, 1}}));
    ASSERT_TRUE(fx::execute(fx::chromeHistoryPath(),
        {numbers(kPages)
            + QStringLiteral("insert into urls(url, title, visit_count, last_visit_time) select 'file:///' || printf('%07d', i) || '/' || "
                             "printf('%.*c', 2030, 'f'), NULL, 1, %1 + i from n")
                  .arg(kPrivacyMemoryChromeTime)}));
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    ASSERT_TRUE(privacyMemoryScanOnWorker(engine, 180000));
    EXPECT_TRUE(engine.unreadableStores().isEmpty()) << qPrintable(privacyMemoryDescribe(engine.unreadableStores()));
    ASSERT_EQ(engine.dataCountWithoutCheck("Chrom History"), kPages + 1);
    // Every icon is looked up before the child ends.
    EXPECT_TRUE(waitFor([&engine] { return iconsIn(engine.moduleData("Chrom History")); }, 180000));
}

TEST(PrivacyMemoryChild, DISABLED_ScanFiveLargeStores)
{
    const QString rows = numbers(31);
    ASSERT_TRUE(fx::writeChromeHistory({{"https://a.example/", "A", kPrivacyMemoryChromeTime, 1}}));
    ASSERT_TRUE(fx::execute(fx::chromeHistoryPath(),
        {rows
            + QStringLiteral("insert into urls(url, title, visit_count, last_visit_time) select %1, %2, 1, %3 + i from n")
                  .arg(bigText("u"), bigText("t"))
                  .arg(kPrivacyMemoryChromeTime)}));
    ASSERT_TRUE(fx::writeChromeCookies({"a.example"}));
    ASSERT_TRUE(fx::execute(fx::chromeCookiesPath(),
        {rows
            + QStringLiteral("insert into cookies(creation_utc, host_key, name, value, path, expires_utc, is_secure, is_httponly, "
                             "last_access_utc) select i, %1, 'c', 'v', '/', 0, 0, 0, 0 from n")
                  .arg(bigText("h"))}));
    ASSERT_TRUE(fx::writeChromeTopSites({{"https://a.example/", "A"}}, false));
    ASSERT_TRUE(fx::execute(fx::chromeTopSitesPath(),
        {rows + QStringLiteral("insert into top_sites(url, url_rank, title) select %1, i, %2 from n").arg(bigText("s"), bigText("r"))}));
    ASSERT_TRUE(fx::writeFirefoxPlaces({{1, "https://f.example/", "F", 1700000000000000LL, {1700000000000000LL}, QVariant()}}));
    const QString places = fx::firefoxProfile() + "/places.sqlite";
    ASSERT_TRUE(fx::execute(places,
        {rows
                + QStringLiteral(
                    "insert into moz_places(id, url, title, last_visit_date) select i + 1, %1, %2, 1700000000000000 + i from n")
                      .arg(bigText("p"), bigText("q")),
            QStringLiteral("insert into moz_historyvisits(place_id, visit_date, visit_type) select id, last_visit_date, 1 from moz_places "
                           "where id > 1")}));
    ASSERT_TRUE(fx::writeFirefoxCookies({"f.example"}));
    ASSERT_TRUE(fx::execute(fx::firefoxProfile() + "/cookies.sqlite",
        {rows
            + QStringLiteral("insert into moz_cookies(baseDomain, name, value, host, path) select %1, 'c', 'v', 'h', '/' from n")
                  .arg(bigText("d"))}));

    ConsoleCapture console;
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    ASSERT_TRUE(privacyMemoryScanOnWorker(engine, 180000));
    const QList<BroswerManager::UnreadableStore> stores = engine.unreadableStores();
    // Cookies and top sites together hold about 1 GB as Qt strings: some are
    // refused. The histories hold none of their texts.
    EXPECT_GE(stores.size(), 1) << qPrintable(privacyMemoryDescribe(stores));
    for (const BroswerManager::UnreadableStore &store : stores)
        EXPECT_EQ(store.reason, Reason::TooLarge) << qPrintable(privacyMemoryDescribe(stores));
    EXPECT_GE(console.count("too large"), stores.size());
    // What was read is whole: a store is listed with every row, or refused.
    const struct
    {
        const char *browser;
        const char *store;
        const char *key;
        int rows;
    } expected[] = {
        {"Chrome", "history", "Chrom History", 32},
        {"Chrome", "cookies", "Chrom Cookie", 32},
        {"Chrome", "top sites", "Chrom Topsite", 32},
        {"Firefox", "history", "Firefox History", 32},
        {"Firefox", "cookies", "Firefox Cookie", 32},
    };
    for (const auto &store : expected) {
        SCOPED_TRACE(store.key);
        const bool refused = std::any_of(stores.cbegin(), stores.cend(), [&store](const BroswerManager::UnreadableStore &unread) {
            return unread.browser == QLatin1String(store.browser) && unread.store == QLatin1String(store.store);
        });
        const int listed = engine.dataCountWithoutCheck(store.key) + engine.dataCountWithoutCheck(QStringLiteral("Malicious ") + store.key);
        EXPECT_EQ(listed, refused ? 0 : store.rows);
    }
}

TEST(PrivacyMemoryChild, DISABLED_ListAndCleanAHeavyHistory)
{
    ASSERT_TRUE(fx::writeHeavyChromeHistory(kManyPages, true));
    const QString path = fx::chromeHistoryPath();
    ASSERT_EQ(countOf(path, "urls"), kManyPages + 1);

    BroswerManager &engine = BroswerManager::shareBroswerManager();
    ASSERT_TRUE(privacyMemoryScanOnWorker(engine, 240000));
    EXPECT_TRUE(engine.unreadableStores().isEmpty()) << qPrintable(privacyMemoryDescribe(engine.unreadableStores()));
    ASSERT_EQ(engine.dataCountWithoutCheck("Chrom History"), kManyPages + 1);
    engine.setCheck("Chrom History", true);
    engine.createCleanData();
    ASSERT_TRUE(privacyMemoryCleanOnWorker(engine, 240000));
    EXPECT_EQ(engine.dataCountWithoutCheck("Chrom History"), 0);
    EXPECT_FALSE(engine.failedGroups().contains("History"));
    EXPECT_EQ(engine.cleanRemovedCount(), kManyPages + 1);
    EXPECT_EQ(countOf(path, "urls"), 0);
    EXPECT_EQ(countOf(path, "visits"), 0);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
    // The items are gone, and their memory with them once the page, having
    // told the end, gives it back.
    ReadBudget::giveMemoryBack();
    if (ChildPeak::peakIsMeaningful()) {
        EXPECT_LT(residentKilobytes(), 400 * 1024);
    }
}
