#include "duplicates/DuplicateFile.h"

#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <mutex>
#include <sys/stat.h>

#include "duplicates/ContentCompare.h"
#include "duplicates/DuplicateFolders.h"
#include "duplicates/DuplicateGrouping.h"
#include "duplicates/DuplicateWalk.h"
#include "duplicates/KindLookAhead.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FileRemover.h"
#include "platform/NotificationCenter.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "platform/UtiTypes.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/LatestPathNotice.h"

namespace {

const QString kPathNotification = QStringLiteral("duplicatePathScanModuleFinsh");

bool existsNoFollow(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Repeats and folders inside another chosen folder go; the order stays.
QStringList reducedRoots(const QStringList &paths)
{
    QStringList roots;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        QString root = path;
        while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
            root.chop(1);
        if (!roots.contains(root))
            roots << root;
    }
    return CommonFunction::removePathForDuplicate(roots);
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
    return std::any_of(kinds.cbegin(), kinds.cend(), [&type](const QString &kind) { return type.inherits(kind); });
}

bool isDocument(const QMimeType &type)
{
    const QString name = type.name();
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

} // namespace

DuplicateFile *DuplicateFile::shareDuplicateFile()
{
    static SharedInstance<DuplicateFile> shared([] { return new DuplicateFile; });
    return shared.get();
}

bool DuplicateFile::scanStopped() const
{
    return m_stop.load();
}

void DuplicateFile::stopList()
{
    m_stop.store(true);
    // Past the walk, a stop also cuts the keying and the confirmation short.
    if (m_walkDone.load())
        m_stopStages.store(true);
}

void DuplicateFile::oneScanStop()
{
    m_cal.store(true);
    m_stop.store(true);
    m_stopStages.store(true);
}

void DuplicateFile::listDupFile_new(const QStringList &paths)
{
    bool idle = false;
    if (!m_isScanning.compare_exchange_strong(idle, true))
        return;
    m_stop.store(false);
    m_cal.store(false);
    m_stopStages.store(false);
    m_walkDone.store(false);

    // The type database takes a while to load: it loads while the walk runs.
    static std::once_flag typesLoaded;
    std::call_once(typesLoaded, [] { Dispatch::async([] { QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")); }); });

    const QStringList roots = reducedRoots(paths);
    const QStringList ignoreList = UserDefaults::standard().stringArrayForKey(QStringLiteral("DuplicateIgnoreList"));
    const QSet<QString> ignored(ignoreList.cbegin(), ignoreList.cend());

    // A label shows the path: the latest one will do, and a fast walk then
    // queues one notice at a time instead of one per file.
    LatestPathNotice pathNotice(kPathNotification);
    DuplicateWalk walk(m_stop, [this, &pathNotice](const QString &path) {
        pathNotice.offer(path);
        if (m_fileObserver)
            m_fileObserver(path);
    });
    walk.run(roots);
    m_walkDone.store(true);
    if (m_cal.load()) {
        m_isScanning.store(false);
        return;
    }
    ConsoleLog::log(QStringLiteral("handle folder start 1"));
    NotificationCenter::defaultCenter().postOnMain(
        kPathNotification, LanguageSetting::localizedString(QStringLiteral("Analyzing you files...")));

    DuplicateGrouping grouping(walk, m_stopStages);
    const QList<QList<int>> candidates = grouping.candidates();
    QStringList heads;
    for (const QList<int> &set : candidates) {
        if (walk.files().at(set.first()).size >= kSmallestGroup)
            heads << walk.filePath(set.first());
    }
    KindLookAhead kinds(heads);
    FileArrayList fileGroups = grouping.confirm(candidates);
    for (int file : grouping.aliases())
        walk.markIncomplete(walk.files().at(file).folder);
    if (m_cal.load()) {
        m_isScanning.store(false);
        return;
    }
    // Folders half walked could look equal on part of their contents.
    FileArrayList folderGroups;
    if (!scanStopped())
        folderGroups
            = DuplicateFolders::folderGroups(walk, fileGroups, [&grouping](const DupFileInfoPtr &c) { return grouping.walkIndex(c); });

    ConsoleLog::log(QStringLiteral("handle folder start 5"));
    FileArrayList result = fileGroups + folderGroups;
    for (const FileArrayPtr &group : std::as_const(result)) {
        DupFileInfoList gone;
        for (const DupFileInfoPtr &copy : group->array()) {
            if (ignored.contains(copy->path()))
                gone.append(copy);
        }
        group->removeObjectsInArray(gone);
    }
    result.removeIf([](const FileArrayPtr &group) { return group->count() < 2 || group->objectAtIndex(0)->fileSize() < kSmallestGroup; });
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
    Dispatch::apply(
        static_cast<int>(unknown.size()), [&unknown](int g) { unknown.at(g)->setKind(fileType(unknown.at(g)->objectAtIndex(0)->path())); });
    ConsoleLog::log(QStringLiteral("handle folder end"));
    finishScan(result);
}

void DuplicateFile::finishScan(const FileArrayList &groups)
{
    {
        QMutexLocker locker(&m_lock);
        m_data = groups;
    }
    m_isScanning.store(false);
}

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

DupFileInfoList DuplicateFile::cleanData() const
{
    DupFileInfoList checked;
    for (const FileArrayPtr &group : data()) {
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

int DuplicateFile::fileType(const QString &path)
{
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchDefault);
    const QString name = type.name();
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

bool DuplicateFile::compareWithDuplicate(const DupFileInfoPtr &copy, FileArrayList &groups)
{
    if (copy->MD5Key().isNull())
        copy->setMD5Key(MD5File(copy->path()));
    const QString key = copy->MD5Key();
    if (!key.isEmpty()) {
        for (const FileArrayPtr &group : std::as_const(groups)) {
            if (group->objectAtIndex(0)->MD5Key() == key) {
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
    for (const FileArrayPtr &group : data()) {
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
    for (const FileArrayPtr &group : data())
        count += group->count();
    return count;
}

QString DuplicateFile::moduleStr(int kind)
{
    static const char *const kTexts[] = {"Picture", "Document", "Archive", "Movie", "Music", "Folder", "Application", "Other"};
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
        line->setObj(QVariant::fromValue(copy));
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
    const auto finishLine = [&lineOf](const DupFileInfoPtr &copy, bool failed) {
        if (const CleanDataPtr line = lineOf.value(copy.get())) {
            line->setFailed(failed);
            line->setFinish(true);
        }
    };

    FileArrayList dropped;
    for (const FileArrayPtr &group : data()) {
        if (m_stopClear.load())
            break;
        const DupFileInfoList copies = group->array();
        DupFileInfoList handled;
        for (qsizetype i = 0; i < copies.size(); ++i) {
            const DupFileInfoPtr &copy = copies.at(i);
            if (!copy->isCheck())
                continue;
            // Some copy must stay: an unchecked one still on disk, or else
            // the last checked one after this.
            const bool keeper = std::any_of(copies.cbegin(), copies.cend(),
                                    [](const DupFileInfoPtr &c) { return !c->isCheck() && existsNoFollow(c->path()); })
                || std::any_of(copies.cbegin() + i + 1, copies.cend(),
                    [](const DupFileInfoPtr &c) { return c->isCheck() && existsNoFollow(c->path()); });
            if (!keeper) {
                ConsoleLog::log(QStringLiteral("duplicate clean kept =%1: no other copy of it is left").arg(copy->path()));
                copy->setIsCheck(false);
                finishLine(copy, true);
                handled.append(copy);
                continue;
            }
            if (immediate)
                FileRemover::instance().removeItem(copy->path());
            else
                FileRemover::instance().moveToTrash(copy->path());
            ConsoleLog::log(QStringLiteral("duplicate clean =%1").arg(copy->path()));
            const bool stays = existsNoFollow(copy->path());
            if (stays) {
                ConsoleLog::log(QStringLiteral("duplicate clean error =%1").arg(copy->path()));
                copy->setCannotRemoved(true);
                result->addCannotRemovePath(copy->path());
            } else {
                result->setFileCount(result->fileCount() + 1);
                result->setTotleSize(result->totleSize() + copy->fileSize());
            }
            finishLine(copy, stays);
            handled.append(copy);
        }
        group->removeObjectsInArray(handled);
        if (group->count() < 2)
            dropped.append(group);
    }
    {
        QMutexLocker locker(&m_lock);
        m_data.removeIf([&dropped](const FileArrayPtr &group) { return dropped.contains(group); });
    }
    for (const CleanDataPtr &line : lines)
        line->setFinish(true);
    return result;
}

bool DuplicateFile::ignoreData(const DupFileInfoPtr &copy, const FileArrayPtr &group)
{
    group->removeObject(copy);
    if (group->count() > 1)
        return false;
    QMutexLocker locker(&m_lock);
    m_data.removeAll(group);
    return true;
}
