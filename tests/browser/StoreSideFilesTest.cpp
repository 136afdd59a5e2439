/*
 * Puts named pipes where SQLite expects its side files and checks that a browser scan or a direct
 * query still ends, reports the store and yields none of its rows. A table pairs each store's path
 * with a writer and a module name, so one loop covers the Chrome and Firefox stores. Work that
 * might block runs on a worker thread under a time limit, while the test thread stands by to
 * release it through the pipe. A further test scans stores with regular side files and expects
 * their rows, including one that is still only in a write-ahead log.
 */
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "browser/BroswerManager.h"
#include "browser/BrowserTestSupport.h"
#include "platform/FileName.h"
#include "platform/SqliteDatabase.h"
#include "public/SettingModel.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

namespace {

constexpr qint64 kStoreSideFilesFirefoxTime = 1700000000000000LL;

struct Store
{
    QString name;
    std::function<QString()> path;
    std::function<bool()> write;
    // The module that lists the store's items.
    QString module;
};

QList<Store> stores()
{
    return {
        {"Chrome Cookies", [] { return fx::chromeCookiesPath(); }, [] { return fx::writeChromeCookies({"a.com"}); }, "Chrom Cookie"},
        {"Firefox cookies", [] { return fx::firefoxProfile() + "/cookies.sqlite"; }, [] { return fx::writeFirefoxCookies({"f.com"}); },
            "Firefox Cookie"},
        {"Firefox places", [] { return fx::firefoxProfile() + "/places.sqlite"; },
            [] {
                return fx::writeFirefoxPlaces(
                    {{1, "https://f.com/", "F", kStoreSideFilesFirefoxTime, {kStoreSideFilesFirefoxTime}, QVariant()}});
            },
            "Firefox History"},
    };
}

bool exec(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(FileName::encode(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs after a failed open too, because sqlite3_open usually hands back a handle even on error
    // and that handle must be released; closing null does nothing.
    sqlite3_close(db);
    return ok;
}

bool makePipe(const QString &path)
{
    // mkfifo fails when the name is already taken, so callers need the side file gone first.
    return ::mkfifo(FileName::encode(path).constData(), 0600) == 0;
}

// Runs `work` on a worker and tells whether it ended on its own. Should it
// block on the pipe, the pipe is opened and closed from here until the worker
// ends, so that a failing test still finishes.
bool endsOnItsOwn(const std::function<void()> &work, const QString &pipe)
{
    QThread *worker = QThread::create(work);
    worker->start();
    // The verdict is taken before the loop below frees the worker, so a worker that had to be
    // helped still counts as blocked.
    const bool ended = waitFor([&] { return worker->isFinished(); }, 15000);
    while (!worker->isFinished()) {
        // Opening both ends at once supplies whichever end a blocked open is waiting for, and the
        // close then gives a pending read its end of file.
        const int fd = ::open(FileName::encode(pipe).constData(), O_RDWR | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        QThread::msleep(20);
    }
    // isFinished can turn true just before the thread has fully ended, and deleting a QThread that
    // still runs aborts the program.
    worker->wait();
    delete worker;
    return ended;
}

bool storeSideFilesScanEnds(BroswerManager &engine, const QString &pipe)
{
    engine.askScan();
    return endsOnItsOwn([&engine] { engine.scan(); }, pipe);
}

} // namespace

TEST(StoreSideFilesTest, APipeBesideAStoreEndsTheScanNamesTheStoreAndListsNothingOfIt)
{
    SettingModel::shareSettingModel().loadKeepCookie();
    BroswerManager &engine = BroswerManager::shareBroswerManager();
    for (const Store &store : stores()) {
        for (const QString side : {"-journal", "-wal"}) {
            const QString label = store.name + side;
            const QString path = store.path();
            // The previous round may leave the store in WAL mode, which is recorded in the
            // database file itself, so each round starts from no files at all.
            for (const QString &old : {path, path + "-journal", path + "-wal", path + "-shm"})
                QFile::remove(old);
            ASSERT_TRUE(store.write()) << qPrintable(label);
            // SQLite only opens a write-ahead log when the store says it keeps one.
            if (side == "-wal") {
                ASSERT_TRUE(exec(path, "PRAGMA journal_mode=WAL")) << qPrintable(label);
            }
            // The name is free even in WAL mode: exec closed the last connection, and SQLite then
            // removes the log.
            ASSERT_TRUE(makePipe(path + side)) << qPrintable(label);
            ConsoleCapture console;
            EXPECT_TRUE(storeSideFilesScanEnds(engine, path + side)) << qPrintable(label);
            EXPECT_GE(console.count(path + side), 1) << qPrintable(label) << qPrintable(console.lines().join('\n'));
            EXPECT_TRUE(engine.moduleData(store.module).isEmpty()) << qPrintable(label);
            // The next round would clear the pipe anyway, but after the last round it would stay
            // behind in the profile.
            QFile::remove(path + side);
        }
    }
}

TEST(StoreSideFilesTest, StoresWithRegularSideFilesStillScan)
{
    SettingModel::shareSettingModel().loadKeepCookie();
    // An empty journal left behind, as after a crash before anything was written.
    ASSERT_TRUE(fx::writeChromeCookies({"a.com"}));
    ASSERT_TRUE(QFile(fx::chromeCookiesPath() + "-journal").open(QIODevice::WriteOnly));
    // A running browser's write-ahead log holding a row not yet in the store.
    const QString firefox = fx::firefoxProfile() + "/cookies.sqlite";
    ASSERT_TRUE(fx::writeFirefoxCookies({"f.com"}));
    // This connection stays open across the scan, since closing the last one would move the logged
    // row into the store and delete the log.
    sqlite3 *browser = nullptr;
    ASSERT_EQ(sqlite3_open(FileName::encode(firefox).constData(), &browser), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(browser,
                  "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; INSERT INTO moz_cookies(baseDomain, name, host) VALUES('g.com', "
                  "'n', 'g.com')",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_TRUE(QFileInfo(firefox + "-wal").size() > 0);

    BroswerManager &engine = BroswerManager::shareBroswerManager();
    EXPECT_TRUE(storeSideFilesScanEnds(engine, firefox + "-wal"));
    EXPECT_EQ(names(engine.moduleData("Chrom Cookie")), QStringList{"a.com"});
    QStringList firefoxNames = names(engine.moduleData("Firefox Cookie"));
    firefoxNames.sort();
    EXPECT_EQ(firefoxNames, (QStringList{"f.com", "g.com"}));
    sqlite3_close(browser);
}

TEST(StoreSideFilesTest, APipeThatAppearsAfterTheStoreWasOpenedFailsTheQueryWithoutBlocking)
{
    struct Case
    {
        QString side;
        bool writeAhead;
    };
    for (const Case &c : {Case{"-journal", false}, Case{"-wal", true}, Case{"-shm", true}}) {
        // Each side gets its own store: for "-wal" that is store-wal.sqlite, with the pipe at
        // store-wal.sqlite-wal.
        const QString path = TestEnvironment::home() + "/store" + c.side + ".sqlite";
        ASSERT_TRUE(fx::execute(path, {"CREATE TABLE t(id INTEGER)", "INSERT INTO t VALUES(1)"}));
        if (c.writeAhead) {
            ASSERT_TRUE(exec(path, "PRAGMA journal_mode=WAL"));
        }
        for (const auto mode : {SqliteDatabase::ReadOnly, SqliteDatabase::ReadWrite}) {
            SqliteDatabase db(path);
            ASSERT_TRUE(db.open(mode)) << qPrintable(c.side);
            // The pipe comes after the open, so a check made only while opening would miss it.
            ASSERT_TRUE(makePipe(path + c.side)) << qPrintable(c.side);
            ConsoleCapture console;
            // Starts true so that work which never reached the assignment cannot pass for a
            // refused query.
            bool answered = true;
            EXPECT_TRUE(endsOnItsOwn([&] { answered = db.executeQuery("select id from t").has_value(); }, path + c.side))
                << qPrintable(c.side);
            EXPECT_FALSE(answered) << qPrintable(c.side);
            EXPECT_EQ(console.count(path), 1) << qPrintable(c.side);
            db.close();
            QFile::remove(path + c.side);
        }
    }
}
