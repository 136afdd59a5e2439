/*
 * Drives the privacy engine through scans and cleans of stores written into a test home, and
 * checks its module lists, counts, clean rows and notifications. Most tests follow one path: write
 * the stores, scan on a worker, wait for the icons, check items, call createCleanData, then clean
 * on a worker and compare what is left. The engine, the settings, the installed remover and the
 * source of running programs are shared by the whole process, so a replacement made by a test has
 * to be taken out again. Results reach the test thread after the worker's call, which is why they
 * are waited for and not read at once.
 */
#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "browser/CookieManager.h"
#include "browser/HistoryManager.h"
#include "platform/BrowserProcesses.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "public/SettingModel.h"
#include "support/TestFiles.h"
#include "support/VanishingRemover.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

constexpr qint64 kFirefoxTime = 1700000000000000LL;

// The slash is added here, so the relative path comes without a leading one.
QString home(const QString &relative)
{
    return TestEnvironment::home() + "/" + relative;
}

// A home with something in every module but the malicious Safari and Firefox cookies.
void writeEveryStore()
{
    // None of the cookies written below belongs to kept.org, so the keep list takes nothing away
    // from the counts the tests expect.
    SettingModel::shareSettingModel().loadKeepCookie();
    SettingModel::shareSettingModel().setKeepCookies({"kept.org"});
    ASSERT_TRUE(fx::writeSafariCookies({{"s.com", "a"}, {".s2.com", "b"}}));
    // Four stored cookies give three listed items: x.com and .x.com are merged into one, y.x.com
    // stays on its own, and click-harvest.example goes to the malicious module. That makes 2 in
    // "Chrom Cookie" and 1 in "Malicious Chrom Cookie".
    ASSERT_TRUE(fx::writeChromeCookies({"x.com", ".x.com", "y.x.com", "click-harvest.example"}));
    ASSERT_TRUE(fx::writeFirefoxCookies({"f.com"}));
    ASSERT_TRUE(fx::writeSafariHistory({fx::safariEntry("https://a.com/", "A", "700000000")}));
    // The three visits share one time and so fall under one day row. The scan posts size 1 for the
    // module, while the counts of single items give 3.
    ASSERT_TRUE(fx::writeChromeHistory({{"https://c.com/", "C", 13000000000000000LL, 1}, {"https://c2.com/", "C2", 13000000000000000LL, 1},
        {"https://c3.com/", "C3", 13000000000000000LL, 1}}));
    ASSERT_TRUE(fx::writeFirefoxPlaces({{1, "https://f.com/", "F", kFirefoxTime, {kFirefoxTime}, QVariant()}}));
    ASSERT_TRUE(fx::writeSafariTopSites({fx::safariTopSite("https://t.com/", "T")}));
    ASSERT_TRUE(fx::writeChromeTopSites({{"https://ct.com/", "CT"}}));
    // The six cache and session files have six different lengths, which the byte totals build on:
    // a clean of the three caches and the Chrome session reports 10 + 20 + 30 + 5 = 65.
    TestFiles::write(home("Library/Caches/Metadata/Safari/folder/a"), QByteArray(10, 'x'));
    TestFiles::write(home("Library/Caches/Google/Chrome/Default/Cache/b"), QByteArray(20, 'x'));
    TestFiles::write(home("Library/Caches/Firefox/Profiles/p.default/cache2/c"), QByteArray(30, 'x'));
    TestFiles::write(home("Library/Safari/LastSession.plist"), QByteArray(4, 'x'));
    TestFiles::write(home("Library/Application Support/Google/Chrome/Default/Current Session"), QByteArray(5, 'x'));
    TestFiles::write(home("Library/Caches/Firefox/Profiles/p.default/sessionstore.js"), QByteArray(6, 'x'));
}

// Notifications of one name, in the order they arrived.
class Recorder : public QObject
{
public:
    // Only what is posted after construction is kept, so a Recorder has to exist before the scan
    // or clean it watches begins.
    explicit Recorder(const QString &name)
    {
        NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification &n) { objects.append(n.object); });
    }
    // Just the payloads: a map with "module" and "size" for a scan, the module key as a string for
    // a finished clean.
    QVariantList objects;
};

// Asked for on this thread, as the screen does, then run on a worker.
bool scanOnWorker(BroswerManager &engine)
{
    // A stop made after this call ends the scan even if scan() has not begun yet, so the request
    // has to be made before the worker starts.
    engine.askScan();
    return onWorker([&engine] { return engine.scan(); });
}

// A clean has no asking step. The result is what clean() returned: false means it was refused
// because a scan or another clean was running.
bool cleanOnWorker(BroswerManager &engine)
{
    return onWorker([&engine] { return engine.clean(); });
}

// Keys in the order of the module numbers, 0 to kModuleCount - 1. A clean finishes modules in
// another order, so a comparison with its notifications sorts both sides first.
QStringList allKeys()
{
    QStringList keys;
    for (int module = 0; module < BroswerManager::kModuleCount; ++module)
        keys.append(BroswerManager::switchModule(module));
    return keys;
}

// Icons may still be missing when scan() has returned, so tests wait on this before they touch the
// items. An empty module has to count as ready: modules 14 and 16 stay empty after
// writeEveryStore, and the wait would otherwise run out.
bool iconsInEverywhere(const BroswerManager &engine)
{
    for (const QString &key : allKeys()) {
        if (!iconsIn(engine.moduleData(key)))
            return false;
    }
    return true;
}

// Deletes nothing and gives no reason, so the clean row falls back to its general text, "it could
// not be removed".
class RefusingRemover : public FileRemover
{
public:
    bool removeItem(const QString &) override { return false; }
};

} // namespace

// The lookups fail softly. A module number outside 0 to 16 gives an empty key and an empty image,
// and an unknown group gives an empty list of modules.
TEST(BroswerManagerTest, ModulesGroupsAndImages)
{
    EXPECT_EQ(BroswerManager::switchModule(0), "Safari Cookie");
    // This key is spelled Chrom, while the rows from createData are named Chrome and Firfox. The
    // spellings are part of the lookups and have to match as they stand.
    EXPECT_EQ(BroswerManager::switchModule(7), "Chrom Topsite");
    EXPECT_EQ(BroswerManager::switchModule(16), "Malicious Firefox Cookie");
    EXPECT_EQ(BroswerManager::switchModule(17), "");
    EXPECT_EQ(BroswerManager::switchModule(-1), "");
    EXPECT_EQ(BroswerManager::switchModuleImage(14), "Risky-icon");
    EXPECT_EQ(BroswerManager::switchModuleImage(12), "session-icon");
    EXPECT_EQ(BroswerManager::switchModuleImage(17), "");
    EXPECT_EQ(BroswerManager::switchModule140Image("Cache"), "cache-icon");
    EXPECT_EQ(BroswerManager::switchModule140Image("Malicious Cookie"), "Risky-icon");
    // An unknown group still gets an image, that of the top sites, unlike an unknown module
    // number, which gets none.
    EXPECT_EQ(BroswerManager::switchModule140Image("Other"), "topsite-icon");
    // Top sites have two modules where the other groups have three, as Firefox has none. That is
    // how the total comes to 17 and not 18.
    EXPECT_EQ(BroswerManager::groupModules("Topsite"), (QList<int>{6, 7}));
    EXPECT_EQ(BroswerManager::groupModules("Malicious Cookie"), (QList<int>{14, 15, 16}));
    EXPECT_TRUE(BroswerManager::groupModules("Other").isEmpty());
}

TEST(BroswerManagerTest, AScanWithNoDataStoresSeventeenEmptyModules)
{
    Recorder scanned("browser_scan_size_not");
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    EXPECT_TRUE(scanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return scanned.objects.size() == 17; }));
    // Seventeen notifications with seventeen different numbers mean that each module was posted
    // exactly once; the count alone would let a repeated module hide a missing one.
    QSet<int> modules;
    for (const QVariant &object : scanned.objects) {
        modules.insert(object.toMap().value("module").toInt());
        EXPECT_EQ(object.toMap().value("size").toInt(), 0);
    }
    EXPECT_EQ(modules.size(), 17);
    // A module with nothing in it is still stored, so "scanned and empty" can be told from "not
    // scanned".
    for (const QString &key : allKeys())
        EXPECT_TRUE(engine.hasModule(key)) << qPrintable(key);
    EXPECT_EQ(engine.allDataCountWithNOCheck(), 0);
    EXPECT_FALSE(engine.isScanning());
    // Looking for stores in an empty home must not create the browsers' folders.
    EXPECT_FALSE(QFileInfo::exists(fx::chromeDefault()));
    EXPECT_FALSE(QFileInfo::exists(fx::safariFolder()));
}

TEST(BroswerManagerTest, AFullScanFillsEveryModuleAndChecksOnlyCaches)
{
    // History is grouped into days, and a fixed time zone keeps a visit on the same day on any
    // machine.
    useUtc();
    writeEveryStore();
    Recorder scanned("browser_scan_size_not");
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    EXPECT_TRUE(scanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return scanned.objects.size() == 17; }));
    QMap<int, int> sizes;
    for (const QVariant &object : scanned.objects)
        sizes.insert(object.toMap().value("module").toInt(), object.toMap().value("size").toInt());
    // The sizes count top rows, not single items: module 4 holds three visits but posts 1 for
    // their common day. Modules 14 and 16 are 0 because no malicious Safari or Firefox cookie was
    // written.
    const QMap<int, int> expected{{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1},
        {13, 1}, {14, 0}, {15, 1}, {16, 0}};
    EXPECT_EQ(sizes, expected);
    EXPECT_EQ(names(engine.moduleData("Chrom Cookie")), (QStringList{"x.com", "y.x.com"}));
    EXPECT_EQ(names(engine.moduleData("Malicious Chrom Cookie")), QStringList{"click-harvest.example"});
    // After a scan only the caches are checked, so the count of checked items equals the cache
    // count, 3.
    EXPECT_EQ(engine.allDataCount(), engine.cacheCount());
    EXPECT_EQ(engine.cacheCount(), 3);
    // In order: cookies 2, 2 and 1, history 1, 3 and 1, top sites 1 and 1, three caches, three
    // sessions and one malicious cookie, 19 in all. Visits count singly here, not by day.
    EXPECT_EQ(engine.allDataCountWithNOCheck(), 2 + 2 + 1 + 1 + 3 + 1 + 1 + 1 + 3 + 3 + 1);
    EXPECT_EQ(engine.dataCountWithoutCheck2("History"), 5);
    // Browser 0 stands for all browsers together, which is also why setBrowserCheck(0, false)
    // further down clears everything.
    EXPECT_EQ(engine.getBrowserType(0), engine.allDataCountWithNOCheck());
    EXPECT_EQ(engine.getBrowserCheck(2), 3);
    EXPECT_EQ(engine.needCleanModule(), (QStringList{"Safari Cache", "Chrom Cache", "Firefox Cache"}));
    EXPECT_TRUE(engine.hasCheck("Chrom Cache"));
    EXPECT_FALSE(engine.hasCheck("Chrom Cookie"));
    // An unknown key or group counts as 0 and is no error.
    EXPECT_EQ(engine.dataCount("Unknown"), 0);
    EXPECT_EQ(engine.dataCount2("Unknown"), 0);
    ASSERT_TRUE(waitFor([&] { return iconsInEverywhere(engine); }));

    // Per-browser rows hold the modules' own items.
    const ScaneOuputObjectList rows = engine.createData("History");
    EXPECT_EQ(names(rows), (QStringList{"Safari", "Chrome", "Firfox"}));
    EXPECT_EQ(rows.at(1)->icon(), "chrome-listicon-click");
    EXPECT_TRUE(engine.createData("Other").isEmpty());
    // The status is 0 for nothing checked, 1 for a part and 2 for all. An empty list is 0, not
    // "all".
    EXPECT_EQ(BroswerManager::checkStatus({}), 0);
    const ScaneOuputObjectList chromeRow{rows.at(1)};
    EXPECT_EQ(BroswerManager::checkStatus(chromeRow), 0);
    const ScaneOuputObjectPtr day = rows.at(1)->subObjects().first();
    // The parents are passed from the outermost inwards, the browser's row and then the day,
    // followed by the visit itself. One of three visits checked gives the row status 1.
    engine.setItemCheck({rows.at(1).get(), day.get()}, day->subObjects().first(), true);
    EXPECT_EQ(BroswerManager::checkStatus(chromeRow), 1);
    EXPECT_EQ(engine.dataCount("Chrom History"), 1);
    // The check is set through the module and read through the row. It shows there because both
    // hold the same items, not copies.
    engine.setCheck("Chrom History", true);
    EXPECT_EQ(BroswerManager::checkStatus(chromeRow), 2);
    engine.setBrowserCheck(0, false);
    EXPECT_EQ(engine.allDataCount(), 0);
}

// Rows are made per group, not per module: the three checked cache modules give a single "Cache"
// row.
TEST(BroswerManagerTest, CleaningRowsFollowTheCheckedGroups)
{
    writeEveryStore();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    EXPECT_TRUE(scanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return iconsInEverywhere(engine); }));
    engine.createCleanData();
    ASSERT_EQ(engine.cleanData().size(), 1);
    const CleanDataPtr cache = engine.cleanData().first();
    EXPECT_EQ(cache->path(), "Cache");
    EXPECT_EQ(cache->icon(), "cache-icon");
    EXPECT_EQ(cache->moduleName(), "Privacy");
    EXPECT_EQ(cache->moduleIcon(), "leftbutton-broswer-normal");
    EXPECT_TRUE(cache->noShowPath());
    engine.setBrowserCheck(0, false);
    // The rows are a picture of the checks at the time of the call. After a change of checks they
    // have to be built again, or the clean would show the old groups.
    engine.createCleanData();
    EXPECT_TRUE(engine.cleanData().isEmpty());
    engine.setCheck("Chrom Topsite", true);
    EXPECT_EQ(engine.dataCount2("Topsite"), 1);
    engine.setCheck("Malicious Chrom Cookie", true);
    engine.createCleanData();
    ASSERT_EQ(engine.cleanData().size(), 2);
    EXPECT_EQ(engine.cleanData().at(0)->path(), "Topsite");
    EXPECT_EQ(engine.cleanData().at(0)->moduleName(), "Privacy");
    EXPECT_EQ(engine.cleanData().at(1)->path(), "Malicious Cookie");
    // The malicious cookies' row carries no module name, unlike the rows of the ordinary groups,
    // which say "Privacy".
    EXPECT_EQ(engine.cleanData().at(1)->moduleName(), "");
}

TEST(BroswerManagerTest, ACleanRemovesWhatIsCheckedAndFinishesEachRowWithItsOwnTask)
{
    useUtc();
    writeEveryStore();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    qint64 added = 0;
    engine.setAddCleanTotle([&added](qint64 bytes) { added += bytes; });
    EXPECT_TRUE(scanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return iconsInEverywhere(engine); }));
    engine.setCheck("Chrom Cookie", true);
    engine.setCheck("Firefox History", true);
    engine.setCheck("Safari Topsite", true);
    engine.setCheck("Chrom Session", true);
    engine.createCleanData();
    const CleanDataList rows = engine.cleanData();
    // Four groups checked here, Cookie, History, Topsite and Session, and the caches checked by
    // the scan make five rows.
    ASSERT_EQ(rows.size(), 5);
    // A Chrome history visit checked in a store that refuses every delete.
    engine.moduleData("Chrom History").first()->subObjects().first()->setIsCheck(true);
    // Locked only now, as the scan had to read the store first. Firefox's history can still be
    // deleted, but both browsers share the "History" row, so one module that fails is enough to
    // fail it.
    fx::StoreLock lock(fx::chromeHistoryPath());
    ASSERT_TRUE(lock.isLocked());
    ConsoleCapture console;
    Recorder finished("broswerCleanModuleFinish");
    EXPECT_TRUE(cleanOnWorker(engine));
    // All 17 modules report, including those with nothing checked, so a listener can count to 17
    // to know the clean is over.
    ASSERT_TRUE(waitFor([&] { return finished.objects.size() == 17; }));
    ASSERT_TRUE(waitFor([&] {
        for (const CleanDataPtr &row : rows)
            if (!row->finish())
                return false;
        return true;
    }));
    QStringList order;
    for (const QVariant &object : finished.objects)
        order.append(object.toString());
    // The first 11 notifications, those of the cookies, history, top sites and malicious cookies,
    // have no order to rely on. The last six, the caches and sessions, come in this fixed order.
    EXPECT_EQ(
        order.mid(11), (QStringList{"Safari Cache", "Firefox Cache", "Safari Session", "Chrom Session", "Firefox Session", "Chrom Cache"}));
    QStringList all = order;
    all.sort();
    QStringList keys = allKeys();
    keys.sort();
    // Equal sorted lists show that no module was reported twice and none was left out.
    EXPECT_EQ(all, keys);
    // The Chrome history store was locked: its visit stays, checked, and its row failed.
    for (const CleanDataPtr &row : rows)
        EXPECT_EQ(row->failed(), row->path() == "History") << qPrintable(row->path());
    EXPECT_EQ(engine.failedGroups(), QSet<QString>{"History"});
    EXPECT_EQ(engine.dataCount("Chrom History"), 1);
    // The Firefox visit left the list although its group's row failed: items go by their own
    // module's result, not by the row's.
    EXPECT_EQ(engine.moduleData("Firefox History").size(), 0);
    EXPECT_EQ(engine.moduleData("Chrom Cookie").size(), 0);
    EXPECT_EQ(engine.moduleData("Safari Topsite").size(), 0);
    // Only checked items count here. The Safari and Firefox sessions were not checked and are
    // still listed.
    EXPECT_EQ(engine.cacheCount() + engine.sessionCount(), 0);
    // Two Chrome cookies, one Firefox place, one Safari site, three caches, one session.
    EXPECT_EQ(engine.cleanRemovedCount(), 8);
    ASSERT_TRUE(waitFor([&] { return added == 10 + 20 + 30 + 5; }));
    EXPECT_FALSE(QFileInfo::exists(home("Library/Application Support/Google/Chrome/Default/Current Session")));
    EXPECT_TRUE(QFileInfo::exists(home("Library/Safari/LastSession.plist")));
    // Top sites are taken out by rewriting the file, so it remains even when its last site is
    // gone.
    EXPECT_TRUE(QFileInfo::exists(fx::safariTopSitesPath()));
    // No visit title or address reached the log.
    for (const QString text : {"https://c.com/", "https://f.com/", "\"C\"", " F "})
        EXPECT_EQ(console.count(text), 0) << qPrintable(text);
}

namespace {
// Scans every store and cleans what is checked by default (the caches) with
// `remover` in place; *added sums the bytes the engine reports.
void cleanCachesWith(BroswerManager &engine, FileRemover &remover, qint64 *added)
{
    writeEveryStore();
    engine.setAddCleanTotle([added](qint64 bytes) { *added += bytes; });
    EXPECT_TRUE(scanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return iconsInEverywhere(engine); }));
    ASSERT_EQ(engine.cacheCount(), 3);
    engine.createCleanData();
    // In place for the clean alone and taken out right after it. The remover is a local object of
    // the calling test, and the pointer must not outlive it.
    FileRemover::setInstance(&remover);
    Recorder finished("broswerCleanModuleFinish");
    // A failed EXPECT goes on to the reset below; an ASSERT here would return with the caller's
    // remover still installed.
    EXPECT_TRUE(cleanOnWorker(engine));
    FileRemover::setInstance(nullptr);
    ASSERT_TRUE(waitFor([&] { return finished.objects.size() == 17; }));
}
} // namespace

TEST(BroswerManagerTest, AFailingRemoverKeepsCacheItemsListedCheckedAndUncounted)
{
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    qint64 added = 0;
    RefusingRemover remover;
    cleanCachesWith(engine, remover, &added);
    EXPECT_EQ(engine.cacheCount(), 3);
    EXPECT_EQ(engine.cleanRemovedCount(), 0);
    ASSERT_TRUE(waitFor([&] { return engine.cleanData().first()->finish(); }));
    EXPECT_TRUE(engine.cleanData().first()->failed());
    // The line names what the remover said.
    EXPECT_EQ(engine.cleanData().first()->obj().toString(), "Cache");
    EXPECT_EQ(engine.cleanData().first()->failedWhy(), "it could not be removed");
    // Byte reports still waiting in the event queue are delivered here. Without this, 0 could
    // merely mean that they had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(added, 0);
}

// Caches the browser cleared itself between the scan and the clean leave the
// list, but the clean took nothing away: nothing counts.
TEST(BroswerManagerTest, CachesGoneBeforeTheCleanLeaveTheListUncounted)
{
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    qint64 added = 0;
    VanishingRemover remover;
    cleanCachesWith(engine, remover, &added);
    // Three calls show that each cache was tried, so the zero count below does not come from a
    // clean that skipped them.
    EXPECT_EQ(remover.calls, 3);
    EXPECT_EQ(engine.cacheCount(), 0);
    EXPECT_EQ(engine.cleanRemovedCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(added, 0);
}

TEST(BroswerManagerTest, AStoppedCleanLeavesUnreachedItemsCheckedAndStillPostsEveryModule)
{
    writeEveryStore();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    EXPECT_TRUE(scanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return iconsInEverywhere(engine); }));
    // A remover that asks for the stop while it removes the first item.
    class StoppingRemover : public FileRemover
    {
    public:
        explicit StoppingRemover(BroswerManager &engine)
            : m_engine(engine)
        { }
        bool removeItem(const QString &path) override
        {
            // The stop comes before the real removal, which still goes through: an item already
            // begun is completed, and the stop takes hold at the next one. Of three caches one is
            // removed and two stay checked.
            m_engine.stopClean();
            return FileRemover::removeItem(path);
        }
        BroswerManager &m_engine;
    } remover(engine);
    engine.createCleanData();
    FileRemover::setInstance(&remover);
    Recorder finished("broswerCleanModuleFinish");
    EXPECT_TRUE(cleanOnWorker(engine));
    FileRemover::setInstance(nullptr);
    // A stopped clean still reports all 17 modules, so whoever waits for them does not hang.
    ASSERT_TRUE(waitFor([&] { return finished.objects.size() == 17; }));
    EXPECT_EQ(engine.cacheCount(), 2);
    EXPECT_EQ(engine.cleanRemovedCount(), 1);
    // What the Stop left is named as such.
    const CleanDataPtr cache = engine.cleanData().first();
    EXPECT_EQ(cache->obj().toString(), "Cache");
    ASSERT_TRUE(waitFor([&] { return cache->finish(); }));
    EXPECT_TRUE(cache->failed());
    EXPECT_EQ(cache->failedWhy(), "the clean was stopped");
}

TEST(BroswerManagerTest, AScanDuringACleanAndACleanDuringAScanAreRefused)
{
    writeEveryStore();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    EXPECT_TRUE(scanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return iconsInEverywhere(engine); }));
    // The remover holds the clean open while the scan is tried.
    class GateRemover : public FileRemover
    {
    public:
        // Both flags are atomic because the clean's worker and the test thread use them at the
        // same time. `entered` tells that the clean is inside a removal, `released` lets it go on.
        std::atomic<bool> entered{false};
        std::atomic<bool> released{false};
        bool removeItem(const QString &path) override
        {
            entered = true;
            while (!released)
                QThread::msleep(2);
            return FileRemover::removeItem(path);
        }
    } gate;
    FileRemover::setInstance(&gate);
    bool cleaned = false;
    // A thread of its own rather than cleanOnWorker, since the test has to go on while the clean
    // is held open.
    QThread *worker = QThread::create([&] { cleaned = engine.clean(); });
    worker->start();
    ASSERT_TRUE(waitFor([&] { return gate.entered.load(); }));
    EXPECT_TRUE(engine.isCleaning());
    // A refused call has to return at once. If it waited for the running clean, the test would
    // hang, as the gate is opened only further down.
    EXPECT_FALSE(engine.scan());
    EXPECT_FALSE(engine.clean());
    gate.released = true;
    ASSERT_TRUE(waitFor([&] { return worker->isFinished(); }));
    delete worker;
    FileRemover::setInstance(nullptr);
    EXPECT_TRUE(cleaned);

    // A clean while a scan is held open (it waits for the settings lock).
    SettingModel::shareSettingModel().lock().lock();
    bool scanned = false;
    QThread *scanner = QThread::create([&] { scanned = engine.scan(); });
    scanner->start();
    // isScanning() is true before the scan gets the settings lock, so the refusals below are
    // tested while no store has been read. They too must return without waiting for that lock,
    // which this thread holds.
    ASSERT_TRUE(waitFor([&] { return engine.isScanning(); }));
    EXPECT_FALSE(engine.clean());
    EXPECT_FALSE(engine.scan());
    SettingModel::shareSettingModel().lock().unlock();
    ASSERT_TRUE(waitFor([&] { return scanner->isFinished(); }, 30000));
    delete scanner;
    EXPECT_TRUE(scanned);
    ASSERT_TRUE(waitFor([&] { return iconsInEverywhere(engine); }));
}

TEST(BroswerManagerTest, AStopMadeBeforeAStoreBeganStillStopsIt)
{
    writeEveryStore();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    Recorder scanned("browser_scan_size_not");
    // The scan loads the keep list under the settings lock before it starts
    // any store: holding the lock keeps every store from beginning.
    SettingModel::shareSettingModel().lock().lock();
    bool result = false;
    engine.askScan();
    QThread *worker = QThread::create([&] { result = engine.scan(); });
    worker->start();
    ASSERT_TRUE(waitFor([&] { return engine.isScanning(); }));
    // Gives the worker time to get from setting its scanning state to waiting at the lock.
    QThread::msleep(50);
    engine.stopScan();
    SettingModel::shareSettingModel().lock().unlock();
    ASSERT_TRUE(waitFor([&] { return worker->isFinished(); }, 30000));
    delete worker;
    // A stopped scan still returns true; false is kept for a scan that was refused.
    EXPECT_TRUE(result);
    ASSERT_TRUE(waitFor([&] { return scanned.objects.size() == 17; }));
    EXPECT_FALSE(engine.isScanning());
    for (const QString &key : allKeys()) {
        // The stop leaves the modules stored but empty, so reading them afterwards works as after
        // a scan that found nothing.
        EXPECT_TRUE(engine.hasModule(key));
        EXPECT_EQ(engine.dataCountWithoutCheck(key), 0) << qPrintable(key);
    }
    // A scan after a stopped one lists in full again.
    EXPECT_TRUE(scanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return iconsInEverywhere(engine); }));
    EXPECT_EQ(engine.cacheCount(), 3);
    EXPECT_EQ(engine.dataCountWithoutCheck("Chrom History"), 3);
}

TEST(BroswerManagerTest, AStopRightAfterTheScanWasAskedForEndsIt)
{
    writeEveryStore();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    Recorder scanned("browser_scan_size_not");
    // The screen asks on its thread; STOP comes before the worker begins.
    engine.askScan();
    // The order matters: the stop belongs to the request made just before it, and scan() must not
    // forget it when it begins.
    engine.stopScan();
    // scan() is called directly because scanOnWorker would ask again, after the stop.
    EXPECT_TRUE(onWorker([&engine] { return engine.scan(); }));
    ASSERT_TRUE(waitFor([&] { return scanned.objects.size() == 17; }));
    EXPECT_FALSE(engine.isScanning());
    for (const QString &key : allKeys())
        EXPECT_EQ(engine.dataCountWithoutCheck(key), 0) << qPrintable(key);
    // The next scan asked for lists in full.
    EXPECT_TRUE(scanOnWorker(engine));
    EXPECT_EQ(engine.dataCountWithoutCheck("Chrom History"), 3);
}

// Either the bundle identifier or the program's path is enough. Names must fit as a whole:
// firefoxpwa only begins like a browser, and chrome_crashpad_handler only lies in Chromium's
// folder, so neither counts.
TEST(BroswerManagerTest, RunningBrowsersAreFoundByBundleOrProgramPathAsLinuxInstallsThem)
{
    const struct
    {
        const char *path;
        const char *identifier;
        // Empty for a program that is no browser.
        const char *browser;
    } cases[] = {
        {"/Applications/Safari.app/Contents/MacOS/Safari", "com.apple.Safari", "Safari"},
        {"/Applications/Google Chrome.app/Contents/MacOS/Google Chrome", "com.google.Chrome", "Chrome"},
        {"/usr/lib/chromium/chromium", "", "Chrome"},
        {"/usr/bin/chromium", "", "Chrome"},
        {"/usr/lib/chromium-browser/chromium-browser", "", "Chrome"},
        {"/opt/google/chrome/chrome", "", "Chrome"},
        {"/usr/bin/google-chrome", "", "Chrome"},
        {"/usr/bin/google-chrome-stable", "", "Chrome"},
        {"/usr/lib/firefox-esr/firefox-esr", "", "Firefox"},
        {"/usr/lib/firefox/firefox", "", "Firefox"},
        {"/opt/firefox/firefox-bin", "", "Firefox"},
        {"/usr/bin/bash", "", ""},
        {"/usr/lib/chromium/chrome_crashpad_handler", "", ""},
        {"/usr/bin/firefoxpwa", "", ""},
        {"/Applications/Other.app/Contents/MacOS/Other", "com.example.other", ""},
    };
    QList<RunningApplication> running;
    QList<qint64> browsers;
    // The pid is the row's index in the table, so the pids found can be compared directly with the
    // rows that name a browser.
    for (qint64 pid = 0; pid < qint64(std::size(cases)); ++pid) {
        RunningApplication application;
        application.pid = pid;
        application.executablePath = QString::fromLatin1(cases[pid].path);
        application.bundleIdentifier = QString::fromLatin1(cases[pid].identifier);
        EXPECT_EQ(BrowserProcesses::browserOf(application), QString::fromLatin1(cases[pid].browser)) << cases[pid].path;
        running.append(application);
        if (*cases[pid].browser)
            browsers.append(pid);
    }
    BrowserProcesses::setSource([running] { return running; });
    QList<qint64> pids;
    for (const RunningApplication &application : BrowserProcesses::hasBrowserRun())
        pids.append(application.pid);
    EXPECT_EQ(pids, browsers);
    // Several programs of one browser merge into one name: the Chrome and Chromium rows all give
    // "Chrome".
    EXPECT_EQ(BrowserProcesses::runningBrowsers(), (QSet<QString>{"Safari", "Chrome", "Firefox"}));
    // Takes the made-up list out again, as it would otherwise stay in force for later tests in the
    // same process.
    BrowserProcesses::setSource({});
}

// Safari's cookie, history and top-site files rewritten through a link would
// change the link's target, wherever it lies: each is read but never
// rewritten, its items stay listed and checked, and its group's row fails.
TEST(BroswerManagerTest, SafariFilesThatAreLinksAreReadButNeverRewritten)
{
    writeEveryStore();
    const QStringList paths{fx::safariCookiesPath(), fx::safariHistoryPath(), fx::safariTopSitesPath()};
    QList<QByteArray> targets;
    for (const QString &path : paths) {
        const QString target = home("elsewhere/") + QFileInfo(path).fileName();
        QDir().mkpath(home("elsewhere"));
        // The real file moves away and a link takes its place, so the scan meets the link at the
        // usual path.
        ASSERT_TRUE(QFile::rename(path, target));
        ASSERT_TRUE(QFile::link(target, path));
        // Kept to compare with the target after the clean, byte for byte.
        targets.append(TestFiles::read(target));
    }
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    EXPECT_TRUE(scanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return iconsInEverywhere(engine); }));
    // The full counts show that a link is followed for reading; only the rewrite is refused.
    ASSERT_EQ(engine.dataCountWithoutCheck("Safari Cookie"), 2);
    ASSERT_EQ(engine.dataCountWithoutCheck("Safari History"), 1);
    ASSERT_EQ(engine.dataCountWithoutCheck("Safari Topsite"), 1);
    for (const QString key : {"Safari Cookie", "Safari History", "Safari Topsite"})
        engine.setCheck(key, true);
    engine.createCleanData();
    ConsoleCapture console;
    Recorder finished("broswerCleanModuleFinish");
    EXPECT_TRUE(cleanOnWorker(engine));
    ASSERT_TRUE(waitFor([&] { return finished.objects.size() == 17; }));
    EXPECT_EQ(engine.dataCount("Safari Cookie"), 2);
    EXPECT_EQ(engine.dataCount("Safari History"), 1);
    EXPECT_EQ(engine.dataCount("Safari Topsite"), 1);
    EXPECT_EQ(engine.failedGroups(), (QSet<QString>{"Cookie", "History", "Topsite"}));
    // Each line names why: the file was not read for a rewrite.
    for (const CleanDataPtr &line : engine.cleanData()) {
        // The "Cache" row is passed over, since its files are no links and its clean succeeds.
        if (!engine.failedGroups().contains(line->obj().toString()))
            continue;
        ASSERT_TRUE(waitFor([&] { return line->finish(); }));
        EXPECT_EQ(line->failedWhy(), "it could not be read: a link") << qPrintable(line->obj().toString());
    }
    for (int i = 0; i < paths.size(); ++i) {
        // Two ways to go wrong are told apart: replacing the file would turn the link into a plain
        // file, and writing through it would change the target's bytes, compared next.
        EXPECT_TRUE(QFileInfo(paths[i]).isSymLink()) << qPrintable(paths[i]);
        EXPECT_EQ(TestFiles::read(home("elsewhere/") + QFileInfo(paths[i]).fileName()), targets[i]) << qPrintable(paths[i]);
        EXPECT_GE(console.count(paths[i]), 1) << qPrintable(paths[i]);
    }
    // Only the caches (checked from the scan) left.
    EXPECT_EQ(engine.cleanRemovedCount(), 3);
}

TEST(BroswerManagerTest, AModuleTakesANewOrderOnlyOfItsOwnItems)
{
    writeEveryStore();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    EXPECT_TRUE(scanOnWorker(engine));
    ScaneOuputObjectList history = engine.moduleData("Chrom History");
    ASSERT_GE(history.size(), 1);
    ScaneOuputObjectList cookies = engine.moduleData("Firefox Cookie");
    ScaneOuputObjectList reversed = engine.moduleData("Chrom Cookie");
    // Only the test's own list is turned round. The engine keeps its order until setModuleOrder
    // accepts the new one.
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_TRUE(engine.setModuleOrder("Chrom Cookie", reversed));
    EXPECT_EQ(names(engine.moduleData("Chrom Cookie")), (QStringList{"y.x.com", "x.com"}));
    // Another module's items, one item short, or an unknown key change nothing.
    EXPECT_FALSE(engine.setModuleOrder("Chrom Cookie", cookies + cookies));
    EXPECT_FALSE(engine.setModuleOrder("Chrom Cookie", reversed.mid(1)));
    EXPECT_FALSE(engine.setModuleOrder("Unknown", reversed));
    // Right length and the module's own items, but one twice: accepting it would drop the other
    // from the list.
    EXPECT_FALSE(engine.setModuleOrder("Chrom Cookie", {reversed.first(), reversed.first()}));
    // The refused calls left the last accepted order as it was.
    EXPECT_EQ(names(engine.moduleData("Chrom Cookie")), (QStringList{"y.x.com", "x.com"}));
}
