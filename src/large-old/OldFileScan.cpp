/*
 * Finds large or long unused items, groups them by age and size, and removes the checked ones. A
 * scan fills the tree m_data from a metadata query set up on the main thread or from a folder
 * walk; both ways end in finishScan(), which sorts the buckets and wakes the waiting caller.
 * switchShowData() builds display groups from the same records. For a removal createCleanData()
 * must run before clean(), which reports on the rows it made. m_treeLock guards the lists and the
 * query pointer, m_doneLock the end of a scan, and m_scanId lets queued blocks notice that their
 * scan is over.
 */
#include "large-old/OldFileScan.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/ScannedIdentity.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "platform/UtiTypes.h"
#include "public/CommonFunction.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/RemovalRemainder.h"
#include "public/StringAddition.h"

const QString OldFileScan::kScanNotice = QStringLiteral("oldPathScanModuleFinsh");
const QString OldFileScan::kIgnoreListKey = QStringLiteral("OldIgnoreList");
const QString OldFileScan::kExtensionKey = QStringLiteral("oldExtensionKey");
// Read by clean(): true deletes the items at once, false moves them to the Trash.
const QString OldFileScan::kRemoveImmediateKey = QStringLiteral("REMOVE_IMMEDIATE3");

namespace {

// Items above this many bytes come back from the query (application bundles
// come back whatever their size).
constexpr qint64 kQuerySizeFloor = 5000000;

struct AgeBucket
{
    const char *name;
    qint64 newer; // seconds before now
    qint64 older;
    const char *icon;
    const char *icon140;
};

// 365 days of 86400 seconds; leap days are not counted.
constexpr qint64 kYear = 31536000;
// The ranges touch: where one ends the next older one begins, so no age between now and 32 years
// falls in a gap. The last entry starts at 0 and reaches back kYear / 4, about 91 days. A date in
// the future or more than 32 years back belongs to no entry.
constexpr AgeBucket kAgeBuckets[] = {
    {"2 years ago", 2 * kYear, 32 * kYear, "2year-icon", "2year-icon(140)"},
    {"1 year ago", kYear, 2 * kYear, "1year-cion", "1-year-icon(140)"},
    {"6 months ago", kYear / 2, kYear, "12year-icon", "12year-icon(140)"},
    {"3 months ago", kYear / 4, kYear / 2, "3month-icon", "3month-icon(140)"},
    {"1 month ago", 0, kYear / 4, "1month-icon", "1month-icon(140)"},
};

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromLatin1(english));
}

QSet<QString> stringSet(const QString &key)
{
    const QStringList list = UserDefaults::standard().stringArrayForKey(key);
    return QSet<QString>(list.begin(), list.end());
}

// Every record of the tree in tree order.
template <typename Visit> void forEachRecord(const OldTypeList &tree, Visit visit)
{
    for (const OldTypePtr &age : tree) {
        for (const OldSizeFileInfoPtr &bucket : age->data()) {
            for (const CustomFileInfoPtr &file : bucket->files())
                visit(file);
        }
    }
}

// The callers hold m_treeLock, since this changes a list that other threads may read.
void dropEmptySizeBuckets(const OldTypePtr &age)
{
    age->mutableData().removeIf([](const OldSizeFileInfoPtr &bucket) { return bucket->files().isEmpty(); });
}

} // namespace

OldFileScan *OldFileScan::shareOldFileScan()
{
    static SharedInstance<OldFileScan> shared([] { return new OldFileScan(); });
    return shared.get();
}

OldFileScan::OldFileScan()
    : m_pathNotice(kScanNotice)
{ }

// Blocks the calling worker until the scan has ended, whether it was completed or stopped.
void OldFileScan::scanOldFile_New(const QStringList &paths)
{
    if (Dispatch::isMainThread()) {
        ConsoleLog::log(QStringLiteral(
            "The large and old files scan was asked to run on the main thread; it waits for the main thread, so it did not run"));
        return;
    }
    // One scan at a time: a second caller waits here until the first has finished with the shared
    // tree and flags.
    QMutexLocker serial(&m_scanSerial);
    beginScan();
    // Application bundles of any size, anything else above the floor.
    // A plain folder is no item: its own size is only the size of its
    // listing, and removing it would take everything in it.
    const MetadataQuery::Filter predicate = [](const MetadataQuery::Item &item) {
        if (item.isDirectory() && !UtiTypes::isPackageName(StringAddition::lastPathComponent(item.path())))
            return false;
        // The size test is strict, so a file of exactly 5000000 bytes is left out.
        return item.fsSize() > kQuerySizeFloor || item.conformsTo(MetadataQuery::kApplicationBundle);
    };
    search(paths, predicate, MetadataQuery::SortDescriptor{MetadataQuery::kDisplayName, true});
}

void OldFileScan::beginScan()
{
    NotificationCenter::defaultCenter().postOnMain(kScanNotice, localized("Initialize the engine..."));
    {
        QMutexLocker locker(&m_doneLock);
        // Must be cleared before the new scan waits, or waitUntilDone() would return at once on
        // the previous scan's end.
        m_done = false;
        m_takenUp = false;
    }
    // The stop flag is left as askScan() set it: a stop since then holds.
    m_isScanning = true;
    // Blocks and callbacks still queued from an earlier scan compare their own number with this
    // one and return, so they cannot touch the new tree.
    ++m_scanId;
    {
        // A stop before the new query exists must not reach the old one.
        QMutexLocker locker(&m_treeLock);
        m_query.reset();
    }
    initData();
}

// Queues the query's setup on the main thread, then waits on the calling worker. The setup and the
// waiting worker may both want to end the scan; m_takenUp settles which of them does.
void OldFileScan::search(const QStringList &scopes, const MetadataQuery::Filter &predicate, const MetadataQuery::SortDescriptor &sortType)
{
    const quint64 id = m_scanId.load();
    Dispatch::mainAsync([this, id, scopes, predicate, sortType] {
        // The number is compared first, so a stale block never claims the newer scan through
        // takeUpOnMain().
        if (id != m_scanId.load() || !takeUpOnMain())
            return;
        m_handedOver = false;
        // A stop came before the query was made: the scan ends here with no records filed.
        if (m_bStop.load()) {
            finishScan();
            return;
        }
        MetadataQuery::Ptr query = MetadataQuery::create();
        query->setFilter(predicate);
        query->setSearchScopes(scopes);
        query->setSortDescriptors({sortType});
        query->setDidFinishGathering([this, id] {
            if (id == m_scanId.load())
                queryDidFinished();
        });
        {
            QMutexLocker locker(&m_treeLock);
            // Published before start(), so that a stop() from another thread can find the query
            // and end it.
            m_query = query;
        }
        if (!query->start()) {
            ConsoleLog::log(QStringLiteral("The metadata query could not start; walking the folders instead"));
            // Set before the worker starts, so the block queued by stop() leaves the ending to the
            // walk. The caller in waitUntilDone() goes on waiting, as the main thread has already
            // taken the scan up.
            m_handedOver = true;
            Dispatch::async([this, scopes] {
                walkFolders(scopes);
                finishScan();
            });
        }
    });
    // The stop request reaches the query on the main thread too.
    waitUntilDone();
}

// Can be called from any thread and does not wait. The flag ends loops already running, the query
// is told directly, a waiting worker is woken, and a block on the main thread ends a query whose
// results nobody has taken yet.
void OldFileScan::stop()
{
    m_bStop = true;
    // The walk ends at its next entry, without waiting for the main thread.
    if (const MetadataQuery::Ptr current = query())
        current->stop();
    {
        // A worker still waiting for the main thread ends the scan itself.
        QMutexLocker locker(&m_doneLock);
        m_doneChanged.wakeAll();
    }
    // Remembered now, so that a stop which reaches the main thread late cannot end a scan begun
    // after it.
    const quint64 id = m_scanId.load();
    Dispatch::mainAsync([this, id] {
        // Once the results went to a worker (or the walk runs), that worker
        // sees the flag and ends the scan itself.
        if (id != m_scanId.load() || m_handedOver || m_done.load())
            return;
        const MetadataQuery::Ptr current = query();
        if (!current)
            return; // the query is not made yet; its setup sees the flag
        current->stop();
        // Claims the ending, so that a gathering callback arriving later returns at its own check
        // and finishScan() is not run twice.
        m_handedOver = true;
        finishScan();
    });
}

// Takes the results from the query and passes them to a worker, so that reading file identities
// and types does not hold up this thread.
void OldFileScan::queryDidFinished()
{
    ConsoleLog::log(QStringLiteral("queryDidFinished"));
    // stop() has already ended this scan, or its results were already taken.
    if (m_handedOver)
        return;
    m_handedOver = true;
    const MetadataQuery::Ptr current = query();
    const QList<MetadataQuery::Item> results = current ? current->results() : QList<MetadataQuery::Item>();
    Dispatch::async([this, results] {
        fileResults(results);
        finishScan();
    });
}

// Sorts the query's items into the age and size buckets. A stop breaks off between two items, and
// what was filed until then stays in the tree.
void OldFileScan::fileResults(const QList<MetadataQuery::Item> &results)
{
    const QSet<QString> ignored = stringSet(kIgnoreListKey);
    const QSet<QString> extensions = stringSet(kExtensionKey);
    qint64 counted = 0;
    for (const MetadataQuery::Item &item : results) {
        if (m_bStop.load())
            break;
        const QString path = item.path();
        if (item.isDirectory() && !UtiTypes::isPackageName(StringAddition::lastPathComponent(path)))
            continue;
        // The item's extension is put in upper case before the lookup, so "disk.iso" is left out
        // when the stored list holds "ISO". Ignored paths must match exactly.
        if (extensions.contains(StringAddition::pathExtension(path).toUpper()) || ignored.contains(path))
            continue;
        // An item with no recorded use is judged by the date its content last changed.
        const QDateTime date = item.lastUsedDate().isValid() ? item.lastUsedDate() : item.contentChangeDate();
        const OldTypePtr age = findOldType(date);
        // No age range or no size bucket for the item means no record; it is passed over silently.
        const OldSizeFileInfoPtr bucket = age ? age->fileInfo(item.fsSize()) : nullptr;
        if (bucket)
            addRecord(bucket, path, item.fsSize(), date);
        // Offers the 1st, 11th, 21st and so on of the items that passed the filters, whether or
        // not they were filed.
        if (counted++ % 10 == 0)
            m_pathNotice.offer(path);
    }
}

// The scan by folder walk alone, run from start to end on the calling thread.
void OldFileScan::scanOldFile(const QStringList &paths)
{
    QMutexLocker serial(&m_scanSerial);
    beginScan();
    // The walk ends this scan itself, so the block queued by stop() must not call finishScan() as
    // well.
    m_handedOver = true;
    walkFolders(paths);
    finishScan();
}

// Visits the chosen folders and files each entry by its modification time. Packages are recorded
// as one item, other folders are only passed through.
void OldFileScan::walkFolders(const QStringList &paths)
{
    const QSet<QString> ignored = stringSet(kIgnoreListKey);
    // The bounds in milliseconds, so the walk compares numbers, not dates.
    struct Bounds
    {
        qint64 front;
        qint64 last;
        OldTypePtr age;
    };
    // Read once for the whole walk; the age objects are those of the tree, so records added to
    // their buckets land in m_data.
    QList<Bounds> bounds;
    for (const OldTypePtr &age : data())
        bounds.append({age->frontDate().toMSecsSinceEpoch(), age->lastDate().toMSecsSinceEpoch(), age});
    // findOldType on a modification time.
    const auto ageOf = [&bounds](qint64 seconds) -> OldTypePtr {
        const qint64 when = seconds * 1000;
        for (const Bounds &b : bounds) {
            // The younger bound belongs to the range and the older one does not. A file changed
            // 400 days (34560000 s) ago lies between one and two years and gets "1 year ago"; one
            // exactly two years old misses that range and gets "2 years ago", whose front date it
            // equals.
            if ((b.front > when && b.last < when) || b.front == when)
                return b.age;
        }
        return nullptr;
    };
    const auto dateOf = [](qint64 seconds) { return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC); };

    JunkFolderWalk::WalkOptions options;
    options.skipDotNames = true; // customHidden
    // The walk watches the stop flag itself, so stop() needs no further step to end it.
    options.cancelled = &m_bStop;
    // The last chosen folder comes first, as on a stack.
    const QStringList roots(paths.rbegin(), paths.rend());
    JunkFolderWalk::walkTree(roots, options, [&](const QString &path, const JunkFolderWalk::Entry &entry) {
        // Skipping an ignored folder also leaves out everything beneath it.
        if (ignored.contains(path))
            return JunkFolderWalk::Visit::Skip;
        m_pathNotice.offer(path);
        // Links are neither followed nor recorded, so the walk does not leave the chosen folders
        // through one.
        if (entry.isLink)
            return JunkFolderWalk::Visit::Skip;
        // lastOpenDate: the modification time, from the walk's own lstat.
        if (entry.isDir) {
            // Either test makes the folder a package: its name, or what isPackage() finds at the
            // path.
            if (!UtiTypes::isPackageName(StringAddition::lastPathComponent(path)) && !CommonFunction::isPackage(path))
                return JunkFolderWalk::Visit::Enter;
            // The age comes before the size, because summing a package means walking its content,
            // which is wasted when no range fits.
            const OldTypePtr age = ageOf(entry.modified);
            // A mount's root is not offered for removal.
            if (!age || DiskBoundary::stopsAt(path))
                return JunkFolderWalk::Visit::Skip;
            const qint64 size = directorySize(path);
            // A Stop during the sum leaves it short: a removal would take the
            // whole package and count part of it, so it is not offered.
            if (m_bStop.load())
                return JunkFolderWalk::Visit::Skip;
            if (const OldSizeFileInfoPtr bucket = age->fileInfo(size))
                addRecord(bucket, path, size, dateOf(entry.modified));
            // The package counts as one item, so its inner files are not listed a second time.
            return JunkFolderWalk::Visit::Skip;
        }
        const OldTypePtr age = ageOf(entry.modified);
        const OldSizeFileInfoPtr bucket = age ? age->fileInfo(entry.size) : nullptr;
        // An alias file is tiny, so it is looked for only among big files.
        if (bucket && !CommonFunction::isAlias(path))
            addRecord(bucket, path, CommonFunction::getDiskFileSize(entry.size), dateOf(entry.modified));
        return JunkFolderWalk::Visit::Skip;
    });
}

// Fills the record completely before it enters the bucket. The lock covers only the append, so the
// slower look at the file holds up no reader of the tree.
void OldFileScan::addRecord(const OldSizeFileInfoPtr &bucket, const QString &path, qint64 size, const QDateTime &date)
{
    CustomFileInfoPtr info = CustomFileInfo::create();
    info->setPath(path);
    // Kept for clean(), which hands it to the remover together with the path.
    info->setScanned(ScannedIdentity::of(path));
    info->setSize(size);
    info->setLastDate(date);
    info->setKind(fileType(path));
    QMutexLocker locker(&m_treeLock);
    bucket->addFile(info);
}

// The common end of a scan, stopped or not: removes empty size buckets and puts the larger files
// first in the others.
void OldFileScan::finishScan()
{
    {
        QMutexLocker locker(&m_treeLock);
        for (const OldTypePtr &age : std::as_const(m_data)) {
            dropEmptySizeBuckets(age);
            for (const OldSizeFileInfoPtr &bucket : age->data())
                ItemSort::sort(bucket->mutableFiles(), &CustomFileInfo::sortBySize);
        }
    }
    // Cleared before setDone(): a caller woken by it may go straight on to clean(), which refuses
    // while this flag is set.
    m_isScanning = false;
    setDone();
}

void OldFileScan::setDone()
{
    QMutexLocker locker(&m_doneLock);
    m_done = true;
    m_doneChanged.wakeAll();
}

// Sleeps until the scan is done. If a stop comes while the main thread has not yet taken the scan
// up, this worker claims it and ends it here.
void OldFileScan::waitUntilDone()
{
    QMutexLocker locker(&m_doneLock);
    while (!m_done.load()) {
        // The main thread may be busy for long (or no longer turning, as when
        // the application quits): a stop does not wait for it.
        if (m_bStop.load() && !m_takenUp) {
            // Set under the lock, so the setup block, should it run later, gets false from
            // takeUpOnMain() and makes no query.
            m_takenUp = true;
            // finishScan() reaches setDone(), which takes m_doneLock again; still holding it here
            // would deadlock.
            locker.unlock();
            finishScan();
            return;
        }
        // The lock is released during the wait. Waking does not mean done, as stop() wakes this
        // too, so the loop tests both conditions again.
        m_doneChanged.wait(&m_doneLock);
    }
}

// True for the first claim of a scan; false when the waiting worker has already ended it after a
// stop.
bool OldFileScan::takeUpOnMain()
{
    QMutexLocker locker(&m_doneLock);
    if (m_takenUp)
        return false;
    m_takenUp = true;
    return true;
}

// Leaves the age entries with their names and dates but without any size bucket.
void OldFileScan::createEmptyData()
{
    initData();
    QMutexLocker locker(&m_treeLock);
    for (const OldTypePtr &age : std::as_const(m_data))
        age->mutableData().clear();
}

// Builds the new tree aside and swaps it in under the lock, so a reader holding the old list keeps
// a complete one.
void OldFileScan::initData()
{
    // One moment serves all ranges; taking the time anew for each would pull the shared bounds
    // apart.
    const QDateTime now = QDateTime::currentDateTime();
    OldTypeList tree;
    for (const AgeBucket &bucket : kAgeBuckets) {
        OldTypePtr age = OldType::create();
        age->setName(localized(bucket.name));
        // The front date is the younger bound of the range and the last date the older one.
        age->setFrontDate(now.addSecs(-bucket.newer));
        age->setLastDate(now.addSecs(-bucket.older));
        age->setIcon(QString::fromLatin1(bucket.icon));
        age->setIcon140(QString::fromLatin1(bucket.icon140));
        tree.append(age);
    }
    QMutexLocker locker(&m_treeLock);
    m_data = tree;
}

// The lock covers copying the list, not its content: the copy points to the same age objects as
// the tree.
OldTypeList OldFileScan::data() const
{
    QMutexLocker locker(&m_treeLock);
    return m_data;
}

OldTypeList OldFileScan::showData() const
{
    QMutexLocker locker(&m_treeLock);
    return m_showData;
}

MetadataQuery::Ptr OldFileScan::query() const
{
    QMutexLocker locker(&m_treeLock);
    return m_query;
}

// Rebuilds the display groups from the tree, by age or by size, keeping only records of the given
// kind unless it is kAllKinds. The tree itself is not changed.
void OldFileScan::switchShowData(bool byAge, int kind)
{
    const auto matches = [kind](const CustomFileInfoPtr &file) { return kind == kAllKinds || file->kind() == kind; };
    const OldTypeList tree = data();
    OldTypeList groups;
    if (byAge) {
        for (const OldTypePtr &age : tree) {
            OldTypePtr group = OldType::createGroup(age->name(), age->icon());
            for (const OldSizeFileInfoPtr &bucket : age->data()) {
                for (const CustomFileInfoPtr &file : bucket->files()) {
                    if (matches(file))
                        group->addFile(file);
                }
            }
            // Ages with no matching record get no group.
            if (group->fileCount() > 0)
                groups.append(group);
        }
    } else {
        CustomFileInfoList bySize[5];
        for (const OldTypePtr &age : tree) {
            for (const OldSizeFileInfoPtr &bucket : age->data()) {
                const qint64 index = bucket->index();
                // Guards the five-element array; records of such a bucket would be missing from
                // "All Files" too.
                if (index < 0 || index > 4)
                    continue;
                for (const CustomFileInfoPtr &file : bucket->files()) {
                    if (matches(file))
                        bySize[index].append(file);
                }
            }
        }
        OldTypePtr all = OldType::createGroup(localized("All Files"), QStringLiteral("all-file-icon"));
        for (const CustomFileInfoList &list : bySize)
            all->mutableFiles() += list;
        // Added even when it is empty, unlike the size groups below, so the view by size has at
        // least one group.
        groups.append(all);
        for (int index = 0; index < 5; ++index) {
            if (bySize[index].isEmpty())
                continue;
            OldTypePtr group = OldType::createGroup(nameWithSize(index), imageWithSize(index));
            group->setFiles(bySize[index]);
            groups.append(group);
        }
    }
    QMutexLocker locker(&m_treeLock);
    // Swapped in only when complete, so showData() returns either the old groups or the new ones.
    m_showData = groups;
}

qint64 OldFileScan::allSize() const
{
    qint64 total = 0;
    forEachRecord(data(), [&total](const CustomFileInfoPtr &file) { total += file->size(); });
    return total;
}

qint64 OldFileScan::allCount() const
{
    qint64 count = 0;
    forEachRecord(data(), [&count](const CustomFileInfoPtr &) { ++count; });
    return count;
}

qint64 OldFileScan::allCheckSize() const
{
    qint64 total = 0;
    forEachRecord(data(), [&total](const CustomFileInfoPtr &file) {
        if (file->isCheck())
            total += file->size();
    });
    return total;
}

qint64 OldFileScan::allCheckCount() const
{
    qint64 count = 0;
    forEachRecord(data(), [&count](const CustomFileInfoPtr &file) {
        if (file->isCheck())
            ++count;
    });
    return count;
}

// The state of what is displayed. By size, each record is listed twice, under "All Files" and its
// own range, which does not alter the answer: one checked of three becomes 2 of 6, still 1.
int OldFileScan::checkStatus() const
{
    CustomFileInfoList files;
    for (const OldTypePtr &group : showData())
        files += group->files();
    return OldFileGroup::checkStatus(files);
}

// The state of the whole tree, including records the chosen kind hides from display.
int OldFileScan::checkStatus2() const
{
    CustomFileInfoList files;
    forEachRecord(data(), [&files](const CustomFileInfoPtr &file) { files.append(file); });
    return OldFileGroup::checkStatus(files);
}

QStringList OldFileScan::getSelectFiles() const
{
    QStringList paths;
    for (const CustomFileInfoPtr &file : cleanData())
        paths.append(file->path());
    return paths;
}

// Takes a record out of the tree. module is the position in m_data, 0 being "2 years ago"; a
// position outside the list changes nothing. The stored ignore list is not written here, nor are
// the display groups rebuilt.
void OldFileScan::ignoreData(const CustomFileInfoPtr &info, int module)
{
    QMutexLocker locker(&m_treeLock);
    if (module < 0 || module >= m_data.size())
        return;
    const OldTypePtr &age = m_data.at(module);
    for (const OldSizeFileInfoPtr &bucket : age->data())
        bucket->mutableFiles().removeAll(info);
    dropEmptySizeBuckets(age);
}

void OldFileScan::createCleanData()
{
    // Cleared where the removal is asked for, not on its worker: a Stop
    // pressed before the worker starts holds.
    m_bStopClean = false;
    CleanDataList rows;
    for (const CustomFileInfoPtr &file : cleanData()) {
        CleanDataPtr row = CleanData::create();
        row->setPath(file->path());
        row->setSize(file->size());
        // The screen shows the file's own icon for a path.
        row->setIcon(file->path());
        // Ties the row to its record, so clean() can find the row again.
        row->setObj(QVariant::fromValue(file));
        // Only the first row carries the module's name and icon.
        if (rows.isEmpty()) {
            row->setModuleName(localized("Old Files"));
            row->setModuleIcon(QStringLiteral("leftbutton-old-normal"));
        }
        rows.append(row);
    }
    QMutexLocker locker(&m_treeLock);
    m_oldCleanData = rows;
}

CleanDataList OldFileScan::oldCleanData() const
{
    QMutexLocker locker(&m_treeLock);
    return m_oldCleanData;
}

CustomFileInfoList OldFileScan::cleanData() const
{
    CustomFileInfoList checked;
    forEachRecord(data(), [&checked](const CustomFileInfoPtr &file) {
        if (file->isCheck())
            checked.append(file);
    });
    return checked;
}

// Removes the checked records of the tree, bucket by bucket, and marks the matching rows as it
// goes. The result holds the bytes freed, the number of items fully removed and the paths that
// stayed.
CleanResultPtr OldFileScan::clean()
{
    CleanResultPtr result = CleanResult::create();
    const CleanDataList rows = oldCleanData();
    // Read once, so a change of the setting during the run does not mix the two ways of removal.
    const bool immediate = UserDefaults::standard().boolForKey(kRemoveImmediateKey);
    if (m_isScanning.load()) {
        // Nothing was removed: every checked item stays and says so.
        ConsoleLog::log(QStringLiteral("The large and old files clean was refused: a scan is running"));
        for (const CleanDataPtr &row : rows) {
            if (const CustomFileInfoPtr file = row->obj().value<CustomFileInfoPtr>()) {
                file->setCannotRemoved(true);
                result->addCannotRemovePath(file->path());
            }
            row->setFailed(true);
        }
        CleanData::failUnfinished(rows);
        return result;
    }
    // Looks rows up by record address. A record checked after the rows were made has none, hence
    // the null tests further down.
    QHash<const CustomFileInfo *, CleanDataPtr> rowOf;
    for (const CleanDataPtr &row : rows) {
        if (const CustomFileInfoPtr file = row->obj().value<CustomFileInfoPtr>())
            rowOf.insert(file.get(), row);
    }
    FileRemover &remover = FileRemover::instance();
    // A package of many files ends on a Stop too.
    const FileRemover::StopScope stopScope(&m_bStopClean);
    qint64 removedSize = 0;
    qint64 removedCount = 0;
    for (const OldTypePtr &age : data()) {
        if (m_bStopClean.load())
            break;
        // A copy, because dropEmptySizeBuckets() shortens the age's own list inside this loop.
        const OldSizeFileInfoList buckets = age->data();
        for (const OldSizeFileInfoPtr &bucket : buckets) {
            if (m_bStopClean.load())
                break;
            // Records are collected here and taken out after the inner loop; removing them during
            // it would change the list being walked.
            QSet<const CustomFileInfo *> handled;
            for (const CustomFileInfoPtr &file : bucket->files()) {
                // Leaves only the inner loop, so records handled before the stop are still taken
                // out of the bucket below.
                if (m_bStopClean.load())
                    break;
                if (!file->isCheck())
                    continue;
                const QString path = file->path();
                // The remover's answer is the result; an item that changed since the scan stays.
                QString why;
                const bool stayed = immediate ? !remover.removeScanned(path, file->scanned(), &why)
                                              : !remover.moveScannedToTrash(path, file->scanned(), nullptr, &why);
                const CleanDataPtr row = rowOf.value(file.get());
                if (stayed) {
                    const QString reason = RemovalRemainder::reason(path, why, m_bStopClean.load());
                    file->setCannotRemoved(true);
                    file->setCannotRemoveWhy(reason);
                    result->addCannotRemovePath(path, reason);
                    // A package part removed (a mount inside, a Stop) freed what went.
                    const RemovalRemainder::Measure measure = RemovalRemainder::measure(
                        path, file->scanned(), file->size(), [](int folder) { return JunkFolderWalk::packageSizeAt(folder); });
                    file->setSize(measure.left);
                    // A package that went in part adds to the bytes but not to the count: with 200
                    // MB gone and 100 MB left, the total grows by 200 MB and the record keeps 100
                    // MB.
                    removedSize += measure.went;
                    if (row) {
                        row->setWhatWent(measure.went, measure.left);
                        row->setFailed(true);
                    }
                } else {
                    removedSize += file->size();
                    ++removedCount;
                    // What a Trash on another disk did not keep, shown on its line.
                    file->setCannotRemoveWhy(why);
                }
                if (row)
                    row->setFinish(true);
                // Items that stayed are included, so they leave the tree as well and are known
                // afterwards from the result and the rows.
                handled.insert(file.get());
            }
            // Taken only for the change to the lists; the removals above run without it, so the
            // screens can still read the tree meanwhile.
            QMutexLocker locker(&m_treeLock);
            bucket->mutableFiles().removeIf([&handled](const CustomFileInfoPtr &file) { return handled.contains(file.get()); });
            dropEmptySizeBuckets(age);
        }
    }
    result->setTotleSize(removedSize);
    result->setFileCount(removedCount);
    // What a Stop never reached stays whole, and its line says so.
    for (const CleanDataPtr &row : rows)
        if (!row->finish())
            row->setWhatWent(0, row->size());
    CleanData::failUnfinished(rows);
    return result;
}

// Sorts a path into a kind by its content types. The order of the tests matters: images and
// audiovisual files are also public.content, so the document test must come after them.
int OldFileScan::fileType(const QString &path)
{
    struct stat st;
    // A link is judged as itself, not by its target; a path that cannot be read counts as no
    // directory.
    const bool isDir = ::lstat(FileName::encode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    const QStringList tree = MetadataQuery::contentTypeTree(path, isDir);
    if (tree.contains(QStringLiteral("public.image")))
        return kPicture;
    if (tree.contains(QStringLiteral("public.audiovisual-content")))
        return tree.contains(QStringLiteral("public.audio")) ? kMusic : kMovie;
    if (tree.contains(QStringLiteral("public.archive")) || tree.contains(QStringLiteral("public.disk-image"))
        || tree.contains(QStringLiteral("com.apple.installer-package-archive")))
        return kArchive;
    if (tree.contains(QStringLiteral("public.content")))
        return kDocument;
    return kOther;
}

// The first range holding the date wins; an invalid date, or one outside the ranges, gives null.
OldTypePtr OldFileScan::findOldType(const QDateTime &date) const
{
    if (!date.isValid())
        return nullptr;
    QMutexLocker locker(&m_treeLock);
    for (const OldTypePtr &age : m_data) {
        if (age->holds(date))
            return age;
    }
    return nullptr;
}

// Returns the modification time, or the creation time where the file system reports no
// modification time; an invalid date means neither could be read.
QDateTime OldFileScan::lastOpenDate(const QString &path)
{
    struct statx st;
    if (::statx(AT_FDCWD, FileName::encode(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_MTIME | STATX_BTIME, &st) != 0)
        return {};
    // The mask tells which fields were really filled in; the call can succeed without them.
    if (st.stx_mask & STATX_MTIME)
        return QDateTime::fromSecsSinceEpoch(st.stx_mtime.tv_sec, Qt::UTC);
    if (st.stx_mask & STATX_BTIME)
        return QDateTime::fromSecsSinceEpoch(st.stx_btime.tv_sec, Qt::UTC);
    return {};
}

// A stop during the sum returns a size that is too small, so the caller must test m_bStop before
// using it.
qint64 OldFileScan::directorySize(const QString &path) const
{
    return JunkFolderWalk::packageSize(path, &m_bStop);
}

bool OldFileScan::customHidden(const QString &path)
{
    return StringAddition::lastPathComponent(path).startsWith(QLatin1Char('.'));
}

// Labels for the bucket numbers 0 to 4; 0 and any unknown number take the default.
QString OldFileScan::nameWithSize(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("10MB - 100MB");
    case 2:
        return QStringLiteral("100MB - 300MB");
    case 3:
        return QStringLiteral("300MB - 1GB");
    case 4:
        return QStringLiteral("> 1GB");
    default:
        return QStringLiteral("5MB - 10MB");
    }
}

// Numbers 2 and 3 share one icon, so five ranges use four images.
QString OldFileScan::imageWithSize(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("50-500MB-icon");
    case 2:
    case 3:
        return QStringLiteral("500MB-1G-icon");
    case 4:
        return QStringLiteral("1GB-10GB-icon");
    default:
        return QStringLiteral("1-50MB-icon");
    }
}
