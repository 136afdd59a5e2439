#include <QDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "browser/BrowserTestSupport.h"
#include "photos/KypPhotoController.h"
#include "photos/KypPhotoSqlite.h"
#include "support/BrowserFixtures.h"

using namespace BrowserTestSupport;

namespace {

QString root()
{
    return TestEnvironment::home() + QStringLiteral("/Pictures/iPhoto Library");
}

QString libraryDb()
{
    return root() + QStringLiteral("/Database/apdb/Library.apdb");
}

// A library database of one version and its master, in the tables a
// clean-up reads.
void writeLibrary()
{
    QDir(root()).removeRecursively();
    QDir().mkpath(root() + QStringLiteral("/Database/apdb"));
    ASSERT_TRUE(BrowserFixtures::execute(libraryDb(),
        {QStringLiteral("CREATE TABLE RKVersion (modelId integer, uuid varchar, masterUuid varchar, versionNumber integer, "
                        "name varchar, fileName varchar, projectUuid varchar, isInTrash integer)"),
            QStringLiteral("CREATE TABLE RKMaster (uuid varchar, imagePath varchar, importGroupUuid varchar, projectUuid varchar)"),
            QStringLiteral("INSERT INTO RKVersion VALUES (1, 'V1', 'M1', 1, 'IMG_1', 'IMG_1.JPG', 'P1', 0)"),
            QStringLiteral("INSERT INTO RKMaster VALUES ('M1', '2012/01/IMG_1.JPG', 'G1', 'P1')")}));
}

// Runs the clean-up's search on a worker; false when it did not end.
bool searchEnds(QList<KypPicDataObj> *records)
{
    sqlite3 *db = KypPhotoSqlite::openDatabase(libraryDb());
    if (!db)
        return false;
    QThread *worker = QThread::create(
        [&] { *records = KypPhotoController::shareInstance()->beginSearchFromApp({QStringLiteral("IMG_1.JPG")}, root(), db, nullptr); });
    worker->start();
    const bool ended = waitFor([worker] { return worker->isFinished(); }, 60000);
    if (!ended)
        return false;
    delete worker;
    KypPhotoSqlite::closeDatabase(db);
    return true;
}

} // namespace

// The photo library's version or master table is a view that never ends
// (no row ever, or rows without end): it is not read, and the search ends
// with nothing to remove.
TEST(PhotoLibraryHostileTest, ATableThatIsAnEndlessViewIsNotReadAndTheSearchEnds)
{
    for (const char *table : {"RKVersion", "RKMaster"}) {
        for (const bool endlessRows : {false, true}) {
            SCOPED_TRACE(std::string(table) + (endlessRows ? ", rows without end" : ", no row ever"));
            writeLibrary();
            ASSERT_TRUE(BrowserFixtures::replaceWithEndlessView(libraryDb(), table, endlessRows));
            ConsoleCapture console;
            QList<KypPicDataObj> records;
            ASSERT_TRUE(searchEnds(&records)) << "the search never ended";
            EXPECT_TRUE(records.isEmpty());
            EXPECT_GE(console.count(QStringLiteral("%1 is not a table").arg(table)), 1);
        }
    }
    // The same library with its tables is read as before.
    writeLibrary();
    QList<KypPicDataObj> records;
    ASSERT_TRUE(searchEnds(&records));
    EXPECT_EQ(records.size(), 0) << "no file of the batch is in it";
    sqlite3 *db = KypPhotoSqlite::openDatabase(libraryDb());
    EXPECT_EQ(KypPhotoSqlite(root()).getDeleteInfo("RKVersion", QString(), QString(), db).size(), 1);
    KypPhotoSqlite::closeDatabase(db);
}

// A Stop given to the library's reader ends its reading: nothing half read
// is handed on.
TEST(PhotoLibraryHostileTest, AStopEndsTheReading)
{
    writeLibrary();
    sqlite3 *db = KypPhotoSqlite::openDatabase(libraryDb());
    ASSERT_NE(db, nullptr);
    std::atomic<bool> stop{true};
    KypPhotoSqlite reader(root());
    reader.setStop(&stop);
    ConsoleCapture console;
    EXPECT_TRUE(reader.getDeleteInfo("RKVersion", QString(), QString(), db).isEmpty());
    EXPECT_EQ(console.count("was not read: stopped"), 1);
    stop = false;
    EXPECT_EQ(reader.getDeleteInfo("RKVersion", QString(), QString(), db).size(), 1);
    KypPhotoSqlite::closeDatabase(db);
}
