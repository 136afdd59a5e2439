/*
 * Finds the photo library database records that belong to removed photos and hands them to
 * KypPhotoSqlite for deletion. removeImage() queues paths and cleanPhotoArray() works through them
 * in batches on the calling thread; a call that arrives while m_busy is set only adds its paths.
 * For each batch, searchImage() sorts the paths by library, opens that library's databases,
 * collects the matching records and passes them on. m_lock guards the queue, the busy flag and the
 * counter, and is not held during database work.
 */
#include "photos/KypPhotoController.h"

#include <sqlite3.h>

#include "photos/KypPhotoSqlite.h"
#include "platform/ConsoleLog.h"
#include "platform/NotificationCenter.h"
#include "platform/SharedInstance.h"
#include "public/StringAddition.h"

const QString KypPhotoController::kCleanFinish = QStringLiteral("photo_clean_finish");

namespace {

QString folderOf(const QString &path)
{
    // "a/b.jpg" gives "a"; a bare file name gives an empty string.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString databasePath(const QString &root, const char *name)
{
    return QStringLiteral("%1/Database/apdb/%2").arg(root, QString::fromLatin1(name));
}

} // namespace

KypPhotoController *KypPhotoController::shareInstance()
{
    static SharedInstance<KypPhotoController> shared([] { return new KypPhotoController(); });
    return shared.get();
}

bool KypPhotoController::isBusy() const
{
    QMutexLocker locker(&m_lock);
    return m_busy;
}

int KypPhotoController::openedDatabaseCount() const
{
    QMutexLocker locker(&m_lock);
    return m_openedDatabases;
}

void KypPhotoController::removeImage(const QStringList &paths)
{
    {
        QMutexLocker locker(&m_lock);
        m_photoArray += paths;
        // A running batch takes these paths next.
        if (m_busy)
            return;
    }
    cleanPhotoArray();
}

void KypPhotoController::cleanPhotoArray()
{
    for (;;) {
        QStringList batch;
        {
            QMutexLocker locker(&m_lock);
            // The empty check and the reset of m_busy share one lock. A path added by another
            // thread is therefore either seen here, or its caller finds m_busy false and starts a
            // run itself; with two separate locks it could stay queued with nobody to take it.
            if (m_photoArray.isEmpty()) {
                m_busy = false;
                return;
            }
            m_busy = true;
            batch = m_photoArray;
            m_photoArray.clear();
        }
        // Called without the lock, since the steps below take it themselves and removeImage() must
        // be able to queue more paths meanwhile.
        searchWithArray(batch);
    }
}

void KypPhotoController::searchWithArray(const QStringList &paths)
{
    {
        QMutexLocker locker(&m_lock);
        m_allPhotoArray = paths;
    }
    searchImage();
}

QStringList KypPhotoController::localAppPath() const
{
    QStringList roots;
    for (const QString &path : m_allPhotoArray) {
        // Cuts at the first match: "/p/Lib/Masters/2012/a.jpg" gives the root "/p/Lib". A path
        // without that folder belongs to no library here and adds no root.
        const qsizetype at = path.indexOf(QLatin1String("/Masters"));
        if (at >= 0)
            roots.append(path.left(at));
    }
    return roots;
}

void KypPhotoController::searchImage()
{
    m_apertureArray.clear();
    m_iPhotoArray.clear();
    for (const QString &path : std::as_const(m_allPhotoArray)) {
        // Only the file names are kept for matching; the full paths stay in m_allPhotoArray for
        // the stricter test in beginSearchFromApp(). A path holding both words goes to the first
        // list.
        if (path.contains(QLatin1String("Aperture")))
            m_apertureArray.append(StringAddition::lastPathComponent(path));
        else if (path.contains(QLatin1String("iPhoto")))
            m_iPhotoArray.append(StringAddition::lastPathComponent(path));
    }
    for (const QString &root : localAppPath()) {
        const QStringList *names = nullptr;
        if (root.contains(QLatin1String("Aperture")) && !m_apertureArray.isEmpty())
            names = &m_apertureArray;
        else if (root.contains(QLatin1String("iPhoto")) && !m_iPhotoArray.isEmpty())
            names = &m_iPhotoArray;
        // A root of neither kind, or one whose list is empty, is skipped before any database is
        // opened.
        if (!names)
            continue;
        // This library's own databases, for this batch only.
        sqlite3 *library = KypPhotoSqlite::openDatabase(databasePath(root, "Library.apdb"));
        sqlite3 *proxies = KypPhotoSqlite::openDatabase(databasePath(root, "ImageProxies.apdb"));
        {
            QMutexLocker locker(&m_lock);
            // Counts successful opens over all batches; closing a database does not lower it.
            m_openedDatabases += (library ? 1 : 0) + (proxies ? 1 : 0);
        }
        // Records are collected before anything is deleted, and both steps use the same two
        // handles, so these may be closed only afterwards.
        QList<KypPicDataObj> records = beginSearchFromApp(*names, root, library, proxies);
        KypPhotoSqlite(root).deleteImagesData(records, library, proxies);
        KypPhotoSqlite::closeDatabase(proxies);
        KypPhotoSqlite::closeDatabase(library);
    }
    // Posted once per batch, even when no path lay in a library. m_busy is still set here;
    // cleanPhotoArray() clears it once the queue is empty.
    NotificationCenter::defaultCenter().post(kCleanFinish);
    finish();
}

void KypPhotoController::finish()
{
    QMutexLocker locker(&m_lock);
    m_allPhotoArray.clear();
}

bool KypPhotoController::isDuplicateImage(const QString &originalFileName, const QStringList &names, const QString &extension)
{
    // "IMG_1 - Version 2" with the extension "jpg" is a duplicate when names holds "IMG_1.jpg".
    // Text after the marker is ignored.
    const qsizetype at = originalFileName.indexOf(QLatin1String(" - Version 2"));
    if (at < 0)
        return false;
    return names.contains(originalFileName.left(at) + QLatin1Char('.') + extension);
}

QList<KypPicDataObj> KypPhotoController::beginSearchFromApp(
    const QStringList &names, const QString &root, sqlite3 *library, sqlite3 *proxies) const
{
    QList<KypPicDataObj> records;
    // Without the library there are no rows to read; a missing proxies database only leaves the
    // preview and thumbnail paths empty.
    if (!library)
        return records;
    const KypPhotoSqlite sqlite(root);
    const QString version = QStringLiteral("RKVersion");
    const QList<QVariantMap> rows = sqlite.getDeleteInfo(version, QString(), QString(), library);
    for (const QVariantMap &row : rows) {
        const QString imagePath = row.value(QStringLiteral("imagePath")).toString();
        const QString fileName = row.value(QStringLiteral("fileName")).toString();
        const QString folder = folderOf(imagePath);
        // The folder comes from imagePath and the last part from fileName: "2012/05/a.jpg" with
        // "b.jpg" gives "2012/05/b.jpg".
        const QString c = folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName;
        // The path comes from the database and ends up in a record meant for deletion, so it is
        // checked before it is joined to the root.
        if (!KypPhotoSqlite::isInsideRoot(c)) {
            ConsoleLog::log(QStringLiteral("A photo library record points outside its library and was skipped: %1").arg(c));
            continue;
        }
        KypPicDataObj record;
        record.isMasterFile = row.value(QStringLiteral("isMasterFile")).toBool();
        const QString f
            = QStringLiteral("%1/%2/%3").arg(root, record.isMasterFile ? QStringLiteral("Masters") : QStringLiteral("Thumbnails"), c);
        record.dirPath = folderOf(f);
        record.name = StringAddition::lastPathComponent(f);
        record.projectUuid = row.value(QStringLiteral("projectUuid")).toString();
        record.improtGroupId = row.value(QStringLiteral("importGroupUuid")).toString();
        record.masterUuid = row.value(QStringLiteral("masterUuid")).toString();
        record.versionUuid = row.value(QStringLiteral("uuid")).toString();
        record.subUuid = row.value(QStringLiteral("subUuid")).toString();
        record.appName = root;
        record.isInTrash = row.value(QStringLiteral("isInTrash")).toString() == QLatin1String("1");
        // The previews belong to the master's first version.
        QString firstVersion;
        for (const QVariantMap &other : sqlite.getDeleteInfo(version, QStringLiteral("masterUuid"), record.masterUuid, library)) {
            // If no version of the master is numbered 1, firstVersion stays empty and the record
            // gets no preview or thumbnail path.
            if (other.value(QStringLiteral("versionNumber")).toString() == QLatin1String("1"))
                firstVersion = other.value(QStringLiteral("uuid")).toString();
        }
        if (!firstVersion.isEmpty() && proxies) {
            const QList<QVariantMap> states
                = sqlite.getDeleteInfo(QStringLiteral("RKImageProxyState"), QStringLiteral("versionUuid"), firstVersion, proxies);
            if (!states.isEmpty()) {
                record.previewImagePath = QStringLiteral("%1/Previews/%2").arg(root, c);
                const QString thumbnail = states.last().value(QStringLiteral("thumbnailPath")).toString();
                // The column can hold the word NULL as text, which must not become a file name. A
                // path that fails the root check is dropped too, but the record itself stays.
                if (thumbnail != QLatin1String("NULL") && KypPhotoSqlite::isInsideRoot(thumbnail))
                    record.thumbnailPath = QStringLiteral("%1/Thumbnails/%2").arg(root, thumbnail);
            }
        }
        // Noted while the record is built, before deleteImagesData() gets it, so the record
        // carries what lay on disk at that moment. For the thumbnail it is the folder that is
        // noted, not the file.
        record.fileScanned = ScannedIdentity::of(f);
        if (!record.previewImagePath.isEmpty())
            record.previewScanned = ScannedIdentity::of(record.previewImagePath);
        if (!record.thumbnailPath.isEmpty())
            record.thumbnailFolderScanned = ScannedIdentity::of(folderOf(record.thumbnailPath));
        // A name alone could match a photo of the same name in another folder, so the full path
        // must be in the batch as well.
        const bool named = names.contains(record.name) && m_allPhotoArray.contains(f);
        const bool version2
            = isDuplicateImage(row.value(QStringLiteral("originalFileName")).toString(), names, StringAddition::pathExtension(fileName));
        if (named || version2)
            records.append(record);
    }
    return records;
}
