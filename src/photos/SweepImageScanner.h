#pragma once

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <opencv2/core.hpp>

#include "photos/CustomerImage.h"
#include "photos/ImageArray.h"
#include "platform/MetadataQuery.h"
#include "public/CleanData.h"
#include "public/CleanResult.h"
#include "public/LatestPathNotice.h"

// The similar-photos engine: finds the photos under the chosen folders,
// groups them by one of four modes, publishes the groups while it works, and
// removes the checked photos.
//
// Modes: 0 equal pixel size and close grey histograms, 1 equal partial MD5,
// 2 capture times within the interval (equal MD5 without a date), 3 capture
// time and similarity; any other value is 0. A photo is compared only with
// the first photo of each group, in group order; the first match wins.
//
// Threads: startScan() on the main thread; the gathering runs there, then one
// global-queue worker discovers and groups. Histograms, properties and MD5s
// are worked out ahead of the grouping on several threads, while the grouping
// keeps discovery order. Every publication hands out new group objects (the
// photo records stay shared), so the screens never see a group that the
// worker changes. Every scan ends with one "SWEEP_SCAN_FINISH" on the main
// thread, also after a stop. A clean and a scan never run at once: the later
// one is refused.
class SweepImageScanner
{
public:
    // Object: "Loading photos..." at the start, then the path looked at.
    static const QString kScanNotice;
    // Object: the engine; once per scan, on the main thread.
    static const QString kScanFinish;
    // Only files above this many bytes come back from the query.
    static constexpr qint64 kQuerySizeFloor = 10000;

    static SweepImageScanner *shareInstance();
    SweepImageScanner();
    SweepImageScanner(const SweepImageScanner &) = delete;
    SweepImageScanner &operator=(const SweepImageScanner &) = delete;

    // Main thread. Refused (logged) while a scan or a clean runs; a scan
    // refused because of a clean still posts "SWEEP_SCAN_FINISH".
    void startScan(const QStringList &paths, int sweepMode);
    // Any thread: the scan ends at its next photo and still publishes.
    void stopScan();
    // Main thread: the query finished gathering.
    void queryDidFinished();
    // The folder walk with grouping (worker): every non-hidden file counts,
    // the ignore and extension lists are not read and no eye pass runs.
    void startScanWithQueue(const QStringList &paths);

    // Groups one photo into the working list; true when it joined a group.
    bool addImageForGroup(const CustomerImagePtr &photo, ImageArrayList &groups);
    bool compareWithDuplicate(const CustomerImagePtr &photo, ImageArrayList &groups);
    bool compareWithDate(const CustomerImagePtr &photo, ImageArrayList &groups);
    bool compare(const CustomerImagePtr &photo, bool time, ImageArrayList &groups);
    // "{TIFF}" DateTime, else "{Exif}" DateTimeDigitized, else DateTimeOriginal.
    static QDateTime capDateWithImage(const CustomerImagePtr &photo);
    // Seconds from "SWEEP_TIME" (unset: 10).
    static qint64 timeDuring();
    // Threshold from "SWEEP_SLIMIAR": 0.10, 0.06 (default), 0.04.
    static float slimilarValue();
    // The similarity test: threshold + 0.0001, in double, above the distance.
    static bool similarEnough(float threshold, float distance);
    // Photos in groups of two or more.
    static qint64 imageCountWithGroup(const ImageArrayList &groups);
    // The cached preview of a photo that joined a group, when its type asks
    // for one (mode 1: both raw lists; else NEF and DNG).
    void handleRow(const CustomerImagePtr &photo);
    // Makes (or finds) the cached preview of a raw photo of that size and
    // points the record at it; false when none could be made.
    bool makePreview(const CustomerImagePtr &photo, qint64 size);
    // "Cache" in the documents folder.
    static QString cacheFolder();
    static cv::Mat ATThumbnailImageFromImage(const cv::Mat &image);
    // The name filter: no "Thumbnails" or "Previews" anywhere in the path,
    // no "@2x" at the end of the name's stem.
    static bool passesNameFilter(const QString &path);

    // The face pass of one photo; true flags it (a closed eye, or faces but
    // none in the top-right ninth).
    bool hasEyeClosed(const CustomerImagePtr &photo);
    // In every group: checks the flagged photos and all but the smallest
    // face distance of photos sharing a face count of two or more; the last
    // photo stays unchecked when all would be checked.
    void setSmartSelelct();

    // Orders the photos of every group by sort() (0 name, 1 size, 2 date).
    void changSort();
    int sort() const { return m_sort; }
    void setSort(int sort) { m_sort = sort; }
    bool desc() const { return m_desc; }
    void setDesc(bool desc) { m_desc = desc; }

    // The published groups, each of two photos or more when published.
    ImageArrayList imageArrays() const;
    bool isScanning() const { return m_scanning.load(); }
    bool isCleaning() const { return m_cleaning.load(); }
    int sweepMode() const { return m_sweepMode; }
    QStringList scanPaths() const;

    // Totals over the published groups; sizes are read from the disk now.
    qint64 selectCount() const;
    qint64 selectSize() const;
    qint64 size() const;
    // The checked photos, group by group.
    CustomerImageList cleanImages() const;
    // One cleaning-screen line per checked photo.
    void createCleanData();
    CleanDataList sweepCleanData() const;
    // Removes the checked photos (Trash, or at once with "REMOVE_IMMEDIATE5")
    // on the caller's thread. A group never loses its last photo: when all
    // are checked, its first stays, unchecked. A photo that stays on the disk
    // stays checked in its group and its line fails. Every line is finished
    // at the end; one a stopClean() left untried fails. The result counts
    // only what left the disk: its removeObjs() are the photos the remover
    // took, and every other line's path is in cannotRemovePaths() with the
    // reason (an English text the screens translate). Refused while a scan
    // runs: every line fails.
    CleanResultPtr cleanData();
    void stopClean() { m_cstop = true; }
    // The results browser's own clean (main thread): while it runs the engine
    // counts as cleaning, so scans, the screen's clean and its edits are
    // refused. False, and nothing begins, while a scan or a clean runs.
    bool beginBrowserClean();
    // Ends it: the removed photos leave their groups and the totals follow.
    void endBrowserClean(const CustomerImageList &removed);
    // The result of the last clean (nullptr before the first).
    CleanResultPtr lastCleanResult() const;
    // Takes the photo out of its group, then drops emptied groups.
    void ignoreImage(const CustomerImagePtr &photo);
    void updateDataFromClean();

private:
    struct Candidate
    {
        QString path;
        qint64 size = 0; // known for the query's results
        bool fromQuery = false;
    };
    struct Grouping;
    // The groups whose first photo has a pixel size, in group order: index
    // in the working list and that first photo.
    using SizeIndex = QHash<std::pair<qint64, qint64>, QList<std::pair<qsizetype, CustomerImagePtr>>>;

    void processResults(const QList<MetadataQuery::Item> &results, quint64 id);
    void walk(const QStringList &paths, quint64 id);
    // Works out what the mode compares, several photos at a time, then
    // groups them in order.
    void groupBatch(QList<Candidate> &batch, Grouping &grouping);
    // addImageForGroup and compare with the scan's size index (none: every group is looked at).
    bool addImage(const CustomerImagePtr &photo, ImageArrayList &groups, SizeIndex *bySize);
    bool compareWith(const CustomerImagePtr &photo, bool time, ImageArrayList &groups, const SizeIndex *bySize);
    void prepare(const CustomerImagePtr &photo) const;
    void join(const CustomerImagePtr &photo, const ImageArrayPtr &group);
    void publish(const ImageArrayList &working);
    void eyePass();
    void finishScan(quint64 id);
    void postFinish(quint64 id);
    bool isOwnData(const QString &path) const;

    mutable QMutex m_lock;
    ImageArrayList m_imageArrays;
    CleanDataList m_sweepCleanData;
    CleanResultPtr m_lastCleanResult;
    MetadataQuery::Ptr m_query;
    QStringList m_scanPaths;
    QString m_ownData;
    int m_sweepMode = 0;
    int m_sort = 0;
    bool m_desc = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_cstop{false};
    std::atomic<bool> m_scanning{false};
    std::atomic<bool> m_cleaning{false};
    std::atomic<quint64> m_scanId{0};
    std::atomic<bool> m_handedOver{false};
    std::atomic<bool> m_finishPosted{true};
    LatestPathNotice m_pathNotice;
};

Q_DECLARE_METATYPE(SweepImageScanner *)
