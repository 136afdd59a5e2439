#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QStringList>
#include <memory>
#include <opencv2/core.hpp>

#include "photos/CustomerImage.h"

class ImageArray;
using ImageArrayPtr = std::shared_ptr<ImageArray>;
using ImageArrayList = QList<ImageArrayPtr>;

// One group of look-alike photos; the first photo is the one newcomers were
// compared with. Threads: the photo list is guarded, so the clean's worker
// and the screens may both use a group.
class ImageArray
{
public:
    enum SelectType { kSelectNone = 0, kSelectAuto = 1, kSelectNewest = 2, kSelectOldest = 3 };

    static ImageArrayPtr create(const CustomerImageList &images = CustomerImageList());
    ImageArray() = default;
    ImageArray(const ImageArray &) = delete;
    ImageArray &operator=(const ImageArray &) = delete;

    CustomerImageList images() const;
    void setImages(const CustomerImageList &images);
    void append(const CustomerImagePtr &photo);
    void removeImage(const CustomerImagePtr &photo);
    qsizetype count() const;
    // The photo newcomers are compared with; nullptr when empty.
    CustomerImagePtr first() const;

    // BGR pixels of the first photo, made in the exact-copy mode.
    cv::Mat thumbnail() const;
    void setThumbnail(const cv::Mat &thumbnail);

    int selectType() const;
    // Records how the checks were made without touching them (-1 by hand,
    // 4 none checked by hand).
    void setSelectType(int type);
    // Unchecks every photo, then checks by the rule: 1 the copies by their
    // names (never every photo: the first then stays unchecked), 2 the
    // newest, 3 the oldest (nothing when every photo shares the date).
    void setSelectWithType(int type);
    // Rule 1 with its checks found elsewhere (off the main thread), one per
    // photo in order.
    void setAutoChecks(const QList<bool> &derived);
    // Which path names the copy: 1 the first, 2 the second, 0 neither.
    static int comparePath(const QString &path1, const QString &path2);
    // Every text of a occurs inside some text of b.
    static bool arrayContain(const QStringList &a, const QStringList &b);

    qint64 selectCount() const;
    // Sum of fileSize of the shown photos.
    qint64 size() const;
    // The latest creation date among the shown photos; invalid when none.
    QDateTime date() const;
    // key 0 name, 1 size, 2 date; asc true: Z to A, largest, newest first.
    void sortImages(int key, bool asc);

    // Group orders: a goes before b.
    static bool sortBySize(const ImageArrayPtr &a, const ImageArrayPtr &b);
    static bool sortBySize2(const ImageArrayPtr &a, const ImageArrayPtr &b);
    static bool sortByDate(const ImageArrayPtr &a, const ImageArrayPtr &b);
    static bool sortByDate2(const ImageArrayPtr &a, const ImageArrayPtr &b);
    // The count keeps the order.
    static bool sortByCount(const ImageArrayPtr &a, const ImageArrayPtr &b);
    static bool sortByCount2(const ImageArrayPtr &a, const ImageArrayPtr &b);

private:
    mutable QMutex m_lock;
    CustomerImageList m_images;
    cv::Mat m_thumbnail;
    int m_selectType = kSelectNone;
};

Q_DECLARE_METATYPE(ImageArrayPtr)
