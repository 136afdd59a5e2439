#pragma once

#include <QList>
#include <QMutex>
#include <QStringList>

#include "photos/KypPicDataObj.h"

// The clean-up of photo libraries: for removed photos that were master files
// inside an iPhoto or Aperture library (a path with "iPhoto" or "Aperture"
// and "/Masters"), deletes their records from the library's databases and
// takes their previews and thumbnails out of the library.
//
// Batches: removeImage() queues the paths and runs batches on the caller's
// thread until the queue is empty; a call while a batch runs only queues (the
// running batch takes the paths next). The databases of a library are opened
// for its root in one batch and closed after it.
class KypPhotoController
{
public:
    static const QString kCleanFinish;

    static KypPhotoController *shareInstance();
    KypPhotoController() = default;

    void removeImage(const QStringList &paths);
    bool isBusy() const;
    // Databases opened by the batches of this process (tests).
    int openedDatabaseCount() const;

    // The batch steps.
    void cleanPhotoArray();
    void searchWithArray(const QStringList &paths);
    void searchImage();
    // One library root per batch path with "/Masters": the part before it.
    QStringList localAppPath() const;
    // Records of the root whose files are among the names and the batch.
    QList<KypPicDataObj> beginSearchFromApp(
        const QStringList &names, const QString &root, struct sqlite3 *library, struct sqlite3 *proxies) const;
    // The version's original name holds " - Version 2" and the part before
    // it, with the file's extension, is one of the names.
    static bool isDuplicateImage(const QString &originalFileName, const QStringList &names, const QString &extension);
    void finish();

private:
    mutable QMutex m_lock;
    QStringList m_photoArray;
    QStringList m_allPhotoArray;
    QStringList m_apertureArray;
    QStringList m_iPhotoArray;
    bool m_busy = false;
    int m_openedDatabases = 0;
};
