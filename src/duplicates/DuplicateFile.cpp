/*
 * Runs one duplicate scan at a time, keeps the groups it finds for the screens, and removes the
 * checked copies. A scan walks the folders, groups files by content, compares folders, drops
 * ignored and small groups, gives the rest a kind and then publishes the list under m_lock. Its
 * stop flags sit in a record of their own under m_stopsLock: askScan makes a fresh one, and
 * listDupFile_new takes it up. For a removal, createCleanData has to run before clear, which works
 * with the lines and the stop flag prepared there.
 */
#include "duplicates/DuplicateFile.h"

#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>

#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateFolders.h"
#include "duplicates/DuplicateGrouping.h"
#include "duplicates/DuplicateWalk.h"
#include "duplicates/KindLookAhead.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "platform/UtiTypes.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/LatestPathNotice.h"
#include "public/RemovalRemainder.h"
#include "shell/DuplicateSizeSetting.h"

namespace {

const QString kPathNotification = QStringLiteral("duplicatePathScanModuleFinsh");

// The copies of a group a removal takes (checked), less the last checked
// one when every copy is checked: one copy always stays.
int removableIn(const FileArray &group)
{
    // With 3 of 3 checked this gives 2, with 2 of 3 checked also 2, and an empty group gives 0
    // rather than -1.
    const int checked = group.checkCount();
    return checked == group.count() && checked > 0 ? checked - 1 : checked;
}

bool isArchive(const QMimeType &type)
{
    static const QStringList kinds{QStringLiteral("application/zip"), QStringLiteral("application/x-tar"),
        QStringLiteral("application/gzip"), QStringLiteral("application/x-bzip2"), QStringLiteral("application/x-xz"),
        QStringLiteral("application/zstd"), QStringLiteral("application/x-lzma"), QStringLiteral("application/x-7z-compressed"),
        QStringLiteral("application/vnd.rar"), QStringLiteral("application/x-rar"), QStringLiteral("application/x-archive"),
        QStringLiteral("application/x-cpio"), QStringLiteral("application/x-compressed-tar"),
        QStringLiteral("application/x-apple-diskimage"), QStringLiteral("application/x-iso9660-image"),
        QStringLiteral("application/x-cd-image"), QStringLiteral("application/x-xar"),
        QStringLiteral("application/vnd.debian.binary-package"), QStringLiteral("application/x-rpm"),
        QStringLiteral("application/x-raw-disk-image")};
    // A type derived from a listed one counts as well, so a zip-based format without an entry of
    // its own is still an archive.
    return std::any_of(kinds.cbegin(), kinds.cend(), [&type](const QString &kind) { return type.inherits(kind); });
}

bool isDocument(const QMimeType &type)
{
    const QString name = type.name();
    // Many script and markup types have names outside text/ but derive from text/plain, so the
    // name alone would miss them.
    if (name.startsWith(QLatin1String("text/")) || type.inherits(QStringLiteral("text/plain")))
        return true;
    static const QStringList kinds{QStringLiteral("application/pdf"), QStringLiteral("application/rtf"), QStringLiteral("text/rtf"),
        QStringLiteral("application/msword"), QStringLiteral("application/vnd.ms-excel"), QStringLiteral("application/vnd.ms-powerpoint")};
    if (std::any_of(kinds.cbegin(), kinds.cend(), [&type](const QString &kind) { return type.inherits(kind); }))
        return true;
    return name.startsWith(QLatin1String("application/vnd.openxmlformats-officedocument."))
        || name.startsWith(QLatin1String("application/vnd.oasis.opendocument.")) || name.startsWith(QLatin1String("application/vnd.ms-"))
        || name.startsWith(QLatin1String("application/x-iwork-"));
}

// Sets `stages` once `grace` has passed, unless it is gone first: what a
// scan stopped during its walk still compares ends shortly after the Stop.
class StageDeadline
{
public:
    StageDeadline(std::atomic<bool> &stages, std::chrono::milliseconds grace)
        : m_thread([this, &stages, grace] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The wait gives back the value of m_gone: false means the grace ran out with the
            // object still alive, and then the flag is set. An early wake-up without a reason just
            // waits on.
            if (!m_ended.wait_for(lock, grace, [this] { return m_gone; }))
                stages.store(true);
        })
    { }
    ~StageDeadline()
    {
        {
            // The flag changes under the mutex, so the thread cannot test it, miss the
            // notification and then sleep through the whole grace.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_gone = true;
        }
        m_ended.notify_all();
        // After the join nothing touches the flag passed in by reference, so that flag has to
        // outlive this object and nothing more.
        m_thread.join();
    }
    StageDeadline(const StageDeadline &) = delete;
    StageDeadline &operator=(const StageDeadline &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_gone = false;
    // Declared last, because members are built in this order and the thread uses the mutex, the
    // condition and the flag as soon as it starts.
    std::thread m_thread;
};

} // namespace

DuplicateFile *DuplicateFile::shareDuplicateFile()
{
    static SharedInstance<DuplicateFile> shared([] { return new DuplicateFile; });
    return shared.get();
}

// The asked and the running record differ when askScan was called while an older scan still runs;
// a stop then has to reach both. The shared pointers keep the records alive after the lock is let
// go, even if the scan ends meanwhile.
QList<DuplicateFile::ScanStopsPtr> DuplicateFile::liveStops() const
{
    const std::lock_guard<std::mutex> lock(m_stopsLock);
    QList<ScanStopsPtr> live{m_asked};
    if (m_running && m_running != m_asked)
        live.append(m_running);
    return live;
}

// Answers for the scan asked for last, which need not be the running one, and stays true after a
// stop until askScan makes a new record.
bool DuplicateFile::bFinish() const
{
    const std::lock_guard<std::mutex> lock(m_stopsLock);
    return m_asked->stop.load();
}

void DuplicateFile::stopList()
{
    for (const ScanStopsPtr &stops : liveStops()) {
        // The stop is stored before walkDone is read, while the scan stores walkDone before it
        // reads the stop. Whichever way the two threads meet, one of them sees the other: either
        // stages is set here, or the scan sets its own deadline.
        stops->stop.store(true);
        // Past the walk, a stop also cuts the keying and the confirmation short.
        if (stops->walkDone.load())
            stops->stages.store(true);
    }
}

void DuplicateFile::oneScanStop()
{
    stopAtOnce(false);
}

void DuplicateFile::oneScanStopEmpty()
{
    stopAtOnce(true);
}

// Unlike stopList, this also sets cal, which makes the scan give up its findings at its next check
// instead of publishing what it has.
void DuplicateFile::stopAtOnce(bool emptied)
{
    for (const ScanStopsPtr &stops : liveStops()) {
        // This comes before cal: once the scan sees cal it reads emptied to choose between
        // clearing the results and keeping the earlier ones.
        if (emptied)
            stops->emptied.store(true);
        stops->cal.store(true);
        stops->stop.store(true);
        stops->stages.store(true);
    }
}

// A new record keeps an old stop from ending the next scan, and leaves a scan that was already
// stopped stopped, since that one holds its own record. A stop that arrives between this call and
// the start of the scan lands on the record the scan will take up.
void DuplicateFile::askScan()
{
    const std::lock_guard<std::mutex> lock(m_stopsLock);
    m_asked = std::make_shared<ScanStops>();
}

void DuplicateFile::listDupFile_new(const QStringList &paths)
{
    bool idle = false;
    // The exchange lets one caller in; a call made while a scan runs returns at once and is not
    // queued.
    if (!m_isScanning.compare_exchange_strong(idle, true))
        return;
    ScanStopsPtr stops;
    {
        const std::lock_guard<std::mutex> lock(m_stopsLock);
        stops = m_asked;
        m_running = stops;
    }

    // The type database takes a while to load: it loads while the walk runs.
    static std::once_flag typesLoaded;
    std::call_once(typesLoaded, [] { Dispatch::async([] { QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")); }); });

    const QStringList roots = DuplicateWalk::realRoots(paths);
    const qint64 smallest = smallestGroupSize();
    const QStringList ignoreList = UserDefaults::standard().stringArrayForKey(QStringLiteral("DuplicateIgnoreList"));
    const QSet<QString> ignored(ignoreList.cbegin(), ignoreList.cend());

    // A label shows the path: the latest one will do, and a fast walk then
    // queues one notice at a time instead of one per file.
    LatestPathNotice pathNotice(kPathNotification);
    DuplicateWalk walk(stops->stop, [this, &pathNotice](const QString &path) {
        pathNotice.offer(path);
        if (m_fileObserver)
            m_fileObserver(path);
    });
    walk.run(roots);
    stops->walkDone.store(true);
    if (stops->cal.load()) {
        abandonScan(*stops);
        return;
    }
    // A Stop during the walk leaves what was walked to compare, for a short
    // while only: a tree of millions of files must not keep reading.
    std::optional<StageDeadline> deadline;
    if (stops->stop.load() && !stops->stages.load()) {
        // Without a grace the remaining stages are cut short right away and no timer thread is
        // started.
        if (m_stageGrace.count() <= 0)
            stops->stages.store(true);
        else
            deadline.emplace(stops->stages, m_stageGrace);
    }
    ConsoleLog::log(QStringLiteral("handle folder start 1"));
    NotificationCenter::defaultCenter().postOnMain(
        kPathNotification, LanguageSetting::localizedString(QStringLiteral("Analyzing you files...")));

    DuplicateGrouping grouping(walk, stops->stages, &stops->cal);
    const QList<QList<int>> candidates = grouping.candidates();
    if (stops->cal.load()) {
        abandonScan(*stops);
        return;
    }
    QStringList heads;
    for (const QList<int> &set : candidates) {
        // Groups below the smallest size are dropped further down, so looking up their kind would
        // be wasted work.
        if (walk.files().at(set.first()).size >= smallest)
            heads << walk.filePath(set.first());
    }
    KindLookAhead kinds(heads, stops->stages);
    FileArrayList fileGroups = grouping.confirm(candidates);
    // An alias file gets no content key, so a folder holding one cannot be compared in full. The
    // mark has to be set before folderGroups looks at the walk.
    for (int file : grouping.aliases())
        walk.markIncomplete(walk.files().at(file).folder);
    if (stops->cal.load()) {
        abandonScan(*stops);
        return;
    }
    // Folders half walked could look equal on part of their contents.
    FileArrayList folderGroups;
    if (!stops->stop.load())
        folderGroups
            = DuplicateFolders::folderGroups(walk, fileGroups, [&grouping](const DupFileInfoPtr &c) { return grouping.walkIndex(c); });

    ConsoleLog::log(QStringLiteral("handle folder start 5"));
    FileArrayList result = fileGroups + folderGroups;
    for (const FileArrayPtr &group : std::as_const(result)) {
        DupFileInfoList gone;
        for (const DupFileInfoPtr &copy : group->array()) {
            // The match is on the whole path: an ignored folder takes its own folder copy out, not
            // the file copies below it. The copies are gathered first so that the list is not
            // changed while it is being read.
            if (ignored.contains(copy->path()))
                gone.append(copy);
        }
        group->removeObjectsInArray(gone);
    }
    // The count is tested first, as an emptied group has no first copy to ask for its size. A
    // group of three with two ignored has one left and goes. The first copy can speak for the
    // group because its members have equal content.
    result.removeIf([smallest](const FileArrayPtr &group) { return group->count() < 2 || group->objectAtIndex(0)->fileSize() < smallest; });
    // Most kinds were looked up during the comparison; a group whose first
    // copy changed since gets its own.
    FileArrayList unknown;
    for (const FileArrayPtr &group : std::as_const(result)) {
        if (group->kind() == FileArray::Folder || group->kind() == FileArray::Application)
            continue;
        const int kind = kinds.kindOf(group->objectAtIndex(0)->path());
        if (kind >= 0)
            group->setKind(kind);
        else
            unknown.append(group);
    }
    // After a stop, by their names alone: reading the heads of many small
    // groups would keep the stopped scan busy.
    const bool byName = stops->stages.load();
    // A call changes the kind of its own group and merely reads the shared list, so the calls do
    // not get in each other's way.
    Dispatch::apply(static_cast<int>(unknown.size()),
        [&unknown, byName](int g) { unknown.at(g)->setKind(fileType(unknown.at(g)->objectAtIndex(0)->path(), byName)); });
    ConsoleLog::log(QStringLiteral("handle folder end"));
    // A scan ended by stopList still publishes the groups it found; cal is what makes it give them
    // up.
    if (stops->cal.load())
        abandonScan(*stops);
    else
        finishScan(result);
}

void DuplicateFile::abandonScan(const ScanStops &stops)
{
    // Finishing with an empty list replaces the earlier results, while leaving alone keeps them as
    // they were.
    if (stops.emptied.load())
        finishScan({});
    else
        leaveScan();
}

void DuplicateFile::finishScan(const FileArrayList &groups)
{
    {
        QMutexLocker locker(&m_lock);
        m_data = groups;
    }
    // The groups are in place before the scan counts as over, so whoever sees it ended finds the
    // new list. The two locks are taken one after the other, never nested.
    leaveScan();
}

void DuplicateFile::leaveScan()
{
    // The next scan sets m_running under this same lock, so the record cleared here cannot be the
    // one of a scan that has just started.
    const std::lock_guard<std::mutex> lock(m_stopsLock);
    m_running.reset();
    m_isScanning.store(false);
}

// The list is a copy but its groups are shared: a mark changed through it changes in the engine
// too.
FileArrayList DuplicateFile::data() const
{
    QMutexLocker locker(&m_lock);
    return m_data;
}

void DuplicateFile::setData(const FileArrayList &groups)
{
    QMutexLocker locker(&m_lock);
    m_data = groups;
}

void DuplicateFile::createEmptyData()
{
    setData({});
}

qint64 DuplicateFile::smallestGroupSize()
{
    const UserDefaults &defaults = UserDefaults::standard();
    if (!defaults.boolForKey(DuplicateSizeSetting::manualKey))
        return kSmallestGroup;
    // A missing size falls back to the default. The setting counts in units of 1,000 bytes and may
    // be a fraction: 1.5 gives 1500 bytes, and 0 is raised to 1.
    const double kb = defaults.contains(DuplicateSizeSetting::sizeKey) ? defaults.doubleForKey(DuplicateSizeSetting::sizeKey)
                                                                       : double(DuplicateSizeSetting::defaultSize);
    // Empty files are never taken by the walk: "All" means one byte on.
    return qMax<qint64>(1, qint64(kb * 1000.0));
}

DupFileInfoList DuplicateFile::cleanData() const
{
    DupFileInfoList checked;
    // The lock is taken in here, so the totals and createCleanData call this without holding it.
    QMutexLocker locker(&m_lock);
    for (const FileArrayPtr &group : std::as_const(m_data)) {
        for (const DupFileInfoPtr &copy : group->array()) {
            if (copy->isCheck())
                checked.append(copy);
        }
    }
    return checked;
}

QString DuplicateFile::MD5File(const QString &path)
{
    return ContentCompare::sampledKey(path);
}

int DuplicateFile::fileType(const QString &path, bool byNameOnly)
{
    const QMimeDatabase database;
    // By extension alone the contents are not read; the default mode may read them when the name
    // does not settle the type.
    const QMimeType type = database.mimeTypeForFile(path, byNameOnly ? QMimeDatabase::MatchExtension : QMimeDatabase::MatchDefault);
    const QString name = type.name();
    // The three prefixes are tested before isDocument, since a type can fit both: image/svg+xml
    // derives from plain text through XML, yet it counts as a picture.
    if (name.startsWith(QLatin1String("image/")))
        return FileArray::Picture;
    if (name.startsWith(QLatin1String("audio/")))
        return FileArray::Music;
    if (name.startsWith(QLatin1String("video/")))
        return FileArray::Movie;
    // Office files are zip archives inside: they count as documents.
    if (isDocument(type))
        return FileArray::Document;
    if (isArchive(type))
        return FileArray::Archive;
    return FileArray::Other;
}

bool DuplicateFile::isApp(const QString &path)
{
    return UtiTypes::isApplication(path);
}

// Puts the copy into the group whose first copy has the same sampled key and returns true, or
// opens a new group for it and returns false. Keys are worked out when first needed. The groups
// passed in must not be empty, as their first copy is read.
bool DuplicateFile::compareWithDuplicate(const DupFileInfoPtr &copy, FileArrayList &groups)
{
    if (copy->MD5Key().isNull())
        copy->setMD5Key(MD5File(copy->path()));
    const QString key = copy->MD5Key();
    // A file that cannot be read has no key and gets a group of its own; otherwise unreadable
    // files would match one another.
    if (!key.isEmpty()) {
        for (const FileArrayPtr &group : std::as_const(groups)) {
            // A stopped scan leaves groups it did not key.
            const DupFileInfoPtr first = group->objectAtIndex(0);
            if (first->MD5Key().isNull())
                first->setMD5Key(MD5File(first->path()));
            if (first->MD5Key() == key) {
                group->addObject(copy);
                return true;
            }
        }
    }
    const FileArrayPtr group = FileArray::create();
    group->addObject(copy);
    groups.append(group);
    return false;
}

qint64 DuplicateFile::allFileSizeWithoutCheck() const
{
    qint64 total = 0;
    QMutexLocker locker(&m_lock);
    for (const FileArrayPtr &group : std::as_const(m_data)) {
        // Checked or not, a copy counts in full: three copies of 10 bytes add 30.
        for (const DupFileInfoPtr &copy : group->array())
            total += copy->fileSize();
    }
    return total;
}

qint64 DuplicateFile::allFileSizeWithCheck() const
{
    qint64 total = 0;
    for (const DupFileInfoPtr &copy : cleanData())
        total += copy->fileSize();
    return total;
}

qint64 DuplicateFile::allFileCountWithCheck() const
{
    return cleanData().size();
}

qint64 DuplicateFile::allCountWithoutCheck() const
{
    qint64 count = 0;
    QMutexLocker locker(&m_lock);
    for (const FileArrayPtr &group : std::as_const(m_data))
        count += group->count();
    return count;
}

// Counts what a removal may take, so it can be lower than the number of checked copies: with 3 of
// 3 checked in one group and 1 of 2 in another, this gives 2 + 1 = 3 where allFileCountWithCheck
// gives 4.
qint64 DuplicateFile::removableCountWithCheck() const
{
    qint64 count = 0;
    QMutexLocker locker(&m_lock);
    for (const FileArrayPtr &group : std::as_const(m_data))
        count += removableIn(*group);
    return count;
}

QPair<int, int> DuplicateFile::checkedAndCount(const FileArrayPtr &group) const
{
    // Both numbers are read under one lock, so they belong together even while clear takes copies
    // out of the group.
    QMutexLocker locker(&m_lock);
    return {group->checkCount(), int(group->count())};
}

QString DuplicateFile::moduleStr(int kind)
{
    static const char *const kTexts[] = {"Picture", "Document", "Archive", "Movie", "Music", "Folder", "Application", "Other"};
    // The kind is used directly as the index into the texts, so the bounds and the order of the
    // table have to follow the kind values.
    if (kind < 0 || kind > 7)
        return QString();
    return LanguageSetting::localizedString(QString::fromLatin1(kTexts[kind]));
}

QString DuplicateFile::image140WithModule(int kind)
{
    switch (kind) {
    case FileArray::Picture:
        return QStringLiteral("pictures-icon(140)");
    case FileArray::Document:
        return QStringLiteral("document-icon140");
    case FileArray::Archive:
        return QStringLiteral("archive-icon140");
    case FileArray::Movie:
    case FileArray::Music:
    case FileArray::Folder:
    case FileArray::Application:
    case FileArray::Other:
        return QStringLiteral("other-files-icon(140)");
    default:
        return QString();
    }
}

void DuplicateFile::createCleanData()
{
    CleanDataList lines;
    for (const DupFileInfoPtr &copy : cleanData()) {
        const CleanDataPtr line = CleanData::create();
        line->setPath(copy->path());
        line->setSize(copy->fileSize());
        line->setIcon(copy->path());
        // The line carries its copy, which is how clear finds the line again to mark it finished
        // or failed.
        line->setObj(QVariant::fromValue(copy));
        // The first line alone carries the name and icon of the module, as the heading for those
        // after it.
        if (lines.isEmpty()) {
            line->setModuleName(LanguageSetting::localizedString(QStringLiteral("Duplicates")));
            line->setModuleIcon(QStringLiteral("leftbutton-duplicate-normal"));
        }
        lines.append(line);
    }
    QMutexLocker locker(&m_lock);
    m_cleanData = lines;
    // A stop pressed from here on holds for the removal about to start.
    m_stopClear.store(false);
}

CleanDataList DuplicateFile::duplicateCleanData() const
{
    QMutexLocker locker(&m_lock);
    return m_cleanData;
}

// Works from a snapshot of the groups and takes the checked copies one by one: unchanged since the
// scan, another copy left to stay, contents unchanged, then removal. The groups and marks in
// m_data are updated in one go at the end, so the lock is not held during the slow file work.
CleanResultPtr DuplicateFile::clear()
{
    const bool immediate = UserDefaults::standard().boolForKey(QStringLiteral("REMOVE_IMMEDIATE2"));
    const CleanResultPtr result = CleanResult::create();
    const CleanDataList lines = duplicateCleanData();
    // The first line of each copy.
    QHash<const DupFileInfo *, CleanDataPtr> lineOf;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (const DupFileInfoPtr copy = (*it)->obj().value<DupFileInfoPtr>())
            lineOf.insert(copy.get(), *it);
    }
    // A failed line shows what went of its copy: nothing, or part of a folder.
    const auto finishLine = [&lineOf](const DupFileInfoPtr &copy, bool failed, qint64 went = 0) {
        if (const CleanDataPtr line = lineOf.value(copy.get())) {
            // A removed copy's line keeps its full size; a failed one drops to what really went, 0
            // unless told otherwise.
            if (failed)
                line->setSize(went);
            line->setFailed(failed);
            line->setFinish(true);
        }
    };

    // The groups and their marks as the page showed them when the removal
    // began; the groups themselves change only under the lock, at the end.
    struct Planned
    {
        FileArrayPtr group;
        DupFileInfoList copies;
        QList<bool> checked;
    };
    QList<Planned> plan;
    {
        QMutexLocker locker(&m_lock);
        for (const FileArrayPtr &group : std::as_const(m_data)) {
            Planned planned{group, group->array(), {}};
            for (const DupFileInfoPtr &copy : planned.copies)
                planned.checked.append(copy->isCheck());
            // Groups without a checked copy stay out of the plan, so the final update neither
            // shrinks nor drops them.
            if (planned.checked.contains(true))
                plan.append(planned);
        }
    }

    QList<Outcome> outcomes;
    const auto keep = [&](const DupFileInfoPtr &copy, Outcome::State state, const QString &reason) {
        ConsoleLog::log(QStringLiteral("duplicate clean kept =%1: %2").arg(copy->path(), reason));
        outcomes.append(Outcome{copy, state, reason});
        finishLine(copy, true);
    };
    // Changed since the scan: it stays, its line failed.
    const auto changedSince = [&](const DupFileInfoPtr &copy, const QString &reason) {
        // Unlike a copy kept for being the last, this one is also reported in the result as not
        // removable.
        copy->setCannotRemoved(true);
        result->addCannotRemovePath(copy->path());
        keep(copy, Outcome::Failed, reason);
    };
    QHash<FileArray *, DupFileInfoList> handledOf;
    DupFileInfoList kept;
    // A copy that is a folder of many files ends on a Stop too.
    const FileRemover::StopScope stopScope(&m_stopClear);
    for (const Planned &planned : std::as_const(plan)) {
        // Groups not reached get no entry in handledOf, so the update at the end leaves them
        // whole.
        if (m_stopClear.load())
            break;
        const DupFileInfoList &copies = planned.copies;
        DupFileInfoList &handled = handledOf[planned.group.get()];
        for (qsizetype i = 0; i < copies.size(); ++i) {
            if (!planned.checked.at(i))
                continue;
            const DupFileInfoPtr &copy = copies.at(i);
            // Noted before its fate is known: removed, failed and kept copies alike leave the
            // group at the end. With A, B and C all checked, A and B may go and C is kept, but all
            // three are handled and the group disappears from the results.
            handled.append(copy);
            // Only what the user saw goes.
            const QString changed = copy->changedSinceScan();
            if (!changed.isEmpty()) {
                changedSince(copy, changed);
                continue;
            }
            // Some copy must stay: an unchecked one still as scanned, or else
            // a later checked one; never the same file under another name.
            const auto staysAsScanned = [&copy](const DupFileInfoPtr &c) {
                return !c->sameItemAs(*copy) && c->changedSinceScan().isEmpty() && c->contentsChangedSinceScan().isEmpty();
            };
            bool keeper = false;
            for (qsizetype j = 0; j < copies.size() && !keeper; ++j) {
                // Earlier checked copies do not count, as they had their turn and may be gone.
                // With A, B and C all checked, A relies on B or C, B on C, and C finds nobody and
                // stays. If C had changed since the scan, B would be the one kept.
                if (j != i && (!planned.checked.at(j) || j > i))
                    keeper = staysAsScanned(copies.at(j));
            }
            if (!keeper) {
                kept.append(copy);
                keep(copy, Outcome::Kept, QStringLiteral("no other copy of it is left"));
                continue;
            }
            // A folder copy holds what it held at the scan, checked right
            // before it goes: something written into it since would go too.
            const QString contents = copy->contentsChangedSinceScan();
            if (!contents.isEmpty()) {
                changedSince(copy, contents);
                continue;
            }
            // The remover checks the scanned identity on the item it acts on:
            // a name swapped since the checks above never brings another file.
            QString why;
            qint64 went = 0;
            FileRemover &remover = FileRemover::instance();
            const bool removed = immediate ? remover.removeScanned(copy->path(), copy->scanned(), &why)
                                           : remover.moveScannedToTrash(copy->path(), copy->scanned(), nullptr, &why);
            ConsoleLog::log(QStringLiteral("duplicate clean =%1").arg(copy->path()));
            if (!removed) {
                ConsoleLog::log(QStringLiteral("duplicate clean error =%1: %2").arg(copy->path(), why));
                copy->setCannotRemoved(true);
                const QString reason = RemovalRemainder::reason(copy->path(), why, m_stopClear.load());
                result->addCannotRemovePath(copy->path(), reason);
                outcomes.append(Outcome{copy, Outcome::Failed, reason});
                // A folder copy a Stop cut short freed what went of it (a file stays whole);
                // its record sums the regular files below it (a compared copy holds nothing else).
                went = RemovalRemainder::measure(copy->path(), copy->scanned(), copy->fileSize(), [](int folder) {
                    return JunkFolderWalk::regularBytesAt(folder);
                }).went;
                // What went of a failed copy counts as freed, but the copy does not count as
                // removed: if 30 of 100 bytes went, the total grows by 30 and the file count
                // stays.
                result->setTotleSize(result->totleSize() + went);
            } else {
                result->setFileCount(result->fileCount() + 1);
                result->setTotleSize(result->totleSize() + copy->fileSize());
                outcomes.append(Outcome{copy, Outcome::Removed, why});
            }
            finishLine(copy, !removed, went);
        }
    }
    {
        QMutexLocker locker(&m_lock);
        // The marks of kept copies are cleared here rather than in the loop, because marks of
        // listed copies change under the lock.
        for (const DupFileInfoPtr &copy : std::as_const(kept))
            copy->setIsCheck(false);
        for (const FileArrayPtr &group : std::as_const(m_data)) {
            // Groups are matched by address. The plan still owns the ones it listed, so an address
            // found here cannot belong to a newer group, even if the results were replaced during
            // the removal.
            const auto handled = handledOf.constFind(group.get());
            if (handled != handledOf.cend())
                group->removeObjectsInArray(*handled);
        }
        // A group left with one copy has no duplicate any more; the first test spares groups this
        // removal did not touch.
        m_data.removeIf([&handledOf](const FileArrayPtr &group) { return handledOf.contains(group.get()) && group->count() < 2; });
        m_outcomes = outcomes;
    }
    // What a Stop never reached stays, and its line says so.
    CleanData::failUnfinished(lines);
    return result;
}

// The list is replaced as a whole when clear ends, so during a removal this still gives the
// outcomes of the one before.
QList<DuplicateFile::Outcome> DuplicateFile::lastOutcomes() const
{
    QMutexLocker locker(&m_lock);
    return m_outcomes;
}

// Returns true when the group left the results with the copy: from a group of two one remains, so
// the group is dropped, while a group of three stays with two and gives false.
bool DuplicateFile::ignoreData(const DupFileInfoPtr &copy, const FileArrayPtr &group)
{
    group->removeObject(copy);
    if (group->count() > 1)
        return false;
    QMutexLocker locker(&m_lock);
    m_data.removeAll(group);
    return true;
}
