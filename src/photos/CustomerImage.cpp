/*
 * Holds one photo: where it lies, how it was when scanned, and details read from the file on first
 * request and then kept. Removing, moving and copying go through FileRemover with the scanned
 * identity, and a successful move or rename updates path, name and identity together. Thumbnails
 * are decoded on a shared queue and announced on the main thread with kLoadFinish. m_pathLock
 * guards path, name, preview path and identity; m_lock guards the group, EXIF, pixel size,
 * thumbnail and loading flag.
 */
#include "photos/CustomerImage.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sys/stat.h>

#include "photos/ImageArray.h"
#include "photos/SweepCommonFunction.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"
#include "platform/PictureHeader.h"
#include "platform/SystemReason.h"
#include "public/ImageAddation.h"
#include "public/StringAddition.h"

const QString CustomerImage::kLoadFinish = QStringLiteral("LOAD_FINISH");

// The identity is taken here, at creation, because remove(), moveTo() and copy() later hand it to
// FileRemover along with the path. An empty path gets none.
CustomerImagePtr CustomerImage::create(const QString &path)
{
    CustomerImagePtr photo = std::make_shared<CustomerImage>();
    photo->setPath(path);
    photo->setName(StringAddition::lastPathComponent(path));
    if (!path.isEmpty())
        photo->setScanned(ScannedIdentity::of(path));
    return photo;
}

ScannedIdentity CustomerImage::scanned() const
{
    QMutexLocker locker(&m_pathLock);
    return m_scanned;
}

void CustomerImage::setScanned(const ScannedIdentity &scanned)
{
    QMutexLocker locker(&m_pathLock);
    m_scanned = scanned;
}

QString CustomerImage::path() const
{
    QMutexLocker locker(&m_pathLock);
    return m_path;
}

void CustomerImage::setPath(const QString &path)
{
    QMutexLocker locker(&m_pathLock);
    m_path = path;
}

QString CustomerImage::name() const
{
    QMutexLocker locker(&m_pathLock);
    return m_name;
}

void CustomerImage::setName(const QString &name)
{
    QMutexLocker locker(&m_pathLock);
    m_name = name;
}

QString CustomerImage::previewPath() const
{
    QMutexLocker locker(&m_pathLock);
    return m_previewPath;
}

void CustomerImage::setPreviewPath(const QString &path)
{
    QMutexLocker locker(&m_pathLock);
    m_previewPath = path;
}

// The group is held weakly, so this returns null once nobody else owns it.
std::shared_ptr<ImageArray> CustomerImage::array() const
{
    QMutexLocker locker(&m_lock);
    return m_array.lock();
}

void CustomerImage::setArray(const std::shared_ptr<ImageArray> &group)
{
    QMutexLocker locker(&m_lock);
    m_array = group;
}

// Both paths are read under one lock, so the choice between them is consistent.
QString CustomerImage::imagePath() const
{
    QMutexLocker locker(&m_pathLock);
    return m_previewPath.isEmpty() ? m_path : m_previewPath;
}

QVariantMap CustomerImage::exif()
{
    QMutexLocker locker(&m_lock);
    if (!m_exifRead) {
        // The file is read without m_lock, so other threads can use the photo meanwhile. Two
        // threads may both read; the check after relocking keeps whatever was stored first,
        // including a map given through setExif().
        locker.unlock();
        const QVariantMap read = ImageAddation::exif(imagePath());
        locker.relock();
        if (!m_exifRead) {
            m_exif = read;
            m_exifRead = true;
        }
    }
    return m_exif;
}

void CustomerImage::setExif(const QVariantMap &exif)
{
    QMutexLocker locker(&m_lock);
    m_exif = exif;
    m_exifRead = true;
    // The pixel size is derived from these properties, so the next pixelSize() must work it out
    // again.
    m_pixelSizeRead = false;
}

OperationQueue &CustomerImage::imageLoadQueue()
{
    static OperationQueue queue(2);
    return queue;
}

// Returns at once; the thumbnail comes later with kLoadFinish. The flag is checked and set under
// one lock, so calls from several threads queue a single decode.
void CustomerImage::loadImage()
{
    {
        QMutexLocker locker(&m_lock);
        if (!m_thumbnail.empty() || m_loading)
            return;
        m_loading = true;
    }
    // The captured pointer keeps the photo alive until the operation has run. It requires the
    // photo to be owned by a shared_ptr, as create() makes it.
    const CustomerImagePtr self = shared_from_this();
    imageLoadQueue().addOperation([self] {
        const cv::Mat image = PictureHeader::decode(self->imagePath(), cv::IMREAD_COLOR, kThumbnailDecodeSide);
        if (image.empty())
            return; // stays loading: not tried again
        const cv::Mat thumbnail = thumbnailOfImage(image);
        {
            // Flag and thumbnail change together, and before the notice goes out, so a listener
            // already finds the picture.
            QMutexLocker locker(&self->m_lock);
            self->m_loading = false;
            self->m_thumbnail = thumbnail;
        }
        NotificationCenter::defaultCenter().postOnMain(kLoadFinish, QVariant::fromValue(self));
    });
}

bool CustomerImage::loading() const
{
    QMutexLocker locker(&m_lock);
    return m_loading;
}

// Copying a cv::Mat shares its pixels, so a caller that wants to draw on the result must clone it
// first.
cv::Mat CustomerImage::thumbnail() const
{
    QMutexLocker locker(&m_lock);
    return m_thumbnail;
}

cv::Mat CustomerImage::thumbnailOfImage(const cv::Mat &image)
{
    if (image.empty() || image.rows <= 0)
        return {};
    // Dividing as double keeps the ratio: 4000 by 3000 pixels gives 4/3 of kThumbnailHeight. A
    // very narrow picture would round down to width 0, which cv::resize rejects, hence the minimum
    // of 1.
    const int width = std::max(1, int(double(image.cols) / image.rows * kThumbnailHeight));
    cv::Mat thumbnail;
    cv::resize(image, thumbnail, cv::Size(width, kThumbnailHeight), 0, 0, cv::INTER_AREA);
    return thumbnail;
}

qint64 CustomerImage::fileSize()
{
    // Zero also means not read yet, so an empty file or a failed stat is asked again on the next
    // call.
    if (m_size == 0) {
        struct stat st;
        if (::stat(FileName::encode(path()).constData(), &st) == 0)
            m_size = st.st_size;
    }
    return m_size;
}

QDateTime CustomerImage::fileCreateDate()
{
    if (!m_createDateRead) {
        struct statx st;
        if (::statx(AT_FDCWD, FileName::encode(path()).constData(), 0, STATX_BTIME | STATX_MTIME, &st) == 0) {
            // Not every file system records a birth time; the modification time stands in then.
            // Nanoseconds are cut to milliseconds: 987654321 becomes 987.
            if (st.stx_mask & STATX_BTIME)
                m_createDate = QDateTime::fromSecsSinceEpoch(st.stx_btime.tv_sec, Qt::UTC).addMSecs(st.stx_btime.tv_nsec / 1000000);
            else if (st.stx_mask & STATX_MTIME)
                m_createDate = QDateTime::fromSecsSinceEpoch(st.stx_mtime.tv_sec, Qt::UTC).addMSecs(st.stx_mtime.tv_nsec / 1000000);
        }
        // Set even when statx failed, so a missing file is not asked again.
        m_createDateRead = true;
    }
    return m_createDate;
}

QString CustomerImage::sizeString()
{
    return sizeString(nullptr, nullptr);
}

// Either pointer may be null. A photo of 4000 by 3000 pixels gives "4000*3000".
QString CustomerImage::sizeString(qint64 *width, qint64 *height)
{
    const auto [w, h] = pixelSize();
    if (width)
        *width = w;
    if (height)
        *height = h;
    return QStringLiteral("%1*%2").arg(w).arg(h);
}

std::pair<qint64, qint64> CustomerImage::pixelSize()
{
    {
        QMutexLocker locker(&m_lock);
        if (m_pixelSizeRead)
            return m_pixelSize;
    }
    // exif() takes m_lock itself, which is why the block above releases it first.
    exif(); // read once
    QMutexLocker locker(&m_lock);
    const QVariantMap &properties = m_exif;
    // A missing property converts to 0, so a photo without readable dimensions reports 0 by 0.
    qint64 w = properties.value(QStringLiteral("PixelWidth")).toLongLong();
    qint64 h = properties.value(QStringLiteral("PixelHeight")).toLongLong();
    const qint64 orientation = properties.value(QStringLiteral("Orientation")).toLongLong();
    if (orientation == 6 || orientation == 7 || orientation == 8)
        std::swap(w, h);
    m_pixelSize = {w, h};
    m_pixelSizeRead = true;
    return m_pixelSize;
}

bool CustomerImage::remove(bool toTrash, QString *why)
{
    FileRemover &remover = FileRemover::instance();
    const QString file = path();
    const ScannedIdentity seen = scanned();
    const bool gone = toTrash ? remover.moveScannedToTrash(file, seen, nullptr, why) : remover.removeScanned(file, seen, why);
    // A photo that stays keeps the preview it is shown by.
    const QString preview = previewPath();
    // The result covers the photo alone; a preview that could not be removed is not reported.
    if (gone && !preview.isEmpty())
        remover.removeItem(preview);
    return gone;
}

bool CustomerImage::moveTo(const QString &folder, const QString &name, QString *why)
{
    const QString target = folder + QLatin1Char('/') + name;
    // Only the photo as scanned, never over an existing file; across file
    // systems a change during the copy keeps the photo where it was.
    int error = 0;
    QString reason;
    if (!FileRemover::instance().moveScannedTo(path(), scanned(), folder, name, &reason, &error)) {
        // A system error number gets our own wording; without one, the remover's text is passed
        // on.
        if (why)
            *why = error != 0 ? reasonOfError(error) : reason;
        return false;
    }
    // A copy is another file: it is what a later clean may remove.
    const ScannedIdentity moved = ScannedIdentity::of(target);
    // On failure nothing above has touched the fields. Here all three change under one lock, so no
    // reader sees the new path with the old name.
    QMutexLocker locker(&m_pathLock);
    m_path = target;
    m_name = name;
    m_scanned = moved;
    return true;
}

// An empty folder fails without filling why.
bool CustomerImage::move(const QString &folder, QString *why)
{
    if (folder.isEmpty())
        return false;
    return moveTo(folder, SweepCommonFunction::extendName(name(), folder), why);
}

// The photo itself keeps its path, name and identity. The copied path is written only on success.
bool CustomerImage::copy(const QString &folder, QString *why, QString *copied)
{
    if (folder.isEmpty())
        return false;
    // The local variable hides the method, hence this->name().
    const QString name = SweepCommonFunction::extendName(this->name(), folder);
    // Made under a private name and named once complete: a name taken
    // meanwhile, or a photo changed since the scan or during the copy, fails it.
    int error = 0;
    QString reason;
    if (!FileRemover::instance().copyScanned(path(), scanned(), folder, name, &reason, &error)) {
        if (why)
            *why = error != 0 ? reasonOfError(error) : reason;
        return false;
    }
    if (copied)
        *copied = folder + QLatin1Char('/') + name;
    return true;
}

QString CustomerImage::reasonOfError(int error)
{
    // A disk state that SystemReason recognises takes precedence over the wordings below.
    if (const QString state = SystemReason::diskState(error); !state.isEmpty())
        return state;
    switch (error) {
    case EEXIST:
        return QStringLiteral("a file with that name is already there");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission was denied");
    case ENOENT:
        return QStringLiteral("the photo or the folder is gone");
    case ENOTDIR:
        return QStringLiteral("a part of the path is not a folder");
    case ELOOP:
        return QStringLiteral("a folder on the way to it is a link");
    case ENOTSUP:
        return QStringLiteral("it is not a plain file");
    case EIO:
        return QStringLiteral("the disk reported an error");
    default:
        return QStringLiteral("the system refused it");
    }
}

bool CustomerImage::rename(const QString &newName)
{
    // With a slash the name would lead into another folder.
    if (newName.isEmpty() || newName.contains(QLatin1Char('/')))
        return false;
    const QString current = path();
    const QString extension = StringAddition::pathExtension(current);
    QString name = newName;
    // Typing "beach" for a jpg photo gives "beach.jpg", while "beach.jpg" stays as typed. With no
    // extension, endsWith() is true and nothing is added.
    if (!name.endsWith(extension))
        name = QStringLiteral("%1.%2").arg(newName, extension);
    const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
    // "/pics/a.jpg" has its last slash at 5 and gives "/pics". For "/a.jpg" the part before the
    // slash would be empty, so the root is named outright.
    const QString folder = slash <= 0 ? QStringLiteral("/") : current.left(slash);
    return moveTo(folder, SweepCommonFunction::extendName(name, folder), nullptr);
}

// Descending; the variants ending in 2 ascend. All the comparisons are strict, as std::sort
// requires: equal photos give false both ways.
bool CustomerImage::sortByName(const CustomerImagePtr &a, const CustomerImagePtr &b)
{
    return a->name().compare(b->name()) > 0;
}

bool CustomerImage::sortByName2(const CustomerImagePtr &a, const CustomerImagePtr &b)
{
    return a->name().compare(b->name()) < 0;
}

// The first comparison of a photo may read its size from disk; later ones use the kept value.
bool CustomerImage::sortBySize(const CustomerImagePtr &a, const CustomerImagePtr &b)
{
    return a->fileSize() > b->fileSize();
}

bool CustomerImage::sortBySize2(const CustomerImagePtr &a, const CustomerImagePtr &b)
{
    return a->fileSize() < b->fileSize();
}

bool CustomerImage::sortByDate(const CustomerImagePtr &a, const CustomerImagePtr &b)
{
    return a->fileCreateDate() > b->fileCreateDate();
}

bool CustomerImage::sortByDate2(const CustomerImagePtr &a, const CustomerImagePtr &b)
{
    return a->fileCreateDate() < b->fileCreateDate();
}

// The largest face distance comes first.
bool CustomerImage::compareWithSort(const CustomerImagePtr &a, const CustomerImagePtr &b)
{
    return a->faceDistance() > b->faceDistance();
}
