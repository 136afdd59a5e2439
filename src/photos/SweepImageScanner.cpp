/*
 * Finds photos below chosen folders, sorts them into groups of alike ones, and later marks and
 * removes the checked copies. A scan starts with a metadata query whose results go to a worker, or
 * with a folder walk when the query cannot start or finds nothing. Either way batches are prepared
 * on several threads, then grouped one photo after another on the worker. The worker keeps its own
 * groups and hands the screens copies under the lock; atomic flags carry the stop, scanning and
 * cleaning states. Removal needs a published scan, then checks on the photos, then the clean rows,
 * and only then the clean itself.
 */
#include "photos/SweepImageScanner.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <opencv2/imgcodecs.hpp>

#include "photos/CusPoint.h"
#include "photos/HistogramSimilarity.h"
#include "photos/KypPhotoController.h"
#include "photos/RowFunction.h"
#include "photos/SweepCommonFunction.h"
#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FaceDetector.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/PictureHeader.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "platform/UtiTypes.h"
#include "public/CommonFunction.h"
#include "public/ImageAddation.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"

// Carries progress: the opening text from startScan and the paths offered to the path notice while
// a worker runs. The finish notice below carries the scanner itself as its value.
const QString SweepImageScanner::kScanNotice = QStringLiteral("sweepPathScanModuleFinsh");
const QString SweepImageScanner::kScanFinish = QStringLiteral("SWEEP_SCAN_FINISH");

namespace {

// Publication after the first group: at most once per this many items, and
// only when the grouped photos grew by more than kPublishGrowth.
constexpr qint64 kPublishItems = 500;
constexpr qint64 kPublishGrowth = 10;
// Far above the rounding of the band floor, far below any threshold step.
constexpr double kFloorMargin = 1e-4;

// Raw types the query takes by name besides the image types.
bool isQueriedRawName(const QString &path)
{
    static const QStringList raw = {QStringLiteral("crw"), QStringLiteral("kdc"), QStringLiteral("x3f"), QStringLiteral("mef")};
    return raw.contains(StringAddition::pathExtension(path), Qt::CaseInsensitive);
}

// A set makes the test per photo a hash lookup instead of a pass over the stored list.
QSet<QString> stringSet(const QString &key)
{
    const QStringList list = UserDefaults::standard().stringArrayForKey(key);
    return QSet<QString>(list.begin(), list.end());
}

// Metadata may hold a ready date or its text form. A value of another type, or a missing one,
// gives an invalid date, which the comparisons treat as no date.
QDateTime dateOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QString)
        return SweepCommonFunction::stringToDate2(value.toString());
    return {};
}

// Several photos are decoded at once; a batch stays small so a stop is seen soon.
int batchSize()
{
    // With 4 threads a batch holds 16 photos; with 1 thread the product is 4, so the lower bound
    // of 8 applies.
    return std::max(8, Dispatch::parallelPool()->maxThreadCount() * 4);
}

} // namespace

// The state of one scan's worker. Only that worker changes it, between the parallel steps, so it
// needs no lock. The publish counters live here too, so each scan starts counting from zero.
struct SweepImageScanner::Grouping
{
    // Holds single photos as groups of one as well: the next photo can only match a group that
    // already exists.
    ImageArrayList working;
    // Maps a pixel size to the positions and first photos of the groups that start with it. The
    // positions stay right because groups are only appended to the working list during a scan,
    // never removed or reordered.
    SizeIndex bySize;
    quint64 id = 0;
    qint64 itemsSincePublish = 0;
    qint64 countAtPublish = 0;
    // False until a photo has joined a group, so the first pair is shown at once, whatever the
    // counters say.
    bool joinedBefore = false;
};

SweepImageScanner *SweepImageScanner::shareInstance()
{
    static SharedInstance<SweepImageScanner> shared([] { return new SweepImageScanner(); });
    return shared.get();
}

SweepImageScanner::SweepImageScanner()
    : m_pathNotice(kScanNotice)
{ }

QStringList SweepImageScanner::scanPaths() const
{
    QMutexLocker locker(&m_lock);
    return m_scanPaths;
}

// The list is a snapshot, but its pointers lead to the same groups and photos other callers get. A
// check set through one snapshot shows in the next.
ImageArrayList SweepImageScanner::imageArrays() const
{
    QMutexLocker locker(&m_lock);
    return m_imageArrays;
}

CleanDataList SweepImageScanner::sweepCleanData() const
{
    QMutexLocker locker(&m_lock);
    return m_sweepCleanData;
}

CleanResultPtr SweepImageScanner::lastCleanResult() const
{
    QMutexLocker locker(&m_lock);
    return m_lastCleanResult;
}

QString SweepImageScanner::cacheFolder()
{
    return SweepCommonFunction::documentPath() + QStringLiteral("/Cache");
}

// The stored prefix ends with a slash, so a neighbour folder whose name merely begins the same way
// does not match. The empty test matters because every path starts with an empty string: without
// it, a walk before the first startScan would skip everything.
bool SweepImageScanner::isOwnData(const QString &path) const
{
    return !m_ownData.isEmpty() && path.startsWith(m_ownData);
}

// Takes the scan over only when neither a clean nor another scan runs. A refusal during a clean
// posts the finish notice, since no scan will do it; a refusal during a scan stays silent, because
// the running one posts its own.
void SweepImageScanner::startScan(const QStringList &paths, int sweepMode)
{
    if (m_cleaning.load()) {
        ConsoleLog::log(QStringLiteral("The similar photos scan was refused: a clean is running"));
        NotificationCenter::defaultCenter().postOnMain(kScanFinish, QVariant::fromValue(this));
        return;
    }
    if (m_scanning.load()) {
        ConsoleLog::log(QStringLiteral("The similar photos scan was refused: a scan is running"));
        return;
    }
    // The new number makes callbacks of an earlier scan stale: they compare the number they
    // captured with this one and do nothing when it differs.
    const quint64 id = ++m_scanId;
    m_stop = false;
    m_scanning = true;
    m_finishPosted = false;
    // Decides who ends the scan. The finished query and the stop both exchange this flag, and
    // whoever finds it false takes over; the other returns without touching the scan.
    m_handedOver = false;
    m_sweepMode = sweepMode;
    m_ownData = AppPaths::dataPath() + QLatin1Char('/');

    MetadataQuery::Ptr query = MetadataQuery::create();
    query->setFilter([](const MetadataQuery::Item &item) {
        if (item.isDirectory() || item.fsSize() <= kQuerySizeFloor)
            return false;
        // The raw names are tested separately because the image type alone would miss them.
        // Directories and files at or below the size floor have been turned away before this
        // point.
        return item.conformsTo(MetadataQuery::kImage) || isQueriedRawName(item.path());
    });
    query->setSearchScopes(paths);
    // Sorting by path fixes the order of the results, and with it which photo becomes the first of
    // a group and is compared with later ones.
    query->setSortDescriptors({MetadataQuery::SortDescriptor{MetadataQuery::kPath, true}});
    {
        QMutexLocker locker(&m_lock);
        m_query = query;
        m_scanPaths = paths;
        // A stopped scan shows only what it found, never the previous scan's groups.
        m_imageArrays.clear();
    }
    NotificationCenter::defaultCenter().post(kScanNotice, QStringLiteral("Loading photos..."));
    query->setDidFinishGathering([this, id] {
        if (id == m_scanId.load())
            queryDidFinished();
    });
    if (!query->start()) {
        ConsoleLog::log(QStringLiteral("The photo query could not start; walking the folders instead"));
        // Set before the worker starts, so a stop from here on leaves the ending to the walk.
        m_handedOver = true;
        Dispatch::async([this, paths, id] { walk(paths, id); });
    }
}

// The flag is raised at once, so a busy worker sees it without waiting for the main thread. The
// rest runs on the main thread and only matters while the query is still gathering: then no worker
// exists to clear the scanning flag or post the finish.
void SweepImageScanner::stopScan()
{
    m_stop = true;
    const quint64 id = m_scanId.load();
    Dispatch::mainAsync([this, id] {
        // Once a worker has the scan, it sees the flag and ends it itself.
        if (id != m_scanId.load() || m_handedOver.exchange(true))
            return;
        MetadataQuery::Ptr query;
        {
            QMutexLocker locker(&m_lock);
            query = m_query;
        }
        if (query)
            query->stop();
        m_scanning = false;
        postFinish(id);
    });
}

// Runs when the query has gathered its results. If a stop was handled first, the exchange returns
// true and nothing is started. An empty result is not taken as the end: the folders are walked
// instead, in case the query knows nothing of them.
void SweepImageScanner::queryDidFinished()
{
    if (m_handedOver.exchange(true))
        return;
    QDir().mkpath(cacheFolder());
    const quint64 id = m_scanId.load();
    MetadataQuery::Ptr query;
    QStringList paths;
    {
        QMutexLocker locker(&m_lock);
        query = m_query;
        paths = m_scanPaths;
    }
    const QList<MetadataQuery::Item> results = query ? query->results() : QList<MetadataQuery::Item>();
    if (results.isEmpty())
        Dispatch::async([this, paths, id] { walk(paths, id); });
    else
        Dispatch::async([this, results, id] { processResults(results, id); });
}

// Filters the query's results in path order and feeds them to groupBatch, then publishes, looks
// for closed eyes and posts the finish.
void SweepImageScanner::processResults(const QList<MetadataQuery::Item> &results, quint64 id)
{
    // Both lists are read once per scan, so a change to them while this loop runs does not affect
    // it.
    const QSet<QString> ignored = stringSet(SweepCommonFunction::kIgnoreListKey);
    const QSet<QString> extensions = stringSet(SweepCommonFunction::kExtensionKey);
    const FileRemover::StopScope stopDecodes(&m_stop);
    Grouping grouping;
    grouping.id = id;
    QList<Candidate> batch;
    for (const MetadataQuery::Item &item : results) {
        if (m_stop.load())
            break;
        const QString path = item.path();
        m_pathNotice.offer(path);
        // Counted before the filters, so skipped results also bring the next publication nearer.
        ++grouping.itemsSincePublish;
        if (isOwnData(path) || ignored.contains(path))
            continue;
        const QString extension = StringAddition::pathExtension(path);
        // The stored extensions are upper case, so a file ending in "png" is looked up as "PNG".
        if (!extension.isEmpty() && extensions.contains(extension.toUpper()))
            continue;
        if (!passesNameFilter(path))
            continue;
        batch.append(Candidate{path, item.fsSize(), true});
        if (batch.size() >= batchSize())
            groupBatch(batch, grouping);
    }
    // Groups the last, partly filled batch. After a stop this adds nothing: the preparation
    // returns at once and the grouping loop ends before its first photo.
    groupBatch(batch, grouping);
    m_scanning = false;
    // Must come before the eye pass, which reads the published groups and not the working ones. It
    // also runs after a stop, so the groups found until then are shown.
    publish(grouping.working);
    eyePass();
    finishScan(id);
}

// Walks on the calling thread and returns when the walk is over. It takes the current scan number,
// so it starts no scan of its own.
void SweepImageScanner::startScanWithQueue(const QStringList &paths)
{
    walk(paths, m_scanId.load());
}

// Goes through the folders without recursion and groups the regular files it meets. The files of a
// folder are taken in name order before its subfolders. Since the last folder pushed is popped
// first, subfolders "a" and "b" are visited as "b" with its whole tree, then "a".
void SweepImageScanner::walk(const QStringList &paths, quint64 id)
{
    QDir().mkpath(cacheFolder());
    const FileRemover::StopScope stopDecodes(&m_stop);
    Grouping grouping;
    grouping.id = id;
    QList<Candidate> batch;
    // A stack: the first folder at the bottom, the last one popped first.
    QStringList stack = paths;
    while (!stack.isEmpty() && !m_stop.load()) {
        const QString folder = stack.takeLast();
        if (!JunkFolderWalk::isRealFolder(folder, folder))
            continue;
        QList<JunkFolderWalk::Entry> entries = JunkFolderWalk::list(folder);
        // A folder listing has no order to rely on; sorting by name makes the groups and their
        // first photos the same on each walk of unchanged folders.
        std::sort(
            entries.begin(), entries.end(), [](const JunkFolderWalk::Entry &a, const JunkFolderWalk::Entry &b) { return a.name < b.name; });
        for (const JunkFolderWalk::Entry &entry : entries) {
            if (m_stop.load())
                break;
            const QString path = folder + QLatin1Char('/') + entry.name;
            // Links are passed over, so a link back to a parent folder cannot make the walk run in
            // circles.
            if (isOwnData(path) || entry.isLink || CommonFunction::hiddenFile(entry.name))
                continue;
            if (entry.isDir) {
                // Packages look like one file to the user, so the walk does not enter them and
                // their inner images are not offered for removal.
                if (!UtiTypes::isPackageName(entry.name) && !CommonFunction::isPackage(path))
                    stack.append(path);
                continue;
            }
            if (!entry.isRegular || CommonFunction::isAlias(path))
                continue;
            m_pathNotice.offer(path);
            if (!passesNameFilter(path))
                continue;
            ++grouping.itemsSincePublish;
            batch.append(Candidate{path, entry.size, false});
            if (batch.size() >= batchSize())
                groupBatch(batch, grouping);
        }
    }
    groupBatch(batch, grouping);
    m_scanning = false;
    publish(grouping.working);
    finishScan(id);
}

// Prepares a batch in parallel, then groups it in the batch's order, and empties it for the
// caller. Grouping is serial because each photo must be compared with the groups that the photos
// before it made.
void SweepImageScanner::groupBatch(QList<Candidate> &batch, Grouping &grouping)
{
    if (batch.isEmpty())
        return;
    const int mode = m_sweepMode;
    // One slot per candidate, filled only by the task with that index, so the tasks need no lock
    // and the order does not depend on which decode ends first. A slot stays null when the photo
    // is left out or the scan was stopped.
    CustomerImageList photos(batch.size());
    // Previews of raw photos first (imagePath changes), then what the mode
    // compares: several photos at a time, since the decode is the cost.
    Dispatch::apply(int(batch.size()), [&](int i) {
        // A decode waiting for memory others hold ends at the Stop too.
        const FileRemover::StopScope stopDecodes(&m_stop);
        if (m_stop.load())
            return;
        const Candidate &candidate = batch.at(i);
        CustomerImagePtr photo = CustomerImage::create(candidate.path);
        const QString extension = StringAddition::pathExtension(candidate.path);
        try {
            // Exact-copy mode compares the bytes of the files and needs no preview here; handleRow
            // makes one later for photos that join a group. In the other modes a photo whose
            // preview fails is left out.
            if (!extension.isEmpty() && mode != 1 && SweepCommonFunction::isRowFile(extension)) {
                if (!makePreview(photo, candidate.size))
                    return;
            }
            prepare(photo);
        } catch (const std::exception &error) {
            // A decoder that throws must not end the scan: the photo is left out.
            ConsoleLog::log(QStringLiteral("The photo %1 could not be read: %2").arg(candidate.path, QString::fromLocal8Bit(error.what())));
            return;
        }
        photos[i] = photo;
    });
    for (const CustomerImagePtr &photo : std::as_const(photos)) {
        if (m_stop.load())
            break;
        if (!photo)
            continue;
        if (!addImage(photo, grouping.working, &grouping.bySize))
            continue;
        const qint64 count = imageCountWithGroup(grouping.working);
        // After the first group both conditions must hold. With 20 grouped photos at the last
        // publication, 500 further items and a count of 30 do not publish, because 10 is not more
        // than 10; a count of 31 does.
        if (!grouping.joinedBefore || (grouping.itemsSincePublish >= kPublishItems && count - grouping.countAtPublish > kPublishGrowth)) {
            grouping.joinedBefore = true;
            publish(grouping.working);
            grouping.itemsSincePublish = 0;
            grouping.countAtPublish = count;
        }
    }
    batch.clear();
}

// Reads ahead, on the parallel tasks, what the comparison of the mode needs. The comparisons still
// fill in missing values themselves, for photos that did not come through a batch.
void SweepImageScanner::prepare(const CustomerImagePtr &photo) const
{
    switch (m_sweepMode) {
    case 1:
        photo->setMd5(SweepCommonFunction::lazyMD5File(photo->path()));
        break;
    case 2:
        photo->setCapDate(capDateWithImage(photo));
        // Marks the date as read even when it is invalid; otherwise the comparison would read the
        // metadata again for each undated photo.
        photo->setCapDateRead(true);
        photo->setMd5(SweepCommonFunction::lazyMD5File(photo->path()));
        break;
    default:
        photo->exif();
        photo->setGram(HistogramSimilarity::buildGreyHistogram(photo->imagePath()));
        photo->setGramBuilt(true);
        if (m_sweepMode == 3) {
            photo->setCapDate(capDateWithImage(photo));
            photo->setCapDateRead(true);
        }
        break;
    }
}

bool SweepImageScanner::passesNameFilter(const QString &path)
{
    if (path.contains(QLatin1String("Thumbnails")) || path.contains(QLatin1String("Previews")))
        return false;
    return !StringAddition::lastComponentWithoutExtension(path).endsWith(QLatin1String("@2x"));
}

bool SweepImageScanner::addImageForGroup(const CustomerImagePtr &photo, ImageArrayList &groups)
{
    return addImage(photo, groups, nullptr);
}

// Compares the photo by the current mode and returns true if it joined a group. Otherwise the
// photo becomes the first of a new group and false is returned, so the photo ends up in the list
// either way. Modes other than 1, 2 and 3 act as 0.
bool SweepImageScanner::addImage(const CustomerImagePtr &photo, ImageArrayList &groups, SizeIndex *bySize)
{
    const bool similar = m_sweepMode != 1 && m_sweepMode != 2;
    bool joined = false;
    switch (m_sweepMode) {
    case 1:
        joined = compareWithDuplicate(photo, groups);
        break;
    case 2:
        joined = compareWithDate(photo, groups);
        break;
    default:
        joined = compareWith(photo, m_sweepMode == 3, groups, bySize);
        break;
    }
    if (!joined) {
        ImageArrayPtr group = ImageArray::create({photo});
        photo->setArray(group);
        groups.append(group);
        // Done right after the append, so the last position is the new group's. The other two
        // modes never read the index.
        if (similar && bySize)
            (*bySize)[photo->pixelSize()].append({groups.size() - 1, photo});
    }
    return joined;
}

// Appending at the end keeps the first photo in place, which the size index and the comparisons
// rely on. The first photo gets its preview only now, when it has a partner; on later joins an
// existing preview makes the call return at once.
void SweepImageScanner::join(const CustomerImagePtr &photo, const ImageArrayPtr &group)
{
    photo->setArray(group);
    group->append(photo);
    handleRow(photo);
    if (const CustomerImagePtr first = group->first())
        handleRow(first);
}

bool SweepImageScanner::compareWithDuplicate(const CustomerImagePtr &photo, ImageArrayList &groups)
{
    photo->setHisValue(0.0f);
    if (photo->md5().isEmpty())
        photo->setMd5(SweepCommonFunction::lazyMD5File(photo->path()));
    // An unreadable or empty file has no digest. Without this test two such files would count as
    // copies of each other.
    if (photo->md5().isEmpty())
        return false;
    for (const ImageArrayPtr &group : std::as_const(groups)) {
        const CustomerImagePtr first = group->first();
        if (!first || first->md5() != photo->md5())
            continue;
        if (group->thumbnail().empty()) {
            const cv::Mat image = PictureHeader::decode(first->imagePath(), cv::IMREAD_COLOR, CustomerImage::kThumbnailDecodeSide);
            if (!image.empty())
                group->setThumbnail(ATThumbnailImageFromImage(image));
        }
        join(photo, group);
        return true;
    }
    return false;
}

// A photo is measured against the first of a group, not its neighbours, so a group cannot drift
// along a long series. With an interval of 10, photos at seconds 0, 8 and 16 give a group of the
// first two; the third is 16 away from the first and starts its own.
bool SweepImageScanner::compareWithDate(const CustomerImagePtr &photo, ImageArrayList &groups)
{
    const qint64 interval = timeDuring();
    if (!photo->capDateRead()) {
        photo->setCapDate(capDateWithImage(photo));
        photo->setCapDateRead(true);
    }
    if (photo->md5().isEmpty())
        photo->setMd5(SweepCommonFunction::lazyMD5File(photo->path()));
    photo->setHisValue(0.0f);
    const QDateTime date = photo->capDate();
    for (const ImageArrayPtr &group : std::as_const(groups)) {
        const CustomerImagePtr first = group->first();
        if (!first)
            continue;
        bool match = false;
        if (date.isValid())
            match = first->capDate().isValid() && std::llabs(first->capDate().secsTo(date)) <= interval;
        else
            match = !photo->md5().isEmpty() && first->md5() == photo->md5();
        if (match) {
            join(photo, group);
            return true;
        }
    }
    return false;
}

bool SweepImageScanner::similarEnough(float threshold, float distance)
{
    // The small addition lets a distance equal to the threshold count despite float rounding: at
    // level 0.06 a distance of 0.06 matches and 0.0602 does not.
    return double(threshold) + 0.0001 > double(distance);
}

bool SweepImageScanner::compare(const CustomerImagePtr &photo, bool time, ImageArrayList &groups)
{
    return compareWith(photo, time, groups, nullptr);
}

// Looks for the first group whose first photo is close enough in its grey histogram and, with time
// set, also in its capture time. The tests run from cheap to costly: pixel size, date, band floor,
// full distance. Without an index the groups are searched for the pixel size here.
bool SweepImageScanner::compareWith(const CustomerImagePtr &photo, bool time, ImageArrayList &groups, const SizeIndex *bySize)
{
    const float threshold = slimilarValue();
    const qint64 interval = timeDuring();
    photo->setHisValue(0.0f);
    if (!photo->gramBuilt()) {
        photo->setGram(HistogramSimilarity::buildGreyHistogram(photo->imagePath()));
        photo->setGramBuilt(true);
    }
    if (time && !photo->capDateRead()) {
        photo->setCapDate(capDateWithImage(photo));
        photo->setCapDateRead(true);
    }
    const std::pair<qint64, qint64> pixelSize = photo->pixelSize();
    // Only groups whose first photo has the same pixel size can match; the
    // index lists them in group order, so the first match stays the same.
    QList<std::pair<qsizetype, CustomerImagePtr>> firsts;
    if (bySize) {
        firsts = bySize->value(pixelSize);
    } else {
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const CustomerImagePtr first = groups.at(i)->first();
            if (first && first->pixelSize() == pixelSize)
                firsts.append({i, first});
        }
    }
    for (const auto &[index, first] : std::as_const(firsts)) {
        const ImageArrayPtr &group = groups.at(index);
        bool exact = false;
        if (time) {
            if (photo->capDate().isValid() && first->capDate().isValid()) {
                if (std::llabs(first->capDate().secsTo(photo->capDate())) > interval)
                    continue;
            } else {
                // When either date is missing, time cannot vouch for the pair, so only identical
                // histograms match. A distance of 0.01 is then refused, though it would pass the
                // normal threshold of 0.06.
                exact = true;
            }
        }
        // The band floor rules out most photos before the full distance;
        // the margin keeps rounding from ruling out a match.
        const double limit = exact ? 0.0 : double(threshold) + 0.0001;
        if (HistogramSimilarity::distanceFloor(photo->gramBands(), first->gramBands()) > limit + kFloorMargin)
            continue;
        const float distance = HistogramSimilarity::histogramDistance(photo->gram(), first->gram());
        if (exact ? distance == 0.0f : similarEnough(threshold, distance)) {
            photo->setHisValue(distance);
            join(photo, group);
            return true;
        }
    }
    return false;
}

// Takes the TIFF date if there is one, then the digitized and last the original Exif date. The
// next source is tried only when an entry is absent; an entry that does not parse gives an invalid
// date.
QDateTime SweepImageScanner::capDateWithImage(const CustomerImagePtr &photo)
{
    const QVariantMap properties = photo->exif();
    const QVariantMap tiff = properties.value(QStringLiteral("{TIFF}")).toMap();
    QVariant value = tiff.value(QStringLiteral("DateTime"));
    if (!value.isValid()) {
        const QVariantMap exif = properties.value(QStringLiteral("{Exif}")).toMap();
        value = exif.value(QStringLiteral("DateTimeDigitized"));
        if (!value.isValid())
            value = exif.value(QStringLiteral("DateTimeOriginal"));
    }
    return dateOf(value);
}

// Read from the settings at each comparison. An index outside the table gives 0 seconds, so only
// photos of the same second then match by date.
qint64 SweepImageScanner::timeDuring()
{
    UserDefaults &defaults = UserDefaults::standard();
    if (!defaults.contains(SweepCommonFunction::kSweepTimeKey))
        return 10;
    return SweepCommonFunction::sweepTime(defaults.integerForKey(SweepCommonFunction::kSweepTimeKey));
}

// The largest distance that still counts as similar, so a higher level means a smaller number:
// 0.10 for Low, 0.06 for Medium, 0.04 for High. An unknown level counts as Medium.
float SweepImageScanner::slimilarValue()
{
    UserDefaults &defaults = UserDefaults::standard();
    if (!defaults.contains(SweepCommonFunction::kSimilarKey))
        return 0.06f;
    switch (defaults.integerForKey(SweepCommonFunction::kSimilarKey)) {
    case 0:
        return 0.10f;
    case 2:
        return 0.04f;
    default:
        return 0.06f;
    }
}

// Counts photos that have a partner. Groups of 1, 3 and 2 photos give 5.
qint64 SweepImageScanner::imageCountWithGroup(const ImageArrayList &groups)
{
    qint64 count = 0;
    for (const ImageArrayPtr &group : groups) {
        const qsizetype n = group->count();
        if (n >= 2)
            count += n;
    }
    return count;
}

// Makes the preview of a raw photo that has joined a group, if it has none yet.
void SweepImageScanner::handleRow(const CustomerImagePtr &photo)
{
    if (!photo->previewPath().isEmpty())
        return;
    const QString extension = StringAddition::pathExtension(photo->path());
    if (extension.isEmpty())
        return;
    // Exact-copy mode takes both raw kinds, because it skipped the first kind at discovery. In the
    // other modes that kind already has its preview by now.
    const bool wanted = m_sweepMode == 1 ? SweepCommonFunction::isRowFile(extension) || SweepCommonFunction::isRowFile2(extension)
                                         : SweepCommonFunction::isRowFile2(extension);
    if (!wanted)
        return;
    JunkFolderWalk::Entry entry;
    if (!JunkFolderWalk::entryAt(photo->path(), &entry))
        return;
    makePreview(photo, entry.size);
}

// Reuses a preview in the cache folder or makes one, and returns true only when the file exists.
// Only then is the preview path set.
bool SweepImageScanner::makePreview(const CustomerImagePtr &photo, qint64 size)
{
    const QString folder = cacheFolder();
    QDir().mkpath(folder);
    photo->setSize(size);
    // Path and size together name the preview, so a photo whose size has changed gets a new one
    // instead of the old picture.
    const QString key = StringAddition::MD5(QStringLiteral("%1%2").arg(photo->path()).arg(size));
    if (key.isEmpty())
        return false;
    const QString out = folder + QLatin1Char('/') + key + QLatin1Char('.') + StringAddition::pathExtension(photo->path());
    if (!JunkFolderWalk::entryAt(out, nullptr) && !RowFunction::saveRow(photo->path(), out)) {
        // A failed save may leave part of a file behind. If it stayed, the existence test above
        // would take it for a finished preview next time.
        if (JunkFolderWalk::entryAt(out, nullptr))
            FileRemover::instance().removeItem(out);
        return false;
    }
    if (!JunkFolderWalk::entryAt(out, nullptr))
        return false;
    photo->setPreviewPath(out);
    return true;
}

cv::Mat SweepImageScanner::ATThumbnailImageFromImage(const cv::Mat &image)
{
    return CustomerImage::thumbnailOfImage(image);
}

// Builds copies of the groups with at least two photos and swaps them in; the lock is held only
// for the swap. Groups are copied but photos are shared, so a check or a flag set on a photo is
// seen on both sides.
void SweepImageScanner::publish(const ImageArrayList &working)
{
    // New group objects for the screens; the worker goes on with its own.
    ImageArrayList published;
    for (const ImageArrayPtr &group : working) {
        const CustomerImageList photos = group->images();
        if (photos.size() < 2)
            continue;
        ImageArrayPtr copy = ImageArray::create(photos);
        copy->setThumbnail(group->thumbnail());
        // Points each photo at its published group, so a removal that goes through the photo's
        // group changes what the screens show.
        for (const CustomerImagePtr &photo : photos)
            photo->setArray(copy);
        published.append(copy);
    }
    QMutexLocker locker(&m_lock);
    m_imageArrays = published;
}

// Flags photos of the published groups for the smart selection. Must run after publish.
void SweepImageScanner::eyePass()
{
    CustomerImageList photos;
    for (const ImageArrayPtr &group : imageArrays())
        photos += group->images();
    // Each photo is looked at alone, so several at a time; they start in
    // group order and none starts after a stop, so a stop leaves the later
    // photos unflagged.
    std::atomic<qsizetype> next{0};
    // No more tasks than photos; with no photos, none is started.
    const int workers = int(std::min<qsizetype>(photos.size(), std::max(1, Dispatch::parallelPool()->maxThreadCount())));
    Dispatch::apply(workers, [&](int) {
        const FileRemover::StopScope stopDecodes(&m_stop);
        while (!m_stop.load()) {
            // The atomic step gives each index to one task only, so no photo is looked at twice or
            // flagged by two threads.
            const qsizetype i = next++;
            if (i >= photos.size())
                return;
            const CustomerImagePtr &photo = photos.at(i);
            try {
                if (hasEyeClosed(photo))
                    photo->setSmartSelect(true);
            } catch (const std::exception &error) {
                ConsoleLog::log(
                    QStringLiteral("No faces could be looked for in %1: %2").arg(photo->path(), QString::fromLocal8Bit(error.what())));
            }
        }
    });
}

void SweepImageScanner::finishScan(quint64 id)
{
    m_scanning = false;
    postFinish(id);
}

void SweepImageScanner::postFinish(quint64 id)
{
    // The number is tested first: a late call from an older scan then returns without using up the
    // flag of the current one. The exchange lets one finish notice through per scan.
    if (id != m_scanId.load() || m_finishPosted.exchange(true))
        return;
    NotificationCenter::defaultCenter().postOnMain(kScanFinish, QVariant::fromValue(this));
}

// Also fills in the face count, which the smart selection groups by. True for a closed eye, and
// also when faces were found but none has its centre at or beyond two thirds of both width and
// height. A picture without faces gives false.
bool SweepImageScanner::hasEyeClosed(const CustomerImagePtr &photo)
{
    const QString path = photo->previewPath().isEmpty() ? photo->path() : photo->previewPath();
    const FaceDetector::Result result = FaceDetector::instance().detect(path);
    const qint64 width = qint64(result.width);
    const qint64 height = qint64(result.height);
    photo->setFaceCount(0);
    photo->setFaceDistance(0);
    QList<CusPoint> centres;
    bool wellPlaced = false;
    qint64 faces = 0;
    for (const FaceDetector::Face &face : result.faces) {
        // Counted as the loop goes, so a closed eye on the second of three faces leaves a count of
        // 2. The smart selection does not read the count of such a photo, as its flag decides
        // first.
        photo->setFaceCount(++faces);
        const CusPoint centre(face.x + face.width / 2.0, face.y + face.height / 2.0);
        centres.append(centre);
        if (centre.x >= double(2 * width / 3) && centre.y >= double(2 * height / 3))
            wellPlaced = true;
        if (face.leftEyeClosed || face.rightEyeClosed)
            return true;
    }
    if (faces > 0 && !wellPlaced)
        return true;
    ItemSort::sort(centres, [](const CusPoint &a, const CusPoint &b) { return a.compareWithSort(b) < 0; });
    if (centres.size() < 2)
        return false;
    for (qsizetype i = 0; i + 1 < centres.size(); ++i) {
        const qint64 dx = qint64(centres[i + 1].x - centres[i].x);
        const qint64 dy = qint64(centres[i + 1].y - centres[i].y);
        photo->setFaceDistance(dx * dx + dy * dy);
    }
    return false;
}

// Replaces the checks of the published groups. Flagged photos are checked; the others are compared
// only with photos of the same group that have the same face count, from two faces up. It uses the
// flags and counts of the eye pass, so it belongs after that.
void SweepImageScanner::setSmartSelelct()
{
    for (const ImageArrayPtr &group : imageArrays()) {
        const CustomerImageList photos = group->images();
        QMap<qint64, CustomerImageList> buckets;
        for (const CustomerImagePtr &photo : photos) {
            if (photo->smartSelect()) {
                photo->setIsCheck(true);
                continue;
            }
            photo->setIsCheck(false);
            if (photo->faceCount() >= 2)
                buckets[photo->faceCount()].append(photo);
        }
        for (CustomerImageList &bucket : buckets) {
            if (bucket.size() < 2)
                continue;
            ItemSort::sort(bucket, &CustomerImage::compareWithSort);
            // The last photo in the sort order stays unchecked as the one to keep. Of three photos
            // with 4 faces each, the first two are checked.
            for (qsizetype i = 0; i + 1 < bucket.size(); ++i)
                bucket[i]->setIsCheck(true);
        }
        // When the flags and buckets together checked the whole group, one photo is released so
        // that the group does not lose its last copy.
        if (!photos.isEmpty() && group->selectCount() == photos.size())
            photos.last()->setIsCheck(false);
    }
}

// Sorts the published groups only, so the worker's first photos stay in place. The order matters
// to a clean as well: with a whole group checked, its first photo is kept.
void SweepImageScanner::changSort()
{
    for (const ImageArrayPtr &group : imageArrays())
        group->sortImages(m_sort, !m_desc);
}

qint64 SweepImageScanner::selectCount() const
{
    qint64 count = 0;
    for (const ImageArrayPtr &group : imageArrays())
        count += group->selectCount();
    return count;
}

namespace {

// Asks the disk at each call; a file that is gone counts as 0 bytes.
qint64 sizeOnDisk(const QString &path)
{
    JunkFolderWalk::Entry entry;
    return JunkFolderWalk::entryAt(path, &entry) ? entry.size : 0;
}

} // namespace

qint64 SweepImageScanner::selectSize() const
{
    qint64 total = 0;
    for (const CustomerImagePtr &photo : cleanImages())
        total += sizeOnDisk(photo->path());
    return total;
}

qint64 SweepImageScanner::size() const
{
    qint64 total = 0;
    for (const ImageArrayPtr &group : imageArrays()) {
        for (const CustomerImagePtr &photo : group->images())
            total += sizeOnDisk(photo->path());
    }
    return total;
}

CustomerImageList SweepImageScanner::cleanImages() const
{
    CustomerImageList checked;
    for (const ImageArrayPtr &group : imageArrays()) {
        for (const CustomerImagePtr &photo : group->images()) {
            if (photo->isCheck())
                checked.append(photo);
        }
    }
    return checked;
}

// Turns the checked photos into the rows that cleanData works through and reports on. Call it
// before each clean, after the checks are final.
void SweepImageScanner::createCleanData()
{
    // Cleared where the removal is asked for, not on its worker: a Stop
    // pressed before the worker starts holds.
    m_cstop = false;
    CleanDataList rows;
    for (const CustomerImagePtr &photo : cleanImages()) {
        CleanDataPtr row = CleanData::create();
        row->setPath(photo->path());
        row->setSize(photo->fileSize());
        row->setIcon(photo->path());
        // The row carries the photo object itself, which is how cleanData finds the row that
        // belongs to a photo.
        row->setObj(QVariant::fromValue(photo));
        // Only the first row carries the module's name and icon, for the whole list.
        if (rows.isEmpty()) {
            row->setModuleName(LanguageSetting::localizedString(QStringLiteral("Photo Cleaner")));
            row->setModuleIcon(QStringLiteral("similarclean_normal"));
        }
        rows.append(row);
    }
    QMutexLocker locker(&m_lock);
    m_sweepCleanData = rows;
}

// Removes the checked photos of the published groups and returns a report. Each row ends up
// finished: with the remover's answer, as the photo that was kept, or through finishAll with a
// reason.
CleanResultPtr SweepImageScanner::cleanData()
{
    CleanResultPtr result = CleanResult::create();
    const CleanDataList rows = sweepCleanData();
    // A line nobody answered for did not go: it fails, and the report says why.
    const auto finishAll = [&rows, &result](const QString &reason) {
        for (const CleanDataPtr &row : rows) {
            if (row->finish())
                continue;
            row->setFailed(true);
            row->setFinish(true);
            result->addCannotRemovePath(row->path(), reason);
        }
    };
    // The order counts: while a scan runs, the cleaning flag is not touched. If the exchange finds
    // a clean running, the flag stays set for that clean to clear.
    if (m_scanning.load() || m_cleaning.exchange(true)) {
        ConsoleLog::log(QStringLiteral("The similar photos clean was refused: a scan or a clean is running"));
        finishAll(QStringLiteral("a scan or a clean was running"));
        return result;
    }
    const bool immediate = UserDefaults::standard().boolForKey(SweepCommonFunction::kRemoveImmediateKey);
    // Keyed by object, not by path. The rows hold their photos, so the pointers stay valid during
    // the clean.
    QHash<const CustomerImage *, CleanDataPtr> rowOf;
    for (const CleanDataPtr &row : rows) {
        if (const CustomerImagePtr photo = row->obj().value<CustomerImagePtr>())
            rowOf.insert(photo.get(), row);
    }
    qint64 removedSize = 0;
    qint64 removedCount = 0;
    for (const ImageArrayPtr &group : imageArrays()) {
        if (m_cstop.load())
            break;
        const CustomerImageList photos = group->images();
        // Every copy checked: the first in the group's order stays.
        if (!photos.isEmpty() && group->selectCount() == photos.size()) {
            photos.first()->setIsCheck(false);
            result->addCannotRemovePath(photos.first()->path(), QStringLiteral("the last photo of a group stays"));
            if (const CleanDataPtr row = rowOf.value(photos.first().get())) {
                row->setFailed(true);
                row->setFinish(true);
            }
        }
        CustomerImageList removed;
        for (const CustomerImagePtr &photo : photos) {
            if (m_cstop.load())
                break;
            if (!photo->isCheck())
                continue;
            const QString path = photo->path();
            ConsoleLog::log(QStringLiteral("sweep clean =%1").arg(path));
            // Taken before the removal, while the file is still there to be measured.
            const qint64 bytes = photo->fileSize();
            const CleanDataPtr row = rowOf.value(photo.get());
            // The remover's answer: a photo changed since the scan stays.
            QString why;
            if (!photo->remove(!immediate, &why)) {
                ConsoleLog::log(QStringLiteral("sweep clean error =%1: %2").arg(path, why));
                result->addCannotRemovePath(path, why);
                if (row)
                    row->setFailed(true);
            } else {
                // The report ticks the records the remover answered for,
                // whatever is at their paths later.
                result->addRemoveObj(QVariant::fromValue(photo));
                removed.append(photo);
                removedSize += bytes;
                ++removedCount;
            }
            if (row)
                row->setFinish(true);
        }
        // Only photos the remover confirmed leave the group; a failed one stays listed. This also
        // runs after a stop in the middle of a group, so the list matches what is gone.
        for (const CustomerImagePtr &photo : std::as_const(removed))
            group->removeImage(photo);
    }
    // The library clean-up gets no paths: it stays dormant.
    KypPhotoController::shareInstance()->removeImage(QStringList());
    updateDataFromClean();
    // Runs after the removals, so it reaches only rows without an answer, such as those after a
    // stop.
    finishAll(m_cstop.load() ? QStringLiteral("Stopped before it was removed") : QStringLiteral("it could not be removed"));
    result->setTotleSize(removedSize);
    result->setFileCount(removedCount);
    {
        QMutexLocker locker(&m_lock);
        m_lastCleanResult = result;
    }
    // Cleared last, after the groups and the result are up to date, since a new scan or clean may
    // start from here on.
    m_cleaning = false;
    return result;
}

// Reserves the cleaning state for a removal done elsewhere. After true, endBrowserClean must
// follow, or later scans and cleans are refused. After false it must not be called, as it would
// clear the flag of the clean that is running.
bool SweepImageScanner::beginBrowserClean()
{
    if (m_scanning.load() || m_cleaning.exchange(true)) {
        ConsoleLog::log(QStringLiteral("The similar photos clean was refused: a scan or a clean is running"));
        return false;
    }
    return true;
}

// Takes the photos the caller has removed out of their groups, then frees the cleaning state. A
// photo without a group is passed over.
void SweepImageScanner::endBrowserClean(const CustomerImageList &removed)
{
    for (const CustomerImagePtr &photo : removed) {
        if (const ImageArrayPtr group = photo->array())
            group->removeImage(photo);
    }
    // The library clean-up gets no paths: it stays dormant.
    KypPhotoController::shareInstance()->removeImage(QStringList());
    updateDataFromClean();
    m_cleaning = false;
}

// Takes the photo out of its group in the list; the file is not touched, and nothing is stored for
// later scans.
void SweepImageScanner::ignoreImage(const CustomerImagePtr &photo)
{
    if (!photo)
        return;
    if (const ImageArrayPtr group = photo->array())
        group->removeImage(photo);
    updateDataFromClean();
}

// Drops only empty groups. A group left with one photo stays in the list.
void SweepImageScanner::updateDataFromClean()
{
    QMutexLocker locker(&m_lock);
    m_imageArrays.removeIf([](const ImageArrayPtr &group) { return group->count() == 0; });
}
