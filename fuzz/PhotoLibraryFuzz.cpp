// Photo-library databases from the user's disk: the bytes become a library's
// record database, whose records are read and matched as a clean-up would.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sqlite3.h>

#include "photos/KypPhotoController.h"
#include "photos/KypPhotoSqlite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir root;
    const QString library = root.path() + QStringLiteral("/iPhoto Library");
    const QString database = library + QStringLiteral("/Database/apdb/Library.apdb");
    QDir().mkpath(library + QStringLiteral("/Database/apdb"));
    {
        QFile file(database);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    sqlite3 *db = KypPhotoSqlite::openDatabase(database);
    if (!db)
        return 0;
    const QList<KypPicDataObj> records
        = KypPhotoController::shareInstance()->beginSearchFromApp({QStringLiteral("IMG_1.JPG")}, library, db, nullptr);
    // Every record found names a file inside the library.
    for (const KypPicDataObj &record : records) {
        if (!record.dirPath.startsWith(library + QLatin1Char('/')) || record.dirPath.contains(QLatin1String("/../")))
            std::abort();
    }
    KypPhotoSqlite::closeDatabase(db);
    return 0;
}
