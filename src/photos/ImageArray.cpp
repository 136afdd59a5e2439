/*
 * Holds the photos of one group and works out their checks, their order and the group's totals.
 * The list, the group thumbnail and the select type are reached under m_lock, except in create(),
 * whose group nobody else has yet. Longer methods take a copy through images() and walk it
 * unlocked, so file reads do not hold up other threads. The checks live in the photos, not in the
 * group, so selectCount() counts them afresh.
 */
#include "photos/ImageArray.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/FileName.h"
#include "public/DerivedCopyRule.h"
#include "public/ItemSort.h"

namespace {

// The creation date read now, not the record's cached one.
QDateTime creationDateNow(const QString &path)
{
    struct statx st;
    // The flags are 0, so a symbolic link is followed and its target's dates are read.
    if (::statx(AT_FDCWD, FileName::encode(path).constData(), 0, STATX_BTIME | STATX_MTIME, &st) != 0)
        return {};
    // Not every file system records a birth time; the returned mask tells whether stx_btime was
    // filled.
    const struct statx_timestamp &t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    // Nanoseconds are cut to milliseconds (123456789 becomes 123), so files made within the same
    // millisecond count as equally old.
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
    // Compares the shared pointers, so only this very record goes, not another one with the same
    // path; an absent photo changes nothing.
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
    // Copying a cv::Mat shares its pixels, so a caller who wants to draw on the result must clone
    // it first.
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
    if (type == kSelectAuto) {
        QStringList paths;
        for (const CustomerImagePtr &photo : images())
            paths << photo->path();
        // The paths were gathered in list order, which setAutoChecks() relies on to pair each
        // answer with its photo.
        setAutoChecks(DerivedCopyRule::derivedCopies(paths));
        return;
    }
    {
        // The lock ends with this block because images() takes it again, and a plain QMutex would
        // deadlock.
        QMutexLocker locker(&m_lock);
        m_selectType = type;
    }
    const CustomerImageList photos = images();
    // Cleared first, so that the early returns below leave the group with nothing checked.
    for (const CustomerImagePtr &photo : photos)
        photo->setIsCheck(false);
    if (type == kSelectNewest || type == kSelectOldest) {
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
        // Every photo that shares the wanted date is checked: with days 1, 3 and 3, newest checks
        // the last two and oldest checks the first.
        for (qsizetype i = 0; i < photos.size(); ++i)
            photos[i]->setIsCheck(dates[i] == wanted);
    }
}

void ImageArray::setAutoChecks(const QList<bool> &derived)
{
    {
        QMutexLocker locker(&m_lock);
        m_selectType = kSelectAuto;
    }
    const CustomerImageList photos = images();
    // value() gives false past the end, so a list of answers that is too short leaves the
    // remaining photos unchecked.
    for (qsizetype i = 0; i < photos.size(); ++i)
        photos[i]->setIsCheck(derived.value(i));
    // Name containments can run in a circle; one photo always stays.
    if (!photos.isEmpty() && selectCount() == photos.size())
        photos.first()->setIsCheck(false);
}

int ImageArray::comparePath(const QString &path1, const QString &path2)
{
    return DerivedCopyRule::comparePath(path1, path2);
}

bool ImageArray::arrayContain(const QStringList &a, const QStringList &b)
{
    return DerivedCopyRule::arrayContain(a, b);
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
        // fileSize() may have to read the file when the size is still 0, so the first total can
        // touch the disk.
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
        // The result starts out invalid, so the first valid date is taken without a comparison;
        // photos without a valid date are passed over.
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
        // An unknown key leaves the order as it is.
        return;
    }
    CustomerImageList photos = images();
    ItemSort::sort(photos, before);
    setImages(photos);
}

bool ImageArray::sortBySize(const ImageArrayPtr &a, const ImageArrayPtr &b)
{
    // The totals are summed anew for each comparison, so sorting groups walks the photo lists many
    // times.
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
    // False both ways makes any two groups equal, which a stable sort answers by leaving them in
    // place.
    return false;
}

bool ImageArray::sortByCount2(const ImageArrayPtr &, const ImageArrayPtr &)
{
    return false;
}
