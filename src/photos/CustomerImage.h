#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <memory>
#include <opencv2/core.hpp>
#include <utility>

#include "photos/HistogramSimilarity.h"
#include "platform/ScannedIdentity.h"

class ImageArray;
class OperationQueue;
class CustomerImage;
using CustomerImagePtr = std::shared_ptr<CustomerImage>;
using CustomerImageList = QList<CustomerImagePtr>;

// One found photo. The engine fills it on its worker; the screens read it and
// check it on the main thread. A raw photo reads its pixels, sizes, dates and
// faces through its cached preview (imagePath()).
//
// Threads: isCheck, isShow, the thumbnail, the loading flag, the group, the
// path, the name and the preview path are safe from any thread (thumbnail
// loads and totals read the path while a rename or move changes it on the
// main thread); the other fields are written by the scan before the photo is
// published and by the screens afterwards.
class CustomerImage : public std::enable_shared_from_this<CustomerImage>
{
public:
    // Posted on the main thread with the photo once its thumbnail is loaded.
    static const QString kLoadFinish;
    // Thumbnails are this many points (pixels) high.
    static constexpr int kThumbnailHeight = 100;
    // A thumbnail's picture is decoded scaled down while its shorter side
    // keeps this many pixels.
    static constexpr int kThumbnailDecodeSide = 2 * kThumbnailHeight;

    // A record made for a path notes what the file is now (see scanned()).
    static CustomerImagePtr create(const QString &path = QString());
    CustomerImage() = default;
    CustomerImage(const CustomerImage &) = delete;
    CustomerImage &operator=(const CustomerImage &) = delete;

    QString path() const;
    void setPath(const QString &path);
    QString name() const;
    void setName(const QString &name);
    // What the file was when the scan found it (kind, device, inode, size and
    // time); a clean removes it only while it still is that.
    ScannedIdentity scanned() const;
    void setScanned(const ScannedIdentity &scanned);
    // 0 until known; fileSize() fills it.
    qint64 size() const { return m_size; }
    void setSize(qint64 size) { m_size = size; }
    QString md5() const { return m_md5; }
    void setMd5(const QString &md5) { m_md5 = md5; }
    // Distance to its group's first photo when it joined by similarity.
    float hisValue() const { return m_hisValue; }
    void setHisValue(float value) { m_hisValue = value; }
    QString previewPath() const;
    void setPreviewPath(const QString &path);
    // Invalid when the photo records none (or it was not read yet).
    QDateTime capDate() const { return m_capDate; }
    void setCapDate(const QDateTime &date) { m_capDate = date; }
    bool capDateRead() const { return m_capDateRead; }
    void setCapDateRead(bool read) { m_capDateRead = read; }
    bool isCheck() const { return m_isCheck.load(); }
    void setIsCheck(bool check) { m_isCheck = check; }
    bool isShow() const { return m_isShow.load(); }
    void setIsShow(bool show) { m_isShow = show; }
    bool smartSelect() const { return m_smartSelect; }
    void setSmartSelect(bool flag) { m_smartSelect = flag; }
    qint64 faceCount() const { return m_faceCount; }
    void setFaceCount(qint64 count) { m_faceCount = count; }
    qint64 faceDistance() const { return m_faceDistance; }
    void setFaceDistance(qint64 distance) { m_faceDistance = distance; }
    // The grey histogram (empty when missing); owned by the record.
    const cv::Mat &gram() const { return m_gram; }
    void setGram(const cv::Mat &gram)
    {
        m_gram = gram;
        m_gramBands = HistogramSimilarity::bands(gram);
    }
    // The histogram's bands, for passing over photos that cannot match.
    const HistogramSimilarity::Bands &gramBands() const { return m_gramBands; }
    bool gramBuilt() const { return m_gramBuilt; }
    void setGramBuilt(bool built) { m_gramBuilt = built; }

    // The group that holds the photo (nullptr before it joins one).
    std::shared_ptr<ImageArray> array() const;
    void setArray(const std::shared_ptr<ImageArray> &group);

    // previewPath when set, else path.
    QString imagePath() const;
    QString imageUID() const { return path(); }

    // The image properties of imagePath(), read once.
    QVariantMap exif();
    void setExif(const QVariantMap &exif);

    // Queues the thumbnail load on imageLoadQueue() unless one is loaded or
    // loading. A picture that cannot be decoded stays loading for good, so
    // it is not read again. "LOAD_FINISH" follows on the main thread.
    void loadImage();
    bool loading() const;
    // BGR pixels, kThumbnailHeight high; empty until loaded.
    cv::Mat thumbnail() const;

    // size(), read from the file first when it is 0.
    qint64 fileSize();
    // The birth time, else the modification time; read once.
    QDateTime fileCreateDate();
    // "width*height" upright (orientation 5-8 swap the two); 0*0 unreadable.
    QString sizeString();
    QString sizeString(qint64 *width, qint64 *height);
    // The same width and height as numbers, worked out once from exif(), so
    // the grouping can compare sizes without building texts.
    std::pair<qint64, qint64> pixelSize();

    // Moves the photo to the Trash or deletes it through FileRemover, only
    // while it is still as scanned, then deletes its cached preview. True when
    // the remover says the photo left the disk; otherwise *why says why not.
    bool remove(bool toTrash, QString *why = nullptr);
    // Moves the file into the folder under the first free variant of its
    // name, only while it is still as scanned (FileRemover::moveScannedTo);
    // across file systems it is copied under a private name, named once
    // complete, and the original removed only while it did not change. The
    // record changes only when the move succeeded; otherwise *why says what
    // failed and the file stays where it was, under its name. Reasons are
    // English texts that the screens translate.
    bool move(const QString &folder, QString *why = nullptr);
    // Copies the file into the folder under the first free variant of its
    // name the same way, never over an existing file; the record stays as it
    // is. *copied gets the new file's path; on failure *why says what failed.
    bool copy(const QString &folder, QString *why = nullptr, QString *copied = nullptr);
    // Renames the file in its folder the same way (the old extension is
    // added unless the name already ends with it; a taken name gets a
    // number). The record changes only when the rename succeeded.
    bool rename(const QString &newName);

    // Sort orders: a goes before b.
    static bool sortByName(const CustomerImagePtr &a, const CustomerImagePtr &b); // Z to A
    static bool sortByName2(const CustomerImagePtr &a, const CustomerImagePtr &b); // A to Z
    static bool sortBySize(const CustomerImagePtr &a, const CustomerImagePtr &b); // largest first
    static bool sortBySize2(const CustomerImagePtr &a, const CustomerImagePtr &b); // smallest first
    static bool sortByDate(const CustomerImagePtr &a, const CustomerImagePtr &b); // newest first
    static bool sortByDate2(const CustomerImagePtr &a, const CustomerImagePtr &b); // oldest first
    // Larger face distance first.
    static bool compareWithSort(const CustomerImagePtr &a, const CustomerImagePtr &b);

    // A copy kThumbnailHeight high, the width scaled by the aspect ratio.
    static cv::Mat thumbnailOfImage(const cv::Mat &image);
    // Two loads at a time.
    static OperationQueue &imageLoadQueue();

private:
    bool moveTo(const QString &folder, const QString &name, QString *why);
    // What a failed move or copy tells the user; the console gets the system's words.
    static QString reasonOfError(int error);

    QString m_path;
    ScannedIdentity m_scanned;
    QString m_name;
    qint64 m_size = 0;
    QString m_md5;
    float m_hisValue = 0.0f;
    QString m_previewPath;
    QDateTime m_capDate;
    bool m_capDateRead = false;
    std::atomic<bool> m_isCheck{false};
    std::atomic<bool> m_isShow{false};
    bool m_smartSelect = false;
    qint64 m_faceCount = 0;
    qint64 m_faceDistance = 0;
    cv::Mat m_gram;
    HistogramSimilarity::Bands m_gramBands{};
    bool m_gramBuilt = false;
    QDateTime m_createDate;
    bool m_createDateRead = false;
    QVariantMap m_exif;
    bool m_exifRead = false;
    std::pair<qint64, qint64> m_pixelSize{0, 0};
    bool m_pixelSizeRead = false;

    // The path, the name and the preview path; never held while m_lock is taken.
    mutable QMutex m_pathLock;
    mutable QMutex m_lock; // the group, the thumbnail and the loading flag
    std::weak_ptr<ImageArray> m_array;
    cv::Mat m_thumbnail;
    bool m_loading = false;
};

Q_DECLARE_METATYPE(CustomerImagePtr)
