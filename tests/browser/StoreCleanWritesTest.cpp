#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "browser/HTTPCookieStorage.h"
#include "browser/HistoryManager.h"
#include "browser/KypCookieDBManager.h"
#include "browser/KypHistoryDBManager.h"
#include "browser/KypTopsitDBManager.h"
#include "browser/SafariPlistList.h"
#include "photos/KypPhotoSqlite.h"
#include "support/ScopedMount.h"
#include "support/TestFiles.h"
#include "support/UnprivilegedReads.h"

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

// Scans, checks the module's `rows` items and nothing else, and makes the cleaning lines.
void scanAndCheck(BroswerManager &engine, const QString &module = "Chrom History", int rows = 3)
{
    engine.askScan();
    ASSERT_TRUE(onWorker([&engine] { return engine.scan(); }));
    ASSERT_TRUE(waitFor([&] { return iconsIn(engine.moduleData(module)); }, 60000));
    for (int other = 0; other < BroswerManager::kModuleCount; ++other)
        engine.setCheck(BroswerManager::switchModule(other), false);
    engine.setCheck(module, true);
    ASSERT_EQ(engine.dataCount(module), rows);
    engine.createCleanData();
}

CleanDataPtr groupLine(const BroswerManager &engine, const QString &group)
{
    for (const CleanDataPtr &line : engine.cleanData()) {
        if (line->obj().toString() == group)
            return line;
    }
    return nullptr;
}

// The group's line once finished: failed, with `why`.
void expectLineFailed(const BroswerManager &engine, const QString &group, const QString &why)
{
    const CleanDataPtr line = groupLine(engine, group);
    ASSERT_TRUE(line);
    ASSERT_TRUE(waitFor([&] { return line->finish(); }));
    EXPECT_TRUE(line->failed());
    EXPECT_EQ(line->failedWhy(), why);
}

void expectHistoryLineFailed(const BroswerManager &engine, const QString &why)
{
    expectLineFailed(engine, "History", why);
}

// Makes the mounted folder read-only, or fills its disk.
enum class Unwritable { ReadOnly, Full };

bool spoil(const QString &folder, Unwritable how)
{
    if (how == Unwritable::Full)
        return fx::fillDisk(folder);
    return ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// Safari's cookies, History and Top Sites, each written with two entries.
struct SafariFile
{
    const char *module;
    const char *group;
    QString path;
    std::function<bool()> write;
};

QList<SafariFile> safariFiles()
{
    const auto cookies = [] { return fx::writeSafariCookies({{"a.example", "a"}, {".b.example", "b"}}); };
    const auto history = [] {
        return fx::writeSafariHistory(
            {fx::safariEntry("https://a.example/", "A", "700000000"), fx::safariEntry("https://b.example/", "B", "700000100")});
    };
    const auto topSites = [] {
        return fx::writeSafariTopSites({fx::safariTopSite("https://a.example/", "A"), fx::safariTopSite("https://b.example/", "B")});
    };
    return {
        {"Safari Cookie", "Cookie", fx::safariCookiesPath(), cookies},
        {"Safari History", "History", fx::safariHistoryPath(), history},
        {"Safari Topsite", "Topsite", fx::safariTopSitesPath(), topSites},
    };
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
void expectLeftWhole(
    const BroswerManager &engine, const QByteArray &before, const QString &why, SqliteDatabase::Reason reason, int rows = 3)
{
    expectHistoryLineFailed(engine, why);
    const QList<BroswerManager::UnreadableStore> stores = engine.uncleanedStores();
    ASSERT_EQ(stores.size(), 1);
    EXPECT_EQ(stores.first().browser, "Chrome");
    EXPECT_EQ(stores.first().store, "history");
    EXPECT_EQ(stores.first().reason, reason);
    EXPECT_EQ(engine.cleanRemovedCount(), 0);
    EXPECT_EQ(engine.dataCount("Chrom History"), rows);
    EXPECT_EQ(TestFiles::read(fx::chromeHistoryPath()), before);
    EXPECT_FALSE(journalLeft(fx::chromeHistoryPath()));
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
    scanAndCheck(engine);
    ASSERT_TRUE(fx::fillDisk(fx::chromeDefault()));
    const QByteArray before = TestFiles::read(fx::chromeHistoryPath());
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(onWorker([&engine] { return engine.clean(); }));
    expectLeftWhole(engine, before, "it would have grown, or its disk is full", SqliteDatabase::Reason::Full);
}

// The store on a disk that turned read-only after the scan: SQLite opens it
// read-only and refuses the delete, nothing changes, and the History line
// names the read-only disk, not a permission.
TEST(StoreCleanWritesTest, AStoreOnAReadOnlyDiskIsLeftWholeAndItsLineSaysSo)
{
    useUtc();
    ScopedMount disk(ScopedMount::Kind::Tmpfs, fx::chromeDefault());
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    writeTriggerHistory();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    scanAndCheck(engine);
    ASSERT_TRUE(spoil(fx::chromeDefault(), Unwritable::ReadOnly));
    const QByteArray before = TestFiles::read(fx::chromeHistoryPath());
    EXPECT_TRUE(onWorker([&engine] { return engine.clean(); }));
    expectLeftWhole(engine, before, "the disk is read-only", SqliteDatabase::Reason::ReadOnly);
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
    scanAndCheck(engine);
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
                // A place goes only as the last listing showed it.
                const ScaneOuputObjectList listed = places.getData("firefox");
                const qint64 place = count(path, "select id from moz_places where url = 'https://f.com/'");
                QList<const ScaneOuputObject *> visits;
                for (const ScaneOuputObjectPtr &visit : listed) {
                    if (visit->place_id() == place)
                        visits << visit.get();
                }
                return batch(places, [&] {
                    const std::optional<QList<bool>> deleted = places.deleteFirefoxPlaces(visits);
                    return deleted ? int(deleted->count(true)) : -1;
                });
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

namespace {

// Row ids of a table that a multiple of `every` would check, as a list to compare.
QList<qint64> ids(const QString &path, const QString &sql)
{
    QList<qint64> out;
    SqliteDatabase db(path);
    if (db.open())
        db.forEachRow(sql, {}, [&out](const QVariantList &row) {
            out.append(row.first().toLongLong());
            return true;
        });
    return out;
}

} // namespace

// A compacted store (no free page) whose indexes hold keys of many lengths:
// deleting some of its rows rebalances an index and may take a page before
// any is freed. Checking every nth page of a History (20,000 pages) or every
// nth domain of Cookies (30,007 cookies on 3,001 domains) cleans exactly
// those, and the store grows by no more than that room.
TEST(StoreCleanWritesTest, APartialCleanOfACompactedStoreRemovesExactlyWhatWasChecked)
{
    useUtc();
    const QString history = fx::chromeHistoryPath();
    ASSERT_TRUE(fx::writeCurrentChromeHistory({}));
    ASSERT_TRUE(fx::execute(history,
        {QStringLiteral("insert into urls(url, title, visit_count, typed_count, last_visit_time, hidden) with recursive n(i) as (select 1 "
                        "union all select i + 1 from n where i < 20000) select 'https://host' || (i % 2000) || '.example/' || "
                        "printf('%.*c', (i * 7919) % 300, 'p') || i, 'Page ' || i, 1, 0, %1 + i, 0 from n")
                .arg(kChromeTime),
            QStringLiteral("insert into visits(url, visit_time, transition) select id, last_visit_time, 805306368 from urls"), "VACUUM"}));
    ASSERT_EQ(count(history, "PRAGMA freelist_count"), 0);
    const QByteArray compactedHistory = TestFiles::read(history);
    const QString cookiesPath = fx::chromeNetworkCookiesPath();
    ASSERT_TRUE(fx::writeCurrentChromeCookies({}));
    ASSERT_TRUE(fx::execute(cookiesPath,
        {QStringLiteral(
             "insert into cookies with recursive n(i) as (select 0 union all select i + 1 from n where i < 30006) select %1 + i, "
             "'.' || printf('%.*c', (i % 3001) * 7 % 40 + 1, 'w') || (i % 3001) || '.example', '', printf('%.*c', (i * "
             "7919) % 60, 'n') || i, 'v' || i, x'', '/', 0, 1, 0, %1, 1, 1, 1, 0, 2, 443, %1, 0, 0 from n")
                .arg(kChromeTime),
            "VACUUM"}));
    const QByteArray compactedCookies = TestFiles::read(cookiesPath);

    for (const int every : {3, 7, 40, 50}) {
        SCOPED_TRACE(QStringLiteral("one page in %1").arg(every).toStdString());
        TestFiles::write(history, compactedHistory);
        const qint64 before = sizeOf(history);
        const QList<qint64> kept = ids(history, QStringLiteral("select id from urls where id % %1 != 0 order by id").arg(every));
        HistoryManager manager;
        ScaneOuputObjectList days;
        manager.getChromeHistory(days);
        ASSERT_TRUE(waitFor([&] { return iconsIn(days); }));
        int checked = 0;
        for (const ScaneOuputObjectPtr &visit : leaves(days)) {
            visit->setIsCheck(visit->place_id() % every == 0);
            checked += visit->isCheck() ? 1 : 0;
        }
        EXPECT_EQ(manager.removeHistory(days), checked);
        EXPECT_FALSE(manager.chromeHistoryDB().writeFailed()) << int(manager.chromeHistoryDB().writeFailure());
        EXPECT_EQ(ids(history, "select id from urls order by id"), kept);
        EXPECT_EQ(count(history, "select count(*) from visits where url not in (select id from urls)"), 0);
        EXPECT_LE(sizeOf(history), before + SqliteGuard::kDeleteHeadroomPages * pageSize(history));
        EXPECT_FALSE(journalLeft(history));
    }
    for (const int every : {2, 7}) {
        SCOPED_TRACE(QStringLiteral("one domain in %1").arg(every).toStdString());
        TestFiles::write(cookiesPath, compactedCookies);
        const qint64 before = sizeOf(cookiesPath);
        // The domains in the order the list shows them, and the cookies of each.
        QStringList domains;
        QList<qint64> cookiesOf;
        SqliteDatabase listed(cookiesPath);
        ASSERT_TRUE(listed.open());
        listed.forEachRow("select host_key, count(*) from cookies group by host_key order by host_key", {}, [&](const QVariantList &row) {
            domains.append(row.first().toString().mid(1));
            cookiesOf.append(row.last().toLongLong());
            return true;
        });
        listed.close();
        ASSERT_EQ(domains.size(), 3001);
        QSet<QString> gone;
        qint64 keptRows = 30007;
        for (qsizetype at = 0; at < domains.size(); at += every) {
            gone.insert(domains.at(at));
            keptRows -= cookiesOf.at(at);
        }
        KypCookieDBManager cookies;
        cookies.setDatabasePath(cookiesPath);
        int refused = 0;
        {
            KypDBManager::WriteBatch writes(cookies);
            for (qsizetype at = 0; at < domains.size(); at += every)
                refused += writes.run([&] { return cookies.deleteCookie(domains.at(at), "chrome"); }) < 1 ? 1 : 0;
            EXPECT_TRUE(writes.commit());
        }
        EXPECT_EQ(refused, 0);
        EXPECT_FALSE(cookies.writeFailed()) << int(cookies.writeFailure());
        qint64 left = 0;
        qint64 wrong = 0;
        SqliteDatabase db(cookiesPath);
        ASSERT_TRUE(db.open());
        db.forEachRow("select host_key from cookies", {}, [&](const QVariantList &row) {
            ++left;
            wrong += gone.contains(row.first().toString().mid(1)) ? 1 : 0;
            return true;
        });
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(left, keptRows);
        EXPECT_LE(sizeOf(cookiesPath), before + SqliteGuard::kDeleteHeadroomPages * pageSize(cookiesPath));
        EXPECT_FALSE(journalLeft(cookiesPath));
    }
}

namespace {

// SQLite's memory limit for the process, lowered for the life of the guard:
// a store some times larger than the limit then stands for one of hundreds
// of megabytes at the real limit. Lowering the hard limit lowers the soft
// one too; both are put back.
class LowerHeapLimit
{
public:
    explicit LowerHeapLimit(qint64 bytes)
        : m_hard(sqlite3_hard_heap_limit64(-1))
        , m_soft(sqlite3_soft_heap_limit64(-1))
    {
        sqlite3_hard_heap_limit64(bytes);
    }
    ~LowerHeapLimit()
    {
        sqlite3_hard_heap_limit64(m_hard);
        sqlite3_soft_heap_limit64(m_soft);
    }
    LowerHeapLimit(const LowerHeapLimit &) = delete;
    LowerHeapLimit &operator=(const LowerHeapLimit &) = delete;

private:
    const sqlite3_int64 m_hard;
    const sqlite3_int64 m_soft;
};

} // namespace

// Another program holds a read transaction on Chrome's History while every
// page of it is cleaned, a delete far larger than SQLite's cache: the clean
// gives up as the store held (it answered "out of memory" once its cache
// outgrew the heap limit), the History line says another program holds it,
// and the file is byte for byte as it was.
TEST(StoreCleanWritesTest, ACleanWhileAnotherProgramReadsTheStoreSaysItIsHeld)
{
    useUtc();
    const QString path = fx::chromeHistoryPath();
    ASSERT_TRUE(fx::writeHeavyChromeHistory(60000, true));
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    scanAndCheck(engine, "Chrom History", 60001);
    const QByteArray before = TestFiles::read(path);
    ASSERT_GT(before.size(), 16 * 1024 * 1024);
    {
        const fx::StoreLock reader(path, fx::StoreLock::Hold::Reading);
        ASSERT_TRUE(reader.isLocked());
        const LowerHeapLimit limit(8 * 1024 * 1024);
        EXPECT_TRUE(onWorker([&engine] { return engine.clean(); }));
    }
    expectLeftWhole(engine, before, "another program holds it", SqliteDatabase::Reason::Busy, 60001);
}

// places.sqlite put back between the scan and the clean by a copy (a profile
// restored from a backup) whose place ids name other addresses with older
// visits: nothing of it is removed, and the History line says it changed.
// A place still as listed goes.
TEST(StoreCleanWritesTest, AFirefoxPlaceWhoseIdNamesAnotherAddressNowStays)
{
    useUtc();
    constexpr qint64 kTime = 1700000000000000LL;
    const QString places = fx::firefoxProfile() + "/places.sqlite";
    const QString backup = TestEnvironment::home() + "/backup";
    ASSERT_TRUE(QDir().mkpath(backup));
    ASSERT_TRUE(fx::writeCurrentFirefoxPlaces({{"https://seen.example/1", "Seen 1", {kTime}, false, {}},
        {"https://seen.example/2", "Seen 2", {kTime + 1}, false, {}}, {"https://seen.example/3", "Seen 3", {kTime + 2}, false, {}}}));
    ASSERT_TRUE(fx::writeCurrentFirefoxPlaces(
        {{"https://other.example/1", "Other 1", {kTime - 10}, false, {}}, {"https://other.example/2", "Other 2", {kTime - 9}, false, {}},
            {"https://seen.example/3", "Seen 3", {kTime - 8}, false, {}}},
        backup));
    const QString placeIds = "select id from moz_places order by id";
    ASSERT_EQ(ids(places, placeIds), ids(backup + "/places.sqlite", placeIds));

    BroswerManager &engine = BroswerManager::shareBroswerManager();
    scanAndCheck(engine, "Firefox History", 3);
    // The copy takes the store's place.
    ASSERT_TRUE(QFile::remove(places));
    ASSERT_TRUE(QFile::copy(backup + "/places.sqlite", places));

    EXPECT_TRUE(onWorker([&engine] { return engine.clean(); }));
    expectHistoryLineFailed(engine, "its contents changed since the scan");
    EXPECT_TRUE(engine.uncleanedStores().isEmpty());
    EXPECT_EQ(engine.cleanRemovedCount(), 1);
    EXPECT_EQ(engine.dataCount("Firefox History"), 2);
    EXPECT_EQ(count(places, "select count(*) from moz_places where url like 'https://other.example/%'"), 2);
    EXPECT_EQ(count(places, "select count(*) from moz_historyvisits where place_id in (select id from moz_places)"), 2);
    EXPECT_EQ(count(places, "select count(*) from moz_places where url = 'https://seen.example/3'"), 0);
}

// Chrome's History put back between the scan and the clean by a copy whose
// page ids name other addresses with the same last visit times: those pages
// stay, and the History line says it changed. A page still as listed goes.
TEST(StoreCleanWritesTest, AChromePageWhoseIdNamesAnotherAddressAtTheSameTimeStays)
{
    useUtc();
    const QString history = fx::chromeHistoryPath();
    const QString backup = TestEnvironment::home() + "/backup-History";
    ASSERT_TRUE(fx::writeCurrentChromeHistory({{"https://other.example/1", "Other 1", {kChromeTime}, false, {}},
        {"https://other.example/2", "Other 2", {kChromeTime + 1}, false, {}},
        {"https://seen.example/3", "Seen 3", {kChromeTime + 2}, false, {}}}));
    ASSERT_TRUE(QFile::rename(history, backup));
    ASSERT_TRUE(fx::writeCurrentChromeHistory(
        {{"https://seen.example/1", "Seen 1", {kChromeTime}, false, {}}, {"https://seen.example/2", "Seen 2", {kChromeTime + 1}, false, {}},
            {"https://seen.example/3", "Seen 3", {kChromeTime + 2}, false, {}}}));
    for (const QString column : {"id", "last_visit_time"}) {
        const QString sql = QStringLiteral("select %1 from urls order by id").arg(column);
        ASSERT_EQ(ids(history, sql), ids(backup, sql));
    }

    BroswerManager &engine = BroswerManager::shareBroswerManager();
    scanAndCheck(engine);
    // The copy takes the store's place.
    ASSERT_TRUE(QFile::remove(history));
    ASSERT_TRUE(QFile::copy(backup, history));

    EXPECT_TRUE(onWorker([&engine] { return engine.clean(); }));
    expectHistoryLineFailed(engine, "its contents changed since the scan");
    EXPECT_TRUE(engine.uncleanedStores().isEmpty());
    EXPECT_EQ(engine.cleanRemovedCount(), 1);
    EXPECT_EQ(engine.dataCount("Chrom History"), 2);
    EXPECT_EQ(count(history, "select count(*) from urls where url like 'https://other.example/%'"), 2);
    EXPECT_EQ(count(history, "select count(*) from visits where url in (select id from urls)"), 2);
    EXPECT_EQ(count(history, "select count(*) from urls where url = 'https://seen.example/3'"), 0);
}

// Safari's cookies, History and Top Sites on a disk that turned read-only or
// full after the scan: each file stays as it was with nothing beside it, its
// entries stay listed, and its line names that cause.
TEST(StoreCleanWritesTest, ASafariFileThatCannotBeWrittenStaysAndItsLineNamesTheCause)
{
    struct Case
    {
        SafariFile file;
        Unwritable how;
        QString why;
    };
    QList<Case> cases;
    for (const SafariFile &file : safariFiles()) {
        cases.append({file, Unwritable::ReadOnly, "the disk is read-only"});
        cases.append({file, Unwritable::Full, "the disk is full"});
    }
    useUtc();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file.module) + (c.how == Unwritable::Full ? ", full" : ", read-only"));
        const QString folder = QFileInfo(c.file.path).path();
        ScopedMount disk(ScopedMount::Kind::Tmpfs, folder);
        if (!disk.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        ASSERT_TRUE(c.file.write());
        BroswerManager &engine = BroswerManager::shareBroswerManager();
        scanAndCheck(engine, c.file.module, 2);
        const QByteArray before = TestFiles::read(c.file.path);
        const auto entries = [&folder] { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
        const QStringList listed = entries();
        ASSERT_TRUE(spoil(folder, c.how));

        EXPECT_TRUE(onWorker([&engine] { return engine.clean(); }));
        expectLineFailed(engine, c.file.group, c.why);
        EXPECT_EQ(engine.cleanRemovedCount(), 0);
        EXPECT_EQ(engine.dataCount(c.file.module), 2);
        EXPECT_EQ(TestFiles::read(c.file.path), before);
        QStringList after = entries();
        after.removeAll("filler");
        EXPECT_EQ(after, listed);
    }
}

// Chrome's cache and its session on a disk that turned read-only after the
// scan: every item stays listed and checked, and the group's line names the
// read-only disk.
TEST(StoreCleanWritesTest, ACacheOrSessionOnAReadOnlyDiskStaysAndItsLineSaysSo)
{
    const struct
    {
        const char *module;
        const char *group;
        QString disk; // mounted here, around the item
        QString file;
    } cases[] = {
        {"Chrom Cache", "Cache", TestEnvironment::home() + "/Library/Caches/Google",
            TestEnvironment::home() + "/Library/Caches/Google/Chrome/Default/Cache/b"},
        {"Chrom Session", "Session", TestEnvironment::home() + "/Library/Application Support/Google",
            fx::chromeDefault() + "/Current Session"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        ScopedMount disk(ScopedMount::Kind::Tmpfs, c.disk);
        if (!disk.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        TestFiles::write(c.file, QByteArray(64, 'x'));
        BroswerManager &engine = BroswerManager::shareBroswerManager();
        scanAndCheck(engine, c.module, 1);
        ASSERT_TRUE(spoil(c.disk, Unwritable::ReadOnly));

        EXPECT_TRUE(onWorker([&engine] { return engine.clean(); }));
        expectLineFailed(engine, c.group, "the disk is read-only");
        EXPECT_EQ(engine.cleanRemovedCount(), 0);
        EXPECT_EQ(engine.dataCount(c.module), 1);
        EXPECT_TRUE(QFileInfo::exists(c.file));
    }
}

// Safari's cookies, History and Top Sites that cannot be read when the clean
// comes (here a named pipe put in the file's place): each line says the file
// could not be read and why, never that its contents changed.
TEST(StoreCleanWritesTest, ASafariFileThatCannotBeReadAtTheCleanNamesWhy)
{
    useUtc();
    for (const SafariFile &c : safariFiles()) {
        SCOPED_TRACE(c.module);
        ASSERT_TRUE(c.write());
        BroswerManager &engine = BroswerManager::shareBroswerManager();
        scanAndCheck(engine, c.module, 2);
        ASSERT_TRUE(QFile::remove(c.path));
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.path).constData(), 0600), 0);

        EXPECT_TRUE(onWorker([&engine] { return engine.clean(); }));
        expectLineFailed(engine, c.group, "it could not be read: a named pipe");
        EXPECT_EQ(engine.cleanRemovedCount(), 0);
        EXPECT_EQ(engine.dataCount(c.module), 2);
        ASSERT_TRUE(QFile::remove(c.path));
    }
}

// A Safari file its owner may not read when the clean comes: the removal
// names the permission, for the list files and for the cookie file alike.
TEST(StoreCleanWritesTest, ASafariFileWithoutReadPermissionSaysSo)
{
    const QVariantMap entry = fx::safariEntry("https://a.example/", "A", "700000000");
    ASSERT_TRUE(fx::writeSafariHistory({entry}));
    ASSERT_TRUE(fx::writeSafariCookies({{"a.example", "a"}}));
    for (const QString &path : {fx::safariHistoryPath(), fx::safariCookiesPath()})
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    {
        const UnprivilegedReads asItsOwner;
        QString why;
        EXPECT_TRUE(SafariPlistList::removeEntries(fx::safariHistoryPath(), "WebHistoryDates", {entry}, &why).isEmpty());
        EXPECT_EQ(why, "it could not be read: Permission denied");
        EXPECT_EQ(HTTPCookieStorage(fx::safariCookiesPath()).deleteCookiesForDomain("a.example", &why), -1);
        EXPECT_EQ(why, "it could not be read: Permission denied");
    }
    // A file of another shape is named damaged, not changed.
    TestFiles::write(fx::safariCookiesPath(), "not cookies");
    QString why;
    EXPECT_EQ(HTTPCookieStorage(fx::safariCookiesPath()).deleteCookiesForDomain("a.example", &why), -1);
    EXPECT_EQ(why, "it is damaged");
}
