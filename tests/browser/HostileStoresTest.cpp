#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "browser/HistoryManager.h"
#include "platform/BrowserProcesses.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/SqliteDatabase.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

using Reason = SqliteDatabase::Reason;

constexpr qint64 kHostileStoresFirefoxTime = 1700000000000000LL;

QString hostileStoresHome(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

// The highest resident memory of the process so far, in kilobytes.
long peakKilobytes()
{
    struct rusage usage
    {
    };
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs a whole scan on a worker; false when it did not end within a minute
// (the worker is then left to the process).
bool scanEnds(BroswerManager &engine)
{
    engine.askScan();
    QThread *worker = QThread::create([&engine] { engine.scan(); });
    worker->start();
    const bool ended = waitFor([worker] { return worker->isFinished(); }, 60000);
    if (ended)
        delete worker;
    return ended;
}

QString describe(const QList<BroswerManager::UnreadableStore> &stores)
{
    QStringList out;
    for (const BroswerManager::UnreadableStore &store : stores)
        out.append(QStringLiteral("%1 %2 %3 %4").arg(store.browser, store.store).arg(int(store.reason)).arg(store.inUse));
    return out.join(QStringLiteral("; "));
}

bool hostileStoresNames(const QList<BroswerManager::UnreadableStore> &stores, const QString &browser, const QString &store, Reason reason)
{
    for (const BroswerManager::UnreadableStore &found : stores) {
        if (found.browser == browser && found.store == store && found.reason == reason && !found.inUse)
            return true;
    }
    return false;
}

void hostileStoresWritePlaces(int places)
{
    QList<fx::Place> rows;
    for (int id = 1; id <= places; ++id)
        rows.append({id, QStringLiteral("https://p%1.example/").arg(id), QStringLiteral("P"), QVariant(), {kHostileStoresFirefoxTime + id},
            QVariant()});
    ASSERT_TRUE(fx::writeFirefoxPlaces(rows));
}

} // namespace

// Chrome's History where the urls table is a view that never ends (a
// recursive count yielding no row, or rows without end): the scan refuses
// the store, ends on its own without taking memory, and names the store
// with why.
TEST(HostileStoresTest, AHistoryWhoseUrlsIsAnEndlessViewIsRefusedAndTheScanEnds)
{
    for (const bool endlessRows : {false, true}) {
        SCOPED_TRACE(endlessRows ? "rows without end" : "no row ever");
        QFile::remove(fx::chromeHistoryPath());
        ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}}));
        ASSERT_TRUE(fx::replaceWithEndlessView(fx::chromeHistoryPath(), "urls", endlessRows));
        ConsoleCapture console;
        BroswerManager &engine = BroswerManager::shareBroswerManager();
        const long before = peakKilobytes();

        ASSERT_TRUE(scanEnds(engine)) << "the scan never ended";

        EXPECT_LT(peakKilobytes() - before, 200 * 1024) << "the scan took hundreds of megabytes";
        EXPECT_EQ(engine.dataCountWithoutCheck("Chrom History"), 0);
        EXPECT_TRUE(hostileStoresNames(engine.unreadableStores(), "Chrome", "history", Reason::NotATable))
            << qPrintable(describe(engine.unreadableStores()));
        EXPECT_EQ(engine.unreadableBrowsers(), QStringList{"Chrome"});
        EXPECT_GE(console.count("urls is not a table"), 1);
    }
}

// A listing that runs past its budget (steps or rows; a small one here, a
// real store stays far below the real one) ends, and the store is named as
// read too long. A listing a Stop ended is nobody's failure.
TEST(HostileStoresTest, AListingOverItsBudgetEndsAndAStoppedOneIsNoFailure)
{
    hostileStoresWritePlaces(300);
    struct Case
    {
        const char *name;
        SqliteGuard::Budget budget;
        bool stopped;
        Reason reason;
        bool failed;
    };
    const QList<Case> cases = {
        {"too many steps", {20000, SqliteGuard::kRowBudget}, false, Reason::OverBudget, true},
        {"too many rows", {SqliteGuard::kStepBudget, 50}, false, Reason::OverBudget, true},
        {"stopped", {}, true, Reason::None, false},
        {"as it comes", {}, false, Reason::None, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HistoryManager &history = HistoryManager::shareHistory();
        history.clearStop();
        if (c.stopped)
            history.stopScan();
        history.firefoxCookieDB().db().setBudget(c.budget);
        ScaneOuputObjectList days;
        history.getFirfoxHistory(days);
        EXPECT_EQ(leaves(days).size(), c.failed || c.stopped ? 0 : 300);
        EXPECT_EQ(history.firefoxCookieDB().readFailed(), c.failed);
        if (c.failed) {
            EXPECT_EQ(history.firefoxCookieDB().readFailure(), c.reason);
        }
    }
}

// A store whose journal (or write-ahead log) is a pipe is never opened; the
// scan names it with that reason, Firefox's history as much as Chrome's.
TEST(HostileStoresTest, AStoreRefusedForItsSideFileIsNamedWithWhy)
{
    struct Case
    {
        const char *name;
        std::function<QString()> store;
        const char *suffix;
        QString browser;
        QString kind;
        Reason reason;
    };
    const QList<Case> cases = {
        {"Chrome history, journal", [] { return fx::chromeHistoryPath(); }, "-journal", "Chrome", "history", Reason::Journal},
        {"Firefox history, journal", [] { return fx::firefoxProfile() + "/places.sqlite"; }, "-journal", "Firefox", "history",
            Reason::Journal},
        {"Firefox cookies, write-ahead log", [] { return fx::firefoxProfile() + "/cookies.sqlite"; }, "-wal", "Firefox", "cookies",
            Reason::WriteAheadLog},
        {"Chrome top sites, shared memory", [] { return fx::chromeTopSitesPath(); }, "-shm", "Chrome", "top sites", Reason::SharedMemory},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &store : {fx::chromeHistoryPath(), fx::firefoxProfile() + "/places.sqlite",
                 fx::firefoxProfile() + "/cookies.sqlite", fx::chromeTopSitesPath()})
            QFile::remove(store);
        ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}}));
        ASSERT_TRUE(
            fx::writeFirefoxPlaces({{1, "https://f.com/", "F", kHostileStoresFirefoxTime, {kHostileStoresFirefoxTime}, QVariant()}}));
        ASSERT_TRUE(fx::writeFirefoxCookies({"f.com"}));
        ASSERT_TRUE(fx::writeChromeTopSites({{"https://ct.com/", "CT"}}));
        const QString pipe = c.store() + c.suffix;
        ASSERT_EQ(::mkfifo(FileName::encode(pipe).constData(), 0600), 0);
        BroswerManager &engine = BroswerManager::shareBroswerManager();

        ASSERT_TRUE(scanEnds(engine));

        const QList<BroswerManager::UnreadableStore> stores = engine.unreadableStores();
        EXPECT_EQ(stores.size(), 1) << qPrintable(describe(stores));
        EXPECT_TRUE(hostileStoresNames(stores, c.browser, c.kind, c.reason)) << qPrintable(describe(stores));
        EXPECT_EQ(engine.unreadableBrowsers(), QStringList{c.browser});
        ::unlink(FileName::encode(pipe).constData());
    }
}

// The privacy caches go only while they are what the scan listed: an entry
// another file took the name of stays, with that file, and is not counted.
TEST(HostileStoresTest, ACacheEntryReplacedSinceTheScanStaysAndIsNotCounted)
{
    const QString folder = hostileStoresHome("Library/Caches/Google/Chrome/Default/Cache");
    TestFiles::write(folder + "/replaced", QByteArray(20, 'x'));
    TestFiles::write(folder + "/plain", QByteArray(30, 'x'));
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    ASSERT_TRUE(scanEnds(engine));
    ASSERT_EQ(engine.dataCountWithoutCheck("Chrom Cache"), 2);

    // Saved anew by the browser, or another file moved there: a new inode.
    ASSERT_TRUE(QFile::remove(folder + "/replaced"));
    TestFiles::write(folder + "/replaced", "not what the user saw");
    engine.createCleanData();
    QThread *worker = QThread::create([&engine] { engine.clean(); });
    worker->start();
    ASSERT_TRUE(waitFor([worker] { return worker->isFinished(); }, 60000));
    delete worker;

    EXPECT_EQ(TestFiles::read(folder + "/replaced"), "not what the user saw");
    EXPECT_FALSE(QFileInfo::exists(folder + "/plain"));
    EXPECT_EQ(engine.cleanRemovedCount(), 1);
    const ScaneOuputObjectList left = engine.moduleData("Chrom Cache");
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.first()->canotRemove());
}

// A store another program holds is "in use" only while its browser runs:
// then closing the browser helps. Otherwise it is named as held.
TEST(HostileStoresTest, AHeldStoreIsInUseOnlyWhileItsBrowserRuns)
{
    ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}}));
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "Chrome runs" : "no browser runs");
        BrowserProcesses::setSource([running] {
            return running ? QList<RunningApplication>{{77, "chromium", "/usr/lib/chromium/chromium", "", ""}}
                           : QList<RunningApplication>();
        });
        BroswerManager &engine = BroswerManager::shareBroswerManager();
        fx::StoreLock lock(fx::chromeHistoryPath());
        ASSERT_TRUE(lock.isLocked());
        ASSERT_TRUE(scanEnds(engine));
        const QList<BroswerManager::UnreadableStore> stores = engine.unreadableStores();
        ASSERT_EQ(stores.size(), 1) << qPrintable(describe(stores));
        EXPECT_EQ(stores.first().store, "history");
        EXPECT_EQ(stores.first().reason, Reason::Busy);
        EXPECT_EQ(stores.first().inUse, running);
    }
    BrowserProcesses::setSource({});
}
