#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "browser/HistoryManager.h"
#include "browser/KypCookieDBManager.h"
#include "browser/KypHistoryDBManager.h"
#include "browser/KypTopsitDBManager.h"
#include "photos/KypPhotoSqlite.h"
#include "support/ScopedMount.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

// A clean writes only what it deletes: a store whose tables carry a trigger
// that grows the file on every delete keeps its size, a store the clean
// cannot change (a full disk, a Stop) is left whole with no journal beside
// it, and its line says why.
namespace {

constexpr qint64 kChromeTime = 13000000000000000LL;

qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

qint64 pageSize(const QString &path)
{
    SqliteDatabase db(path);
    const auto rows = db.open() ? db.executeQuery(QStringLiteral("PRAGMA page_size")) : std::nullopt;
    return rows && !rows->isEmpty() ? rows->first().first().toLongLong() : 0;
}

qint64 count(const QString &path, const QString &sql)
{
    SqliteDatabase db(path);
    const auto rows = db.open() ? db.executeQuery(sql) : std::nullopt;
    return rows && !rows->isEmpty() ? rows->first().first().toLongLong() : -1;
}

bool journalLeft(const QString &path)
{
    return QFileInfo::exists(path + QStringLiteral("-journal"));
}

// Three Chrome pages of two visits each, in Chrome's current schema, with a
// trigger on visits that adds 4 MB on every visit deleted.
void writeTriggerHistory()
{
    ASSERT_TRUE(fx::writeCurrentChromeHistory({{"https://a.com/", "A", {kChromeTime, kChromeTime + 1}, false, {}},
        {"https://b.com/", "B", {kChromeTime, kChromeTime + 2}, false, {}},
        {"https://c.com/", "C", {kChromeTime, kChromeTime + 3}, false, {}}}));
    ASSERT_TRUE(fx::addFillingTrigger(fx::chromeHistoryPath(), "visits"));
}

// Scans, checks Chrome's history and nothing else, and makes the cleaning lines.
void scanAndCheckChromeHistory(BroswerManager &engine)
{
    engine.askScan();
    ASSERT_TRUE(onWorker([&engine] { return engine.scan(); }));
    ASSERT_TRUE(waitFor([&] { return iconsIn(engine.moduleData("Chrom History")); }));
    for (int module = 0; module < BroswerManager::kModuleCount; ++module)
        engine.setCheck(BroswerManager::switchModule(module), false);
    engine.setCheck("Chrom History", true);
    ASSERT_EQ(engine.dataCount("Chrom History"), 3);
    engine.createCleanData();
}

CleanDataPtr historyLine(const BroswerManager &engine)
{
    for (const CleanDataPtr &line : engine.cleanData()) {
        if (line->obj().toString() == "History")
            return line;
    }
    return nullptr;
}

} // namespace

TEST(StoreCleanWritesTest, ATriggerOnChromeVisitsNeverFiresAndTheStoreKeepsItsSize)
{
    useUtc();
    writeTriggerHistory();
    const QString path = fx::chromeHistoryPath();
    HistoryManager history;
    ScaneOuputObjectList days;
    history.getChromeHistory(days);
    ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
    ASSERT_EQ(leaves(days).size(), 3);
    for (const ScaneOuputObjectPtr &visit : leaves(days))
        visit->setIsCheck(visit->path() != "https://c.com/");
    const qint64 before = sizeOf(path);
    EXPECT_EQ(history.removeHistory(days), 2);
    EXPECT_LE(sizeOf(path), before + pageSize(path));
    EXPECT_FALSE(journalLeft(path));
    EXPECT_EQ(fx::fillerRows(path), 0);
    // The delete itself ran whole: only c's page and visits stay.
    EXPECT_EQ(count(path, "select count(*) from urls"), 1);
    EXPECT_EQ(count(path, "select count(*) from visits"), 2);
    EXPECT_FALSE(history.chromeHistoryDB().writeFailed());
}

namespace {

// After a clean that could not change Chrome's history: the History line
// failed with `why`, the store is named with `reason`, its visits stay
// listed, and the file is byte for byte as it was, with no journal beside it.
void expectLeftWhole(const BroswerManager &engine, const QByteArray &before, const QString &why, SqliteDatabase::Reason reason)
{
    const CleanDataPtr line = historyLine(engine);
    ASSERT_TRUE(line);
    ASSERT_TRUE(waitFor([&] { return line->finish(); }));
    EXPECT_TRUE(line->failed());
    EXPECT_EQ(line->failedWhy(), why);
    const QList<BroswerManager::UnreadableStore> stores = engine.uncleanedStores();
    ASSERT_EQ(stores.size(), 1);
    EXPECT_EQ(stores.first().browser, "Chrome");
    EXPECT_EQ(stores.first().store, "history");
    EXPECT_EQ(stores.first().reason, reason);
    EXPECT_EQ(engine.cleanRemovedCount(), 0);
    EXPECT_EQ(engine.dataCount("Chrom History"), 3);
    EXPECT_EQ(TestFiles::read(fx::chromeHistoryPath()), before);
    EXPECT_FALSE(journalLeft(fx::chromeHistoryPath()));
}

// Whether another connection holds the store for writing (its transaction began).
bool heldForWriting(const QString &path)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return rc == SQLITE_BUSY;
}

} // namespace

// The trigger store on a disk with no byte left: the delete cannot write its
// journal, so nothing changes, nothing is left beside the store, and the
// History line fails with why.
TEST(StoreCleanWritesTest, AStoreOnAFullDiskIsLeftWholeAndItsLineSaysWhy)
{
    useUtc();
    ScopedMount disk(ScopedMount::Kind::Tmpfs, fx::chromeDefault());
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    writeTriggerHistory();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    scanAndCheckChromeHistory(engine);
    ASSERT_TRUE(fx::fillDisk(fx::chromeDefault()));
    const QByteArray before = TestFiles::read(fx::chromeHistoryPath());
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(onWorker([&engine] { return engine.clean(); }));
    expectLeftWhole(engine, before, "it would have grown, or its disk is full", SqliteDatabase::Reason::Full);
}

// A Stop pressed while a clean's statement runs (one that would run on for a
// long time: the visits its delete looks up are an endless view) ends that
// statement, keeps nothing of the store and fails the line as stopped.
TEST(StoreCleanWritesTest, AStopDuringACleanStatementEndsItAndTheLineFailsAsStopped)
{
    useUtc();
    writeTriggerHistory();
    const QString path = fx::chromeHistoryPath();
    ASSERT_TRUE(fx::replaceWithEndlessView(path, "visits", true));
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    scanAndCheckChromeHistory(engine);
    const QByteArray before = TestFiles::read(path);
    bool cleaned = false;
    QThread *worker = QThread::create([&] { cleaned = engine.clean(); });
    worker->start();
    // Once the clean's transaction began, its first statements take a moment
    // and the endless one runs; a statement the Stop missed would end only
    // at its budget, as over it, not as stopped.
    ASSERT_TRUE(waitFor([&] { return heldForWriting(path); }, 30000));
    QThread::msleep(100);
    engine.stopClean();
    ASSERT_TRUE(waitFor([&] { return worker->isFinished(); }, 60000));
    delete worker;
    EXPECT_TRUE(cleaned);
    expectLeftWhole(engine, before, "the clean was stopped", SqliteDatabase::Reason::Stopped);
}

// Every store a clean deletes from: the store's own trigger does not fire on
// the clean's delete, the store keeps its size, no journal stays, and a write
// of the clean's kind cannot grow the file.
TEST(StoreCleanWritesTest, EveryDeleteRoadFiresNoTriggerAndCannotGrowItsStore)
{
    useUtc();
    const QString photoRoot = TestEnvironment::home() + "/Pictures/iPhoto Library";
    const QString photoLibrary = photoRoot + "/Database/apdb/Library.apdb";
    struct Road
    {
        const char *name;
        std::function<bool()> write;
        QString path;
        QString table;
        // The road's delete; the rows it took out, or -1.
        std::function<int()> remove;
    };
    // The removals of one clean on one store, as the engines batch them.
    const auto batch = [](KypDBManager &store, const std::function<int()> &removal) {
        KypDBManager::WriteBatch writes(store);
        const int rows = writes.run(removal);
        return writes.commit() ? rows : -1;
    };
    KypCookieDBManager cookies;
    KypTopsitDBManager topsites;
    KypHistoryDBManager places;
    const QList<Road> roads{
        {"Chrome cookies",
            [] {
                return fx::writeCurrentChromeCookies({"x.com", "y.com"});
            },
            fx::chromeNetworkCookiesPath(), "cookies",
            [&] {
                cookies.setDatabasePath(fx::chromeNetworkCookiesPath());
                return batch(cookies, [&] { return cookies.deleteCookie("x.com", "chrome"); });
            }},
        {"Firefox cookies",
            [] {
                return fx::writeFirefoxCookies({"f.com", "g.com"}, false);
            },
            fx::firefoxProfile() + "/cookies.sqlite", "moz_cookies",
            [&] {
                cookies.setDatabasePath(fx::firefoxProfile() + "/cookies.sqlite");
                return batch(cookies, [&] { return cookies.deleteCookie("f.com", "firefox"); });
            }},
        {"Chrome top sites",
            [] {
                return fx::writeChromeTopSites({{"https://t.com/", "T"}, {"https://u.com/", "U"}}, false);
            },
            fx::chromeTopSitesPath(), "top_sites",
            [&] {
                topsites.setDatabasePath(fx::chromeTopSitesPath());
                return batch(topsites, [&] { return topsites.deleteTopsite("https://t.com/", "T", "chrome"); });
            }},
        {"Firefox places",
            [] {
                return fx::writeCurrentFirefoxPlaces(
                    {{"https://f.com/", "F", {1700000000000000LL}, false, {}}, {"https://g.com/", "G", {1700000000000000LL}, false, {}}});
            },
            fx::firefoxProfile() + "/places.sqlite", "moz_historyvisits",
            [&] {
                const QString path = fx::firefoxProfile() + "/places.sqlite";
                places.setDatabasePath(path);
                const qint64 place = count(path, "select id from moz_places where url = 'https://f.com/'");
                return batch(places, [&] { return places.deleteHistoryWithID(place, QString(), "firefox"); });
            }},
        {"photo library",
            [&] {
                return QDir().mkpath(photoRoot + "/Database/apdb")
                    && fx::execute(photoLibrary,
                        {"CREATE TABLE RKVersion (modelId integer, uuid varchar, masterUuid varchar, name varchar)",
                            "INSERT INTO RKVersion VALUES (1, 'V1', 'M1', 'IMG_1'), (2, 'V2', 'M2', 'IMG_2')"});
            },
            photoLibrary, "RKVersion",
            [&] {
                sqlite3 *db = KypPhotoSqlite::openDatabase(photoLibrary);
                KypPicDataObj record;
                record.isMasterFile = false;
                record.versionUuid = "V1";
                record.appName = photoRoot;
                const bool removed = KypPhotoSqlite(photoRoot).deleteImage(record, db, nullptr);
                KypPhotoSqlite::closeDatabase(db);
                return removed ? int(2 - count(photoLibrary, "select count(*) from RKVersion")) : -1;
            }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(road.write());
        ASSERT_TRUE(fx::addFillingTrigger(road.path, road.table));
        const qint64 before = sizeOf(road.path);
        EXPECT_GE(road.remove(), 1);
        EXPECT_EQ(fx::fillerRows(road.path), 0);
        EXPECT_LE(sizeOf(road.path), before + pageSize(road.path));
        EXPECT_FALSE(journalLeft(road.path));
        // What the trigger would have written, written by a write of the
        // clean's kind on the same kind of connection: refused at once, and
        // the file is as it was.
        const qint64 kept = sizeOf(road.path);
        SqliteDatabase db(road.path);
        ASSERT_TRUE(db.open(SqliteDatabase::ReadWrite));
        EXPECT_FALSE(db.executeUpdate("INSERT INTO filler VALUES (zeroblob(4000000))"));
        EXPECT_EQ(db.reason(), SqliteDatabase::Reason::Full);
        db.close();
        EXPECT_EQ(sizeOf(road.path), kept);
        EXPECT_FALSE(journalLeft(road.path));
    }
}
