#include "photos/ImageArray.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/FileName.h"
#include "public/ItemSort.h"

namespace {

QString withoutExtension(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.left(dot) : path;
}

// The creation date read now, not the record's cached one.
QDateTime creationDateNow(const QString &path)
{
    struct statx st;
    if (::statx(AT_FDCWD, FileName::encode(path).constData(), 0, STATX_BTIME | STATX_MTIME, &st) != 0)
        return {};
    const struct statx_timestamp &t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    return QDateTime::fromSecsSinceEpoch(t.tv_sec, Qt::UTC).addMSecs(t.tv_nsec / 1000000);
}

} // namespace

ImageArrayPtr ImageArray::create(const CustomerImageList &images)
{
    ImageArrayPtr group = std::make_shared<ImageArray>();
    group->m_images = images;
    return group;
}

CustomerImageList ImageArray::images() const
{
    QMutexLocker locker(&m_lock);
    return m_images;
}

void ImageArray::setImages(const CustomerImageList &images)
{
    QMutexLocker locker(&m_lock);
    m_images = images;
}

void ImageArray::append(const CustomerImagePtr &photo)
{
    QMutexLocker locker(&m_lock);
    m_images.append(photo);
}

void ImageArray::removeImage(const CustomerImagePtr &photo)
{
    QMutexLocker locker(&m_lock);
    m_images.removeAll(photo);
}

qsizetype ImageArray::count() const
{
    QMutexLocker locker(&m_lock);
    return m_images.size();
}

CustomerImagePtr ImageArray::first() const
{
    QMutexLocker locker(&m_lock);
    return m_images.isEmpty() ? nullptr : m_images.first();
}

cv::Mat ImageArray::thumbnail() const
{
    QMutexLocker locker(&m_lock);
    return m_thumbnail;
}

void ImageArray::setThumbnail(const cv::Mat &thumbnail)
{
    QMutexLocker locker(&m_lock);
    m_thumbnail = thumbnail;
}

int ImageArray::selectType() const
{
    QMutexLocker locker(&m_lock);
    return m_selectType;
}

void ImageArray::setSelectType(int type)
{
    QMutexLocker locker(&m_lock);
    m_selectType = type;
}

void ImageArray::setSelectWithType(int type)
{
    {
        QMutexLocker locker(&m_lock);
        m_selectType = type;
    }
    const CustomerImageList photos = images();
    for (const CustomerImagePtr &photo : photos)
        photo->setIsCheck(false);
    if (type == kSelectAuto) {
        for (qsizetype i = 0; i < photos.size(); ++i) {
            for (qsizetype j = i + 1; j < photos.size(); ++j) {
                const int copy = comparePath(photos[i]->path(), photos[j]->path());
                if (copy == 1)
                    photos[i]->setIsCheck(true);
                else if (copy == 2)
                    photos[j]->setIsCheck(true);
            }
        }
        // Name containments can run in a circle; one photo always stays.
        if (!photos.isEmpty() && selectCount() == photos.size())
            photos.first()->setIsCheck(false);
    } else if (type == kSelectNewest || type == kSelectOldest) {
        QList<QDateTime> dates;
        for (const CustomerImagePtr &photo : photos)
            dates.append(creationDateNow(photo->path()));
        if (dates.isEmpty())
            return;
        QDateTime wanted = dates.first();
        for (const QDateTime &date : dates) {
            if (type == kSelectNewest ? date > wanted : date < wanted)
                wanted = date;
        }
        if (std::all_of(dates.begin(), dates.end(), [&wanted](const QDateTime &date) { return date == wanted; }))
            return;
        for (qsizetype i = 0; i < photos.size(); ++i)
            photos[i]->setIsCheck(dates[i] == wanted);
    }
}

int ImageArray::comparePath(const QString &path1, const QString &path2)
{
    const QString p = withoutExtension(path1);
    const QString q = withoutExtension(path2);
    if (p.contains(q))
        return 1;
    if (q.contains(p))
        return 2;
    const QStringList pParts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList qParts = q.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (arrayContain(pParts, qParts))
        return 2;
    if (arrayContain(qParts, pParts))
        return 1;
    return 0;
}

bool ImageArray::arrayContain(const QStringList &a, const QStringList &b)
{
    for (const QString &text : a) {
        if (!std::any_of(b.begin(), b.end(), [&text](const QString &other) { return other.contains(text); }))
            return false;
    }
    return true;
}

qint64 ImageArray::selectCount() const
{
    qint64 count = 0;
    for (const CustomerImagePtr &photo : images())
        count += photo->isCheck() ? 1 : 0;
    return count;
}

qint64 ImageArray::size() const
{
    qint64 total = 0;
    for (const CustomerImagePtr &photo : images()) {
        if (photo->isShow())
            total += photo->fileSize();
    }
    return total;
}

QDateTime ImageArray::date() const
{
    QDateTime latest;
    for (const CustomerImagePtr &photo : images()) {
        if (!photo->isShow())
            continue;
        const QDateTime date = photo->fileCreateDate();
        if (date.isValid() && (!latest.isValid() || date > latest))
            latest = date;
    }
    return latest;
}

void ImageArray::sortImages(int key, bool asc)
{
    using Before = bool (*)(const CustomerImagePtr &, const CustomerImagePtr &);
    Before before = nullptr;
    switch (key) {
    case 0:
        before = asc ? &CustomerImage::sortByName : &CustomerImage::sortByName2;
        break;
    case 1:
        before = asc ? &CustomerImage::sortBySize : &CustomerImage::sortBySize2;
        break;
    case 2:
        before = asc ? &CustomerImage::sortByDate : &CustomerImage::sortByDate2;
        break;
    default:
        return;
    }
    CustomerImageList photos = images();
    ItemSort::sort(photos, before);
    setImages(photos);
}

bool ImageArray::sortBySize(const ImageArrayPtr &a, const ImageArrayPtr &b)
{
    return a->size() > b->size();
}

bool ImageArray::sortBySize2(const ImageArrayPtr &a, const ImageArrayPtr &b)
{
    return a->size() < b->size();
}

bool ImageArray::sortByDate(const ImageArrayPtr &a, const ImageArrayPtr &b)
{
    return a->date() > b->date();
}

bool ImageArray::sortByDate2(const ImageArrayPtr &a, const ImageArrayPtr &b)
{
    return a->date() < b->date();
}

bool ImageArray::sortByCount(const ImageArrayPtr &, const ImageArrayPtr &)
{
    return false;
}

bool ImageArray::sortByCount2(const ImageArrayPtr &, const ImageArrayPtr &)
{
    return false;
}
