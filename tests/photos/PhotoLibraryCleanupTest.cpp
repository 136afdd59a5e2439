/*
 * Builds small photo libraries on disk, passes master paths to the shared controller and reads the
 * databases back to see which records and files went. Library writes the folders and both SQLite
 * files and closes its connections before the controller runs; its row helpers then open fresh
 * read-only connections, so they see only committed changes. The controller's count of opened
 * databases grows over the whole process, so later tests compare differences. The last two tests
 * go past removeImage() and give the database layer a damaged file and paths that are no regular
 * files.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "photos/KypPhotoController.h"
#include "photos/KypPhotoSqlite.h"
#include "platform/AppPaths.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

QString photoLibraryCleanupHome(const QString &relative)
{
    return TestEnvironment::home() + QLatin1Char('/') + relative;
}

// ASSERT_EQ needs a function returning void, and it leaves only this helper: the caller carries on
// after a failed statement.
void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " " << sql.toStdString();
}

// Returns the first column of the first row. A query that fails or yields no row gives -1, so it
// cannot pass for a count of 0.
int count(const QString &file, const QString &sql)
{
    sqlite3 *db = nullptr;
    // A read-only open fails on a missing file, where a plain sqlite3_open would create an empty
    // database.
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        n = sqlite3_column_int(statement, 0);
    // The statement has to be finalized before the close, since sqlite3_close refuses a connection
    // with open statements. Finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return n;
}

// A library folder with its two databases. Masters: M1 (IMG_1, project P1,
// alone in it) and M2 (IMG_2, project P2, which also holds M3).
struct Library
{
    QString root;
    QString libraryDb() const { return root + QStringLiteral("/Database/apdb/Library.apdb"); }
    QString proxiesDb() const { return root + QStringLiteral("/Database/apdb/ImageProxies.apdb"); }
    QString master(const QString &name) const { return root + QStringLiteral("/Masters/2012/01/") + name; }

    // thumbnailOfV1 is pasted into the INSERT as SQL, so a string brings its own quotes and NULL
    // can be passed as it is. imagePathOfM1 is plain text that the statement puts in quotes.
    explicit Library(const QString &relative, const QString &thumbnailOfV1 = QStringLiteral("'t1/thumb.jpg'"),
        const QString &imagePathOfM1 = QStringLiteral("2012/01/IMG_1.JPG"))
        : root(photoLibraryCleanupHome(relative))
    {
        QDir(root).removeRecursively(); // tests of one process share the home
        QDir().mkpath(root + QStringLiteral("/Database/apdb"));
        // Masters and Previews share one relative layout, and RKMaster.imagePath holds that path
        // relative to Masters.
        for (const char *name : {"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG"}) {
            TestFiles::write(master(QString::fromLatin1(name)), "master");
            TestFiles::write(root + QStringLiteral("/Previews/2012/01/") + QString::fromLatin1(name), "preview");
        }
        TestFiles::write(root + QStringLiteral("/Thumbnails/t1/thumb.jpg"), "thumb");
        TestFiles::write(root + QStringLiteral("/Thumbnails/t2/thumb.jpg"), "thumb");
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(libraryDb()).constData(), &db);
        exec(db,
            QStringLiteral("CREATE TABLE RKVersion (modelId integer, uuid varchar, masterUuid varchar, versionNumber integer, "
                           "name varchar, fileName varchar, projectUuid varchar, isInTrash integer, extra blob)"));
        exec(db, QStringLiteral("CREATE TABLE RKMaster (uuid varchar, imagePath varchar, importGroupUuid varchar, projectUuid varchar)"));
        exec(db, QStringLiteral("CREATE TABLE RKImportGroup (uuid varchar)"));
        exec(db, QStringLiteral("CREATE TABLE RKFolder (uuid varchar)"));
        exec(db, QStringLiteral("CREATE TABLE RKAlbum (folderUuid varchar, name varchar)"));
        // M2 has two versions, V2 and V2b; the second carries the suffix " - Version 2" in its
        // name but the same file name.
        exec(db,
            QStringLiteral("INSERT INTO RKVersion VALUES (1, 'V1', 'M1', 1, 'IMG_1', 'IMG_1.JPG', 'P1', 0, NULL),"
                           "(2, 'V2', 'M2', 1, 'IMG_2', 'IMG_2.JPG', 'P2', 0, NULL),"
                           "(3, 'V2b', 'M2', 2, 'IMG_2 - Version 2', 'IMG_2.JPG', 'P2', 0, NULL),"
                           "(4, 'V3', 'M3', 1, 'IMG_3', 'IMG_3.JPG', 'P2', 0, NULL)"));
        // M2 and M3 share import group G2 and project P2, while M1 is alone in G1 and P1. This
        // decides whether group, folder and albums go with a master.
        exec(db,
            QStringLiteral("INSERT INTO RKMaster VALUES ('M1', '%1', 'G1', 'P1'), ('M2', '2012/01/IMG_2.JPG', 'G2', 'P2'),"
                           "('M3', '2012/01/IMG_3.JPG', 'G2', 'P2')")
                .arg(imagePathOfM1));
        exec(db, QStringLiteral("INSERT INTO RKImportGroup VALUES ('G1'), ('G2')"));
        exec(db, QStringLiteral("INSERT INTO RKFolder VALUES ('P1'), ('P2')"));
        exec(db, QStringLiteral("INSERT INTO RKAlbum VALUES ('P1', 'a'), ('P1', 'b'), ('P2', 'c')"));
        sqlite3_close(db);
        sqlite3_open(QFile::encodeName(proxiesDb()).constData(), &db);
        exec(db, QStringLiteral("CREATE TABLE RKImageProxyState (versionUuid varchar, thumbnailPath varchar)"));
        // Only V1 and V2 get a thumbnail row; V2b and V3 have none.
        exec(db, QStringLiteral("INSERT INTO RKImageProxyState VALUES ('V1', %1), ('V2', 't2/thumb.jpg')").arg(thumbnailOfV1));
        sqlite3_close(db);
    }
    int rows(const QString &sql) const { return count(libraryDb(), sql); }
    int proxies(const QString &sql) const { return count(proxiesDb(), sql); }
};

TEST(PhotoLibraryCleanup, AnEmptyListOpensNoDatabase)
{
    KypPhotoController *controller = KypPhotoController::shareInstance();
    controller->removeImage({});
    EXPECT_FALSE(controller->isBusy());
    // This is an absolute count, so it holds only while no earlier test of the same process has
    // opened a database.
    EXPECT_EQ(controller->openedDatabaseCount(), 0);
    // Paths outside any library are ignored as well.
    controller->removeImage(
        {photoLibraryCleanupHome(QStringLiteral("Pictures/IMG_1.JPG")), photoLibraryCleanupHome(QStringLiteral("Pictures/Masters/x.jpg"))});
    EXPECT_EQ(controller->openedDatabaseCount(), 0);
}

TEST(PhotoLibraryCleanup, AMastersRecordsAndItsEmptiedProjectGo)
{
    Library library(QStringLiteral("Pictures/iPhoto Library"));
    // This path also ends in "iPhoto Library", so a match on part of the folder name would reach
    // the wrong library.
    Library other(QStringLiteral("Pictures/Old iPhoto Library"));
    QFile::remove(library.master(QStringLiteral("IMG_1.JPG"))); // the clean removed the photo
    // The preview is expected to arrive here under this name; a copy left by an earlier run would
    // make the check below pass on its own.
    QFile::remove(AppPaths::dataPath() + QStringLiteral("/IMG_1.JPG"));
    const int opened = KypPhotoController::shareInstance()->openedDatabaseCount();
    KypPhotoController::shareInstance()->removeImage({library.master(QStringLiteral("IMG_1.JPG"))});

    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster WHERE uuid = 'M1'")), 0);
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKVersion WHERE uuid = 'V1'")), 0);
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKImportGroup WHERE uuid = 'G1'")), 0);
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKFolder WHERE uuid = 'P1'")), 0);
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKAlbum WHERE folderUuid = 'P1'")), 0);
    EXPECT_EQ(library.proxies(QStringLiteral("SELECT COUNT(*) FROM RKImageProxyState WHERE versionUuid = 'V1'")), 0);
    // Everything else stays.
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKVersion")), 3);
    // Of three albums the two of P1 went, leaving the one of P2. The proxy table drops from two
    // rows to the row of V2.
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKAlbum")), 1);
    EXPECT_EQ(library.proxies(QStringLiteral("SELECT COUNT(*) FROM RKImageProxyState")), 1);
    // The preview leaves the library; the thumbnail's own folder goes, the
    // Thumbnails folder and the other thumbnails stay.
    EXPECT_FALSE(QFileInfo::exists(library.root + QStringLiteral("/Previews/2012/01/IMG_1.JPG")));
    EXPECT_TRUE(QFileInfo::exists(AppPaths::dataPath() + QStringLiteral("/IMG_1.JPG")));
    EXPECT_FALSE(QFileInfo::exists(library.root + QStringLiteral("/Thumbnails/t1")));
    EXPECT_TRUE(QFileInfo::exists(library.root + QStringLiteral("/Thumbnails/t2/thumb.jpg")));
    // The other library is untouched.
    EXPECT_EQ(other.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster")), 3);
    EXPECT_EQ(other.rows(QStringLiteral("SELECT COUNT(*) FROM RKVersion")), 4);
    EXPECT_TRUE(QFileInfo::exists(other.root + QStringLiteral("/Thumbnails/t1/thumb.jpg")));
    // One library was touched, which means two databases: Library.apdb and ImageProxies.apdb.
    EXPECT_EQ(KypPhotoController::shareInstance()->openedDatabaseCount() - opened, 2);
    EXPECT_FALSE(KypPhotoController::shareInstance()->isBusy());
}

TEST(PhotoLibraryCleanup, AProjectThatKeepsMastersKeepsItsGroupFolderAndAlbums)
{
    Library library(QStringLiteral("Pictures/iPhoto Library"));
    // M2 still belongs to P2 and G2, so they must stay. The photo is still on disk here and V3 has
    // no thumbnail row, and neither keeps the records from going.
    KypPhotoController::shareInstance()->removeImage({library.master(QStringLiteral("IMG_3.JPG"))});
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster WHERE uuid = 'M3'")), 0);
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKVersion WHERE uuid = 'V3'")), 0);
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKImportGroup WHERE uuid = 'G2'")), 1);
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKFolder WHERE uuid = 'P2'")), 1);
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKAlbum WHERE folderUuid = 'P2'")), 1);
}

TEST(PhotoLibraryCleanup, TwoLibrariesInOneBatchEachTouchTheirOwnDatabases)
{
    Library first(QStringLiteral("Pictures/iPhoto Library"));
    // Both libraries hold the same uuids and relative paths, so only the root tells them apart.
    // Removing M1 from one and M3 from the other makes any mix-up visible.
    Library second(QStringLiteral("Backup/iPhoto Library"));
    const int opened = KypPhotoController::shareInstance()->openedDatabaseCount();
    KypPhotoController::shareInstance()->removeImage(
        {first.master(QStringLiteral("IMG_1.JPG")), second.master(QStringLiteral("IMG_3.JPG"))});
    // Each library loses only the record of its own path.
    EXPECT_EQ(first.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster WHERE uuid = 'M1'")), 0);
    EXPECT_EQ(first.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster WHERE uuid = 'M3'")), 1);
    EXPECT_EQ(second.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster WHERE uuid = 'M3'")), 0);
    EXPECT_EQ(second.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster WHERE uuid = 'M1'")), 1);
    // Two libraries with two databases each make four.
    EXPECT_EQ(KypPhotoController::shareInstance()->openedDatabaseCount() - opened, 4);
}

TEST(PhotoLibraryCleanup, NullThumbnailAndPathsLeavingTheLibraryRemoveNothing)
{
    Library nullThumb(QStringLiteral("Pictures/iPhoto Library"), QStringLiteral("NULL"));
    KypPhotoController::shareInstance()->removeImage({nullThumb.master(QStringLiteral("IMG_1.JPG"))});
    EXPECT_EQ(nullThumb.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster WHERE uuid = 'M1'")), 0);
    // A null thumbnail taken as an empty path would lead to the Thumbnails folder itself, so the
    // thumbnails of both versions must survive.
    EXPECT_TRUE(QFileInfo::exists(nullThumb.root + QStringLiteral("/Thumbnails/t1/thumb.jpg")));
    EXPECT_TRUE(QFileInfo::exists(nullThumb.root + QStringLiteral("/Thumbnails/t2/thumb.jpg")));

    // A master whose recorded path climbs out of the library is skipped.
    TestFiles::write(photoLibraryCleanupHome(QStringLiteral("outside/IMG_1.JPG")), "not the library's");
    // Three steps up from Masters or Thumbnails lead past the library root and Escape to the test
    // home, so both recorded paths reach the outside folder just written.
    Library escaping(
        QStringLiteral("Escape/iPhoto Library"), QStringLiteral("'../../../outside'"), QStringLiteral("../../../outside/IMG_1.JPG"));
    // The path is spelled as the database records it, so the lookup could match and it is the
    // climb that must stop the removal.
    KypPhotoController::shareInstance()->removeImage({escaping.root + QStringLiteral("/Masters/../../../outside/IMG_1.JPG")});
    EXPECT_EQ(escaping.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster WHERE uuid = 'M1'")), 1);
    EXPECT_TRUE(QFileInfo::exists(photoLibraryCleanupHome(QStringLiteral("outside/IMG_1.JPG"))));
    EXPECT_TRUE(QFileInfo::exists(escaping.root + QStringLiteral("/Thumbnails")));
    EXPECT_FALSE(KypPhotoSqlite::isInsideRoot(QStringLiteral("../x")));
    EXPECT_FALSE(KypPhotoSqlite::isInsideRoot(QStringLiteral("/abs/x")));
    // The first ".." cancels "a" and the second climbs above the root.
    EXPECT_FALSE(KypPhotoSqlite::isInsideRoot(QStringLiteral("a/../../x")));
    // Dots inside a name are no parent step, so searching for ".." anywhere in the text would
    // wrongly reject this path.
    EXPECT_TRUE(KypPhotoSqlite::isInsideRoot(QStringLiteral("a/b..c/x")));
}

TEST(PhotoLibraryCleanup, SecondVersionIsMatchedByItsOriginalName)
{
    // Without its suffix the name is "IMG_2", and with the extension "IMG_2.JPG", which is in the
    // list. The next two calls show that another version number or another extension does not
    // match.
    EXPECT_TRUE(
        KypPhotoController::isDuplicateImage(QStringLiteral("IMG_2 - Version 2"), {QStringLiteral("IMG_2.JPG")}, QStringLiteral("JPG")));
    EXPECT_FALSE(
        KypPhotoController::isDuplicateImage(QStringLiteral("IMG_2 - Version 3"), {QStringLiteral("IMG_2.JPG")}, QStringLiteral("JPG")));
    EXPECT_FALSE(
        KypPhotoController::isDuplicateImage(QStringLiteral("IMG_2 - Version 2"), {QStringLiteral("IMG_2.png")}, QStringLiteral("JPG")));

    Library library(QStringLiteral("Pictures/iPhoto Library"));
    KypPhotoController::shareInstance()->removeImage({library.master(QStringLiteral("IMG_2.JPG"))});
    // The master and its second version both go.
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKVersion WHERE masterUuid = 'M2'")), 0);
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKMaster WHERE uuid = 'M2'")), 0);
    // V2 and V2b went; V1 and V3 remain of the four.
    EXPECT_EQ(library.rows(QStringLiteral("SELECT COUNT(*) FROM RKVersion")), 2);
}

TEST(PhotoLibraryCleanup, ADamagedDatabaseIsReadOnceAndTheSearchEnds)
{
    // The damage a fuzzed library showed: RKMaster's page wiped and
    // RKVersion's rows emptied. Each failed RKMaster lookup then started the
    // RKVersion scan over from its first row, for ever.
    Library library(QStringLiteral("Pictures/iPhoto Library"));
    // The root page numbers are read while the file is still intact, since they locate the bytes
    // to damage.
    const QList<int> roots{library.rows(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'RKVersion'")),
        library.rows(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'RKMaster'"))};
    const int pageSize = library.rows(QStringLiteral("PRAGMA page_size"));
    QByteArray bytes = TestFiles::read(library.libraryDb());
    // Both pages must lie wholly within the file before their bytes are changed.
    ASSERT_GT(bytes.size(), pageSize * qMax(roots.at(0), roots.at(1)));
    // SQLite numbers pages from 1, so page 2 starts at offset pageSize.
    const qsizetype versions = qsizetype(roots.at(0) - 1) * pageSize;
    // Bytes 5 and 6 of a b-tree page header give the start of the cell content, high byte first:
    // 0x0F and 0x40 make 3904. The casts keep a byte above 127 from turning negative.
    const int cells = (quint8(bytes.at(versions + 5)) << 8) | quint8(bytes.at(versions + 6));
    // Header and cell pointers stay, so the page still claims its rows while their content is all
    // zero. With a page of 4096 and cells at 3904, 192 bytes are cleared.
    bytes.replace(versions + cells, pageSize - cells, QByteArray(pageSize - cells, '\0'));
    // Here the header goes too, so RKMaster no longer has a valid b-tree page and lookups in it
    // fail.
    bytes.replace(qsizetype(roots.at(1) - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
    TestFiles::write(library.libraryDb(), bytes);

    // The schema page was left alone, so the database still opens and the damage shows only when
    // the tables are read.
    sqlite3 *db = KypPhotoSqlite::openDatabase(library.libraryDb());
    ASSERT_NE(db, nullptr);
    QList<KypPicDataObj> records;
    // The search runs on its own thread so that an endless loop shows up as a failed wait instead
    // of blocking the test here.
    QThread *worker = QThread::create([&] {
        records = KypPhotoController::shareInstance()->beginSearchFromApp({QStringLiteral("IMG_1.JPG")}, library.root, db, nullptr);
    });
    worker->start();
    EXPECT_TRUE(worker->wait(QDeadlineTimer(20000)));
    // Destroying a QThread that is still running aborts the program, so it is deleted only once
    // finished.
    if (worker->isFinished())
        delete worker;
    KypPhotoSqlite::closeDatabase(db);
    EXPECT_TRUE(records.isEmpty());
}

TEST(PhotoLibraryCleanup, ALibraryDatabaseThatIsNoRegularFileIsNotOpened)
{
    for (const HostileFiles::Kind kind : {HostileFiles::Pipe, HostileFiles::LinkToZero, HostileFiles::Folder}) {
        SCOPED_TRACE(HostileFiles::nameOf(kind));
        const QString path = photoLibraryCleanupHome(QStringLiteral("Pictures/Hostile Library/Database/Library.apdb"));
        HostileFiles::place(kind, path);
        // A marker that is not null and is never dereferenced; finding null afterwards proves that
        // openDatabase() returned it.
        sqlite3 *db = reinterpret_cast<sqlite3 *>(1);
        // Opening a pipe for reading can block until something opens the other end, so the result
        // must show that the call came back.
        ASSERT_TRUE(HostileFiles::endsInTime([&] { db = KypPhotoSqlite::openDatabase(path); }, {path}));
        EXPECT_EQ(db, nullptr);
        // The handle is null here when the check above holds, so closeDatabase() has to accept
        // null.
        KypPhotoSqlite::closeDatabase(db);
        // Each kind is placed at the same path, so it must be free again before the next round.
        HostileFiles::clear(path);
    }
}

} // namespace
