/*
 * Finds files that iTunes leaves under the home folder, offers them as lists of checkable items
 * and removes the checked ones. The scan functions build their lists privately and pass them to
 * store, which records the identity of the leaves and swaps the list in under m_lock. A list is
 * flat or holds groups with one level of children, and forEachLeaf hides that difference from
 * counting, checking and building the clean rows. For a clean, createCleanData makes the rows
 * first, then clearData removes the checked leaves and reports into those rows. m_isCancelled ends
 * scans and icon extraction, m_cStop ends a clean.
 */
#include "Itunes/ItunesScanner.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/OutsideFile.h"
#include "platform/PlistCodec.h"
#include "platform/ScannedIdentity.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"
#include "platform/UtiTypes.h"
#include "platform/ZipArchiveReader.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/RemovalRemainder.h"
#include "public/StringAddition.h"

// Both a title and a marker: backups without a readable Info.plist share one group of this name,
// and scanBackup compares against it to check them all.
const QString ItunesScanner::kBrokenBackup = QStringLiteral("broken backup");

namespace {
// title, description and advice are keys for the localized strings, looked up on each request;
// image is returned as it stands.
struct Category
{
    const char *title;
    const char *image;
    const char *description;
    const char *advice;
};

// Indexed by module number, so the rows must stay in the order of the scanner's module constants.
const Category kCategories[ItunesScanner::kModuleCount] = {
    {"iOS Device Backups", "itunes-backup_icon", "You can only save the latest backup files of iOS device to save your disk space.",
        "Please keep important and the latest backup files and remove unnecessary ones"},
    {"iOS Applications", "iosapp_icon", "The iOS Apps saved on Mac iTunes will be of no use once installed on iOS device.",
        "Please keep important and uninstalled application and remove unnecessary ones"},
    {"iOS Software Updates", "iosupdate_icon", "After finishing iOS device updates, these update files will become useless completely.",
        "Please ensure updates are installed and then proceed to clean the system"},
    {"iOS Broken Downloads", "brokendownload_icon",
        "If Podcasts or any Apps are not completely downloaded, those broken files will take up space on your Mac.",
        "Regularly clean the operating system to release space of hard drive"},
    {"Cache", "cache-icon",
        "When using iTunes to listen to music, iTunes will download the music and put them in caches so users can listen again next "
        "time. But the redundancy of caches can lower the efficiency of the operating system.",
        "Regularly clean the operating system to release space of hard drive"},
};

// The clean list and the clean take the categories in this order.
const int kCleanOrder[]
    = {ItunesScanner::Backups, ItunesScanner::ArtworkCache, ItunesScanner::Updates, ItunesScanner::Applications, ItunesScanner::Downloads};

// Null for a number outside the table, which the moduleName family turns into an empty string.
const Category *category(int module)
{
    return module >= 0 && module < ItunesScanner::kModuleCount ? &kCategories[module] : nullptr;
}

// A backup's Info.plist holds the device's file list and can run to a few
// megabytes; anything far larger is not one.
constexpr qint64 kInfoPlistCap = 64 * 1024 * 1024;

// The list under this key holds full paths, and the scans compare them as exact strings.
const QString kIgnoreKey = QStringLiteral("iTunesIgnoreList");
const QString kDsStore = QStringLiteral(".DS_Store");
const QString kGenericIcon = QStringLiteral(":/itunes/iosapp_icon_new.png");

// Trailing slashes go, so that joining with "/" and a name yields one slash and the path can match
// an ignore list entry. With the home /home/u, "/Library/iTunes/" becomes
// "/home/u/Library/iTunes".
QString root(const char *literal)
{
    QString path = FileManagerAddation::homePath() + QLatin1String(literal);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool exists(const QString &path)
{
    return JunkFolderWalk::entryAt(path, nullptr);
}

// The bytes of a regular file (never a link, pipe or device), at most `cap`.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 cap)
{
    OutsideFile::Result file = OutsideFile::read(path, cap, OutsideFile::NoLinks);
    if (!file.ok)
        return std::nullopt;
    return std::move(file.bytes);
}

// Birth time from statx, else the modification time; the entry itself, not
// what a link points to.
QDateTime creationDate(const QString &path)
{
    struct statx st;
    if (::statx(AT_FDCWD, FileName::encode(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &st) != 0)
        return {};
    // Not every file system records a birth time; the returned mask says whether this one did.
    const struct statx_timestamp &stamp = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    // Seconds and nanoseconds become milliseconds: 12 s and 345678901 ns give 12345. A failed call
    // above returns an invalid date instead.
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000);
}

const QVariantMap &phoneTypes()
{
    // Loaded once, on first use. If the resource does not yield a map, this stays empty and
    // getBackUpFileName falls back to the device name alone.
    static const QVariantMap types = PlistCodec::fromFile(AppPaths::resourcePath(QStringLiteral("plists/phonetype.plist"))).toMap();
    return types;
}

// Goes one level down and passes children, not their group, to the visitor. A group whose child
// list is empty therefore contributes nothing.
template <typename Visit> void forEachLeaf(const ScaneOuputObjectList &items, Visit &&visit)
{
    for (const ScaneOuputObjectPtr &item : items) {
        if (item->hasSubObjects()) {
            for (const ScaneOuputObjectPtr &child : item->subObjects())
                visit(child);
        } else {
            visit(item);
        }
    }
}

qint64 leafCount(const ScaneOuputObjectList &items, bool checkedOnly)
{
    qint64 n = 0;
    forEachLeaf(items, [&](const ScaneOuputObjectPtr &leaf) { n += (!checkedOnly || leaf->isCheck()) ? 1 : 0; });
    return n;
}

// With a checked leaf of 10 bytes and an unchecked one of 20, this gives 10 for checkedOnly and 30
// otherwise. Sizes come from the leaves, so a group's own total is not counted on top.
qint64 leafSize(const ScaneOuputObjectList &items, bool checkedOnly)
{
    qint64 n = 0;
    forEachLeaf(items, [&](const ScaneOuputObjectPtr &leaf) { n += (!checkedOnly || leaf->isCheck()) ? leaf->fileSize() : 0; });
    return n;
}

// Puts bytes at `target` only when nothing is there yet: they go to a
// temporary file beside it, which is then hard-linked into place, so the
// target never shows half a file and an existing one is never replaced.
// With `mustBeImage`, bytes whose content and name (`nameHint`) are not an
// image are not put anywhere. True when `target` exists afterwards and the
// bytes were acceptable.
bool putExclusive(const QString &target, const QByteArray &bytes, const QString &nameHint, bool mustBeImage)
{
    // The temporary file sits in the target's folder because a hard link cannot cross file
    // systems.
    const QString folder = target.section(QLatin1Char('/'), 0, -2);
    QString extension = StringAddition::pathExtension(nameHint);
    QTemporaryFile temporary(folder + QStringLiteral("/.icon-XXXXXX") + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension));
    // Flushed before going on, because the image test and the link both work on the file by name
    // and must find all the bytes there.
    if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush())
        return false;
    if (mustBeImage && !UtiTypes::isImage(temporary.fileName()))
        return false;
    // link fails if the target exists, where a rename would replace it. EEXIST counts as success:
    // an icon is already in place. The temporary name goes away with the object, while the linked
    // target keeps the bytes.
    if (::link(FileName::encode(temporary.fileName()).constData(), FileName::encode(target).constData()) != 0 && errno != EEXIST)
        return false;
    return exists(target);
}

// An icon name is used only as one component of the application folder.
bool isOneComponent(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// "AppIcon60x60" becomes "AppIcon60x60.png" and "Icon.jpg" becomes "Icon.png"; a name already
// ending in .png comes out unchanged.
QString withPngExtension(const QString &name)
{
    const QString extension = StringAddition::pathExtension(name);
    const QString stem = extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
    return stem + QStringLiteral(".png");
}
} // namespace

ItunesScanner *ItunesScanner::shareInstance()
{
    static SharedInstance<ItunesScanner> shared([] { return new ItunesScanner(); });
    return shared.get();
}

// ---- Scan -----------------------------------------------------------------

void ItunesScanner::startScan()
{
    // A cancel does not skip the remaining steps. They see the flag themselves and still store a
    // short or empty list in place of the previous one.
    scanUpdateFiles();
    scanBreakDownload();
    scanBackup();
    scanAppFiles();
    scanCache();
}

namespace {
// The top level of a root in listing order: stops at a stop, skips what
// `accept` refuses and what the ignore list names, posts the path being
// scanned and hands the rest to `take`.
void forEachRootEntry(const QString &rootPath, const std::atomic<bool> &cancelled, const std::function<bool(const QString &)> &accept,
    const std::function<void(const QString &, const JunkFolderWalk::Entry &)> &take)
{
    // Read once per root, so a path ignored during the walk is left out from the next scan on.
    const QStringList ignored = UserDefaults::standard().stringArrayForKey(kIgnoreKey);
    for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(rootPath)) {
        // Tested between entries only; a long walk inside one entry has to look at the flag
        // itself, as directorySize does.
        if (cancelled)
            break;
        const QString path = rootPath + QLatin1Char('/') + entry.name;
        if (!accept(entry.name) || ignored.contains(path))
            continue;
        // Posted before take, which may spend a long time measuring a folder, so the path shown is
        // the one being worked on.
        NotificationCenter::defaultCenter().postOnMain(QStringLiteral("itunePathScanModuleFinsh"), path);
        take(path, entry);
    }
}

bool notDsStore(const QString &name)
{
    return name != kDsStore;
}
} // namespace

// Bytes of a file, or of everything a folder holds. A path that is not there counts as 0.
qint64 ItunesScanner::entrySize(const QString &path) const
{
    JunkFolderWalk::Entry entry;
    if (!JunkFolderWalk::entryAt(path, &entry))
        return 0;
    return entry.isDir ? directorySize(path) : entry.size;
}

std::optional<qint64> ItunesScanner::wholeSize(const QString &path) const
{
    // Measured first and the flag tested afterwards, since a cancel during the walk leaves a
    // partial sum. A folder of 500 MB stopped after 120 MB gives no size rather than 120. A plain
    // file's size comes in one step and is kept even then.
    const qint64 size = entrySize(path);
    JunkFolderWalk::Entry entry;
    if (m_isCancelled.load() && JunkFolderWalk::entryAt(path, &entry) && entry.isDir)
        return std::nullopt;
    return size;
}

void ItunesScanner::scanUpdateFiles()
{
    ScaneOuputObjectList found;
    forEachRootEntry(
        root("/Library/iTunes/"), m_isCancelled,
        [](const QString &name) {
            ConsoleLog::log(QStringLiteral("iTunes folder entry: %1").arg(name));
            // Any entry with these words in its name is taken, in any letter case, so several such
            // folders each form a group.
            return name.contains(QLatin1String("Software Updates"), Qt::CaseInsensitive);
        },
        [&](const QString &path, const JunkFolderWalk::Entry &) {
            ScaneOuputObjectPtr group = ScaneOuputObject::create();
            group->setPath(path);
            group->setName(StringAddition::lastPathComponent(path));
            group->setSubObjects({});
            qint64 total = 0;
            // A linked updates folder lists nothing, so it never becomes a group.
            for (const JunkFolderWalk::Entry &entry : JunkFolderWalk::list(path)) {
                if (m_isCancelled)
                    break;
                if (entry.name == kDsStore)
                    continue;
                const QString leafPath = path + QLatin1Char('/') + entry.name;
                const std::optional<qint64> size = wholeSize(leafPath);
                // The item being measured at a cancel is dropped, while those finished before it
                // stay in the group with full sizes.
                if (!size)
                    break;
                ScaneOuputObjectPtr leaf = ScaneOuputObject::create();
                leaf->setPath(leafPath);
                leaf->setName(entry.name);
                leaf->setFileSize(*size);
                total += leaf->fileSize();
                group->addSubObject(leaf);
            }
            // The group's size is the sum of the leaves kept. A group without leaves is not
            // listed.
            group->setFileSize(total);
            if (!group->subObjects().isEmpty())
                found.append(group);
        });
    store(Updates, found);
}

void ItunesScanner::scanBreakDownload()
{
    ScaneOuputObjectList found;
    forEachRootEntry(root("/Music/iTunes/iTunes Media/Downloads"), m_isCancelled, notDsStore,
        [&](const QString &path, const JunkFolderWalk::Entry &entry) {
            const std::optional<qint64> size = wholeSize(path);
            // Returning leaves just this entry; the walk itself ends at its own flag test before
            // the next one.
            if (!size)
                return;
            ScaneOuputObjectPtr leaf = ScaneOuputObject::create();
            leaf->setPath(path);
            leaf->setName(entry.name);
            leaf->setFileSize(*size);
            found.append(leaf);
        });
    store(Downloads, found);
}

void ItunesScanner::scanBackup()
{
    ScaneOuputObjectList groups;
    forEachRootEntry(root("/Library/Application Support/MobileSync/Backup"), m_isCancelled, notDsStore,
        [&](const QString &path, const JunkFolderWalk::Entry &) {
            const std::optional<qint64> size = wholeSize(path);
            if (!size)
                return;
            const QString title = getBackUpFileName(path);
            ScaneOuputObjectPtr group;
            // The title is the grouping key, so two backups that give the same title end up as two
            // leaves of one group.
            for (const ScaneOuputObjectPtr &candidate : std::as_const(groups)) {
                if (candidate->name() == title) {
                    group = candidate;
                    break;
                }
            }
            if (!group) {
                group = ScaneOuputObject::create();
                group->setName(title);
                group->setSubObjects({});
                groups.append(group);
            }
            ScaneOuputObjectPtr leaf = ScaneOuputObject::create();
            leaf->setPath(path);
            const QDateTime created = creationDate(path);
            // Without a readable date the leaf's name is left unset.
            if (created.isValid())
                leaf->setName(CommonFunction::dateToString(created));
            leaf->setIcon(QStringLiteral("itunes-backupnormal_icon"));
            leaf->setFileSize(*size);
            group->setFileSize(group->fileSize() + leaf->fileSize());
            group->addSubObject(leaf);
        });
    // Newest first; all but the newest of a device are checked, every broken one is.
    for (const ScaneOuputObjectPtr &group : std::as_const(groups)) {
        ScaneOuputObjectList *children = group->mutableSubObjects();
        // Sorting has to come before the check loop, which takes position 0 for the newest. Of
        // three backups the second and third get checked; a device with a single backup has none
        // checked.
        ItemSort::sort(*children, &ScaneOuputObject::compareWithDate2);
        const bool broken = group->name() == kBrokenBackup;
        for (qsizetype i = 0; i < children->size(); ++i)
            children->at(i)->setIsCheck(broken || i > 0);
    }
    // Stored only once sorted and checked, so readers of the list do not see the default marks
    // half set.
    store(Backups, groups);
}

void ItunesScanner::scanAppFiles()
{
    const QString cacheDir = iconCacheFolder();
    ScaneOuputObjectList found;
    ScaneOuputObjectList pending;
    forEachRootEntry(
        root("/Music/iTunes/iTunes Media/Mobile Applications"), m_isCancelled,
        [](const QString &name) { return StringAddition::pathExtension(name).contains(QLatin1String("ipa"), Qt::CaseInsensitive); },
        [&](const QString &path, const JunkFolderWalk::Entry &entry) {
            ScaneOuputObjectPtr leaf = ScaneOuputObject::create();
            leaf->setPath(path);
            leaf->setFileSize(entry.size);
            leaf->setName(StringAddition::lastComponentWithoutExtension(path));
            const QString cached = cachedIconPath(path, cacheDir);
            // An icon saved by an earlier extraction is used at once. Other items show a
            // placeholder and are marked as loading until the background task has dealt with them.
            if (exists(cached)) {
                leaf->setIcon(cached);
            } else {
                leaf->setIcon(QStringLiteral("iosnormal_icon"));
                leaf->setLoading(true);
                pending.append(leaf);
            }
            found.append(leaf);
        });
    bool idle = false;
    // One extraction runs at a time: the exchange succeeds only when m_loading was false, and sets
    // it in the same step. With nothing pending the flag is not touched.
    if (!pending.isEmpty() && m_loading.compare_exchange_strong(idle, true)) {
        // The task copies the list of shared pointers, so its items live on even if a later scan
        // replaces the stored list. The scanner itself is captured as a plain pointer and must
        // outlive the task.
        Dispatch::async([this, pending, cacheDir] {
            for (const ScaneOuputObjectPtr &item : pending) {
                getOutImage(item, cacheDir);
                item->setLoading(false);
            }
            NotificationCenter::defaultCenter().postOnMain(QStringLiteral("LoadingImageFinish"));
            // Cleared last, so that no second extraction starts while this one still has items to
            // handle.
            m_loading = false;
        });
    } else {
        // Another extraction runs: these keep the placeholder until a later scan.
        for (const ScaneOuputObjectPtr &item : std::as_const(pending))
            item->setLoading(false);
    }
    // The icons may still be on their way. The stored items are the same objects the task updates,
    // so their icons change without another store.
    store(Applications, found);
}

void ItunesScanner::scanCache()
{
    ScaneOuputObjectList found;
    const QString path = root("/Music/iTunes/Album Artwork/Cache");
    // The folder is one fixed path rather than an entry of a walked root, so the ignore list is
    // applied here by hand. A missing, ignored or only partly measured cache leaves the category
    // empty.
    const bool offered = exists(path) && !UserDefaults::standard().stringArrayForKey(kIgnoreKey).contains(path);
    if (const std::optional<qint64> size = offered ? wholeSize(path) : std::nullopt) {
        ScaneOuputObjectPtr leaf = ScaneOuputObject::create();
        leaf->setPath(path);
        leaf->setName(StringAddition::lastPathComponent(path));
        leaf->setFileSize(*size);
        found.append(leaf);
    }
    store(ArtworkCache, found);
}

qint64 ItunesScanner::directorySize(const QString &path) const
{
    return JunkFolderWalk::directorySize(path, &m_isCancelled);
}

// Names a backup by device and model, trying Product Name first, then Product Type through
// phoneTypes, then the device name alone. Device "Pad" with product "iPad mini" gives "Pad ,iPad
// mini". scanBackup groups by this exact text, so a change of format changes what is grouped
// together.
QString ItunesScanner::getBackUpFileName(const QString &backupPath) const
{
    const QString infoPath = backupPath + QStringLiteral("/Info.plist");
    const std::optional<QByteArray> bytes = readRegularFile(infoPath, kInfoPlistCap);
    if (!bytes)
        return kBrokenBackup;
    const QVariant info = PlistCodec::fromData(*bytes);
    // Covers a file that does not parse as well as one whose top level is not a dictionary.
    if (info.typeId() != QMetaType::QVariantMap)
        return kBrokenBackup;
    const QVariantMap d = info.toMap();
    const QString device = d.value(QStringLiteral("Device Name")).toString();
    const QString format = QStringLiteral("%@ ,%@");
    if (d.contains(QStringLiteral("Product Name")))
        return StringAddition::stringWithFormat(format, {device, d.value(QStringLiteral("Product Name")).toString()});
    const QVariant type = d.value(QStringLiteral("Product Type"));
    // A type that is missing or not a string skips the lookup and leaves an invalid value, like an
    // unknown model.
    const QVariant known = type.typeId() == QMetaType::QString ? phoneTypes().value(type.toString()) : QVariant();
    if (known.isValid())
        return StringAddition::stringWithFormat(format, {device, known.toString()});
    return device;
}

// Accepts a plain list of names, or a dictionary whose CFBundlePrimaryIcon holds such a list, and
// returns the first string in it. A primary list of "AppIcon60x60" and "AppIcon76x76" yields
// "AppIcon60x60". A shape that fits neither form gives an empty name.
QString ItunesScanner::iconNameInInfo(const QVariant &info)
{
    const QVariantMap d = info.toMap();
    QVariant value = d.value(QStringLiteral("CFBundleIconFiles"));
    // The second key is tried only when the first is absent. A first key holding an unexpected
    // type ends with an empty name instead of falling through.
    if (!value.isValid())
        value = d.value(QStringLiteral("CFBundleIcons~ipad"));
    QVariantList files;
    if (value.typeId() == QMetaType::QVariantList) {
        files = value.toList();
    } else if (value.typeId() == QMetaType::QVariantMap) {
        const QVariant primary = value.toMap().value(QStringLiteral("CFBundlePrimaryIcon"));
        if (primary.typeId() != QMetaType::QVariantMap)
            return {};
        const QVariant inner = primary.toMap().value(QStringLiteral("CFBundleIconFiles"));
        if (inner.typeId() != QMetaType::QVariantList)
            return {};
        files = inner.toList();
    }
    for (const QVariant &file : std::as_const(files)) {
        if (file.typeId() == QMetaType::QString)
            return file.toString();
    }
    return {};
}

// The same lookup as in getOutImage, for an application folder on disk instead of one inside an
// archive, and with the archive reader's size limit.
QString ItunesScanner::searchIconWithPlist(const QString &appFolder) const
{
    const std::optional<QByteArray> bytes = readRegularFile(appFolder + QStringLiteral("/Info.plist"), ZipArchiveReader::kEntryCap);
    if (!bytes)
        return {};
    const QVariant info = PlistCodec::fromData(*bytes);
    ConsoleLog::log(QStringLiteral("Info.plist keys: %1").arg(info.toMap().keys().join(QStringLiteral(", "))));
    return iconNameInInfo(info);
}

QString ItunesScanner::iconCacheFolder()
{
    const QString folder = AppPaths::documentsPath() + QStringLiteral("/cache");
    // A failure is logged and the path is returned all the same. Writing an icon there later fails
    // in putExclusive, and the item keeps its placeholder.
    if (!JunkFolderWalk::isRealFolder(folder) && !QDir().mkpath(folder))
        ConsoleLog::log(QStringLiteral("Cannot create the icon cache %1").arg(folder));
    return folder;
}

// Derived from the archive's path alone, so a scan and the extraction arrive at the same file
// without sharing state. The name ends in .png whatever format the bytes have.
QString ItunesScanner::cachedIconPath(const QString &archivePath, const QString &cacheDir)
{
    return cacheDir + QLatin1Char('/') + StringAddition::MD5(archivePath) + QStringLiteral(".png");
}

// Looks for an icon in falling order: the PNG the Info.plist names, then files of the application
// folder with a fitting name. What it finds is saved under the cache name and set on the item. If
// nothing fits, the generic icon is saved there instead.
void ItunesScanner::getOutImage(const ScaneOuputObjectPtr &item, const QString &cacheDir) const
{
    const QString cached = cachedIconPath(item->path(), cacheDir);
    bool found = false;
    bool stopped = false;
    ZipArchiveReader archive(item->path(), &m_isCancelled);
    // Tested before isOpen, because the reader watches the same flag, and a cancelled opening
    // should not be logged as an unreadable archive.
    if (m_isCancelled) {
        stopped = true;
    } else if (!archive.isOpen()) {
        ConsoleLog::log(QStringLiteral("Cannot read the application archive %1: %2").arg(item->path(), archive.error()));
    } else {
        if (archive.rejectedCount() > 0)
            ConsoleLog::log(QStringLiteral("Left out %1 unsafe entries of %2").arg(archive.rejectedCount()).arg(item->path()));
        bool damaged = false;
        // An archive may name thousands of icons: only the first few are tried.
        constexpr int kMaxTries = 8;
        int tries = 0;
        // An entry that is there but does not read (damaged, or above the cap) is given up.
        const auto read = [&](const QString &name) -> std::optional<QByteArray> {
            // The count covers the whole archive, Info.plist reads included. The ninth call logs
            // that the limit is reached; later ones return nothing without a message.
            if (++tries > kMaxTries) {
                if (tries == kMaxTries + 1)
                    ConsoleLog::log(
                        QStringLiteral("Tried %1 entries of the application archive %2; no more").arg(kMaxTries).arg(item->path()));
                return std::nullopt;
            }
            std::optional<QByteArray> bytes = archive.read(name);
            // Only the first failed read is logged, so a damaged archive leaves one line rather
            // than several.
            if (!bytes && !damaged) {
                damaged = true;
                ConsoleLog::log(QStringLiteral("Cannot read %1 in the application archive %2").arg(name, item->path()));
            }
            return bytes;
        };
        // The folders of Payload in archive order, each once.
        const QString payload = QStringLiteral("Payload/");
        const QStringList applications = archive.folderNamesIn(payload);
        for (const QString &application : std::as_const(applications)) {
            if (m_isCancelled) {
                stopped = true;
                break;
            }
            if (!StringAddition::pathExtension(application).contains(QLatin1String("app"), Qt::CaseInsensitive))
                continue;
            const QString folder = payload + application + QLatin1Char('/');
            QString declared;
            const QString infoName = folder + QStringLiteral("Info.plist");
            // Asking contains first means that an absent entry costs none of the tries and logs no
            // failure.
            if (const std::optional<QByteArray> info = archive.contains(infoName) ? read(infoName) : std::nullopt) {
                const QVariant plist = PlistCodec::fromData(*info);
                ConsoleLog::log(QStringLiteral("Info.plist keys: %1").arg(plist.toMap().keys().join(QStringLiteral(", "))));
                declared = iconNameInInfo(plist);
            }
            // Cleared before its two uses below: building a path and matching file names.
            if (!isOneComponent(declared))
                declared.clear();
            if (!declared.isEmpty()) {
                const QString candidate = folder + withPngExtension(declared);
                // This file is taken on the strength of its declared name; those matched by name
                // below must also prove to be images.
                if (const std::optional<QByteArray> bytes = archive.contains(candidate) ? read(candidate) : std::nullopt)
                    found = putExclusive(cached, *bytes, candidate, false);
            }
            // Files directly inside the application folder, in archive order.
            for (const ZipArchiveReader::Entry &entry : archive.entriesIn(folder)) {
                // Also skips the loop altogether when the declared icon has already been saved.
                if (found)
                    break;
                if (m_isCancelled) {
                    stopped = true;
                    break;
                }
                if (entry.isFolder)
                    continue;
                const QString name = entry.name.mid(folder.size());
                if (!name.contains(QLatin1String("AppIcon"), Qt::CaseInsensitive)
                    && (declared.isEmpty() || !name.contains(declared, Qt::CaseInsensitive)))
                    continue;
                if (const std::optional<QByteArray> bytes = read(entry.name))
                    found = putExclusive(cached, *bytes, name, true);
            }
            if (found)
                break;
        }
    }
    // The item gets the cached path only once that file is in place.
    if (found) {
        item->setIcon(cached);
        return;
    }
    // A stopped extraction leaves the archive to a later scan.
    if (stopped)
        return;
    // Saved under the archive's cache name, so the next scan finds an icon there and does not open
    // the archive again. The item itself keeps its placeholder for now. An archive that could not
    // be opened ends here too.
    QFile generic(kGenericIcon);
    if (generic.open(QIODevice::ReadOnly))
        putExclusive(cached, generic.readAll(), kGenericIcon, false);
}

// ---- Result model -----------------------------------------------------------

ScaneOuputObjectList *ItunesScanner::listFor(int module)
{
    // Casting const away is allowed here, since this overload runs only on a scanner that is not
    // const.
    return const_cast<ScaneOuputObjectList *>(std::as_const(*this).listFor(module));
}

// Returns a pointer to the live list, so callers hold m_lock for as long as they use it. An
// unknown module gives null.
const ScaneOuputObjectList *ItunesScanner::listFor(int module) const
{
    switch (module) {
    case Backups:
        return &m_backups;
    case Applications:
        return &m_apps;
    case Updates:
        return &m_updates;
    case Downloads:
        return &m_download;
    case ArtworkCache:
        return &m_cache;
    default:
        return nullptr;
    }
}

void ItunesScanner::store(int module, const ScaneOuputObjectList &items)
{
    // What each listed item is now is what a clean may remove later.
    forEachLeaf(items, [](const ScaneOuputObjectPtr &leaf) {
        // An identity already recorded is kept. This touches the disk and so happens before the
        // lock is taken. removeLeaf later hands the identity to the remover.
        if (!leaf->scanned().isValid() && !leaf->path().isEmpty())
            leaf->setScanned(ScannedIdentity::of(leaf->path()));
    });
    QMutexLocker locker(&m_lock);
    if (ScaneOuputObjectList *list = listFor(module))
        *list = items;
}

ScaneOuputObjectList ItunesScanner::dataWithModule(int module) const
{
    // The list is copied under the lock, but its items are shared, so a flag changed through the
    // copy changes the stored item.
    QMutexLocker locker(&m_lock);
    const ScaneOuputObjectList *list = listFor(module);
    return list ? *list : ScaneOuputObjectList();
}

QString ItunesScanner::moduleName(int module)
{
    const Category *c = category(module);
    return c ? LanguageSetting::localizedString(QString::fromUtf8(c->title)) : QString();
}

QString ItunesScanner::moduleImage(int module)
{
    const Category *c = category(module);
    return c ? QString::fromUtf8(c->image) : QString();
}

QString ItunesScanner::moduleNameDest(int module)
{
    const Category *c = category(module);
    return c ? LanguageSetting::localizedString(QString::fromUtf8(c->description)) : QString();
}

QString ItunesScanner::moduleNameDest2(int module)
{
    const Category *c = category(module);
    return c ? LanguageSetting::localizedString(QString::fromUtf8(c->advice)) : QString();
}

qint64 ItunesScanner::allCountWithObj(const ScaneOuputObjectList &items)
{
    return leafCount(items, false);
}

qint64 ItunesScanner::selectCountWithObj(const ScaneOuputObjectList &items)
{
    return leafCount(items, true);
}

qint64 ItunesScanner::allSizeWithObj(const ScaneOuputObjectList &items)
{
    return leafSize(items, false);
}

qint64 ItunesScanner::selectSizeWithObj(const ScaneOuputObjectList &items)
{
    return leafSize(items, true);
}

int ItunesScanner::checkStatus(const ScaneOuputObjectList &items)
{
    const qint64 checked = selectCountWithObj(items);
    // Tested first, so an empty list counts as unchecked; otherwise 0 of 0 would pass for fully
    // checked. With 2 of 3 leaves checked the answer is 1.
    if (checked == 0)
        return 0;
    return checked == allCountWithObj(items) ? 2 : 1;
}

void ItunesScanner::setCheck(const ScaneOuputObjectList &items, bool check)
{
    // Sets leaves only; a group's state is worked out from its children by checkStatus.
    forEachLeaf(items, [check](const ScaneOuputObjectPtr &leaf) { leaf->setIsCheck(check); });
}

void ItunesScanner::setDataCheck(bool check)
{
    for (int module = 0; module < kModuleCount; ++module)
        setCheck(dataWithModule(module), check);
}

// Locks once per module rather than for the whole sum, so a total taken during a scan can mix
// lists from before and after a store.
qint64 ItunesScanner::sumOverModules(qint64 (*measure)(const ScaneOuputObjectList &)) const
{
    qint64 n = 0;
    for (int module = 0; module < kModuleCount; ++module)
        n += measure(dataWithModule(module));
    return n;
}

qint64 ItunesScanner::count() const
{
    return sumOverModules(&allCountWithObj);
}

qint64 ItunesScanner::size() const
{
    return sumOverModules(&allSizeWithObj);
}

qint64 ItunesScanner::selectCount() const
{
    return sumOverModules(&selectCountWithObj);
}

qint64 ItunesScanner::selectSize() const
{
    return sumOverModules(&selectSizeWithObj);
}

// Modules with at least one checked leaf, in module number order, which is not the order a clean
// takes them in.
QList<int> ItunesScanner::cleanTypes() const
{
    QList<int> types;
    for (int module = 0; module < kModuleCount; ++module) {
        if (checkStatus(dataWithModule(module)) != 0)
            types.append(module);
    }
    return types;
}

void ItunesScanner::ignoreData(const ScaneOuputObjectPtr &itemInList, int module)
{
    // The caller may pass a reference into the very list that is edited.
    const ScaneOuputObjectPtr item = itemInList;
    QMutexLocker locker(&m_lock);
    ScaneOuputObjectList *list = listFor(module);
    if (!list)
        return;
    if (module == Backups || module == Updates) {
        // The item is matched as a pointer, so it must be the object from this list, not another
        // with the same path. Removing it from the groups that lack it does nothing.
        for (const ScaneOuputObjectPtr &group : std::as_const(*list)) {
            if (ScaneOuputObjectList *children = group->mutableSubObjects())
                children->removeAll(item);
        }
        // Drops a group that lost its last child. The hasSubObjects test comes first so that an
        // item that is no group stays.
        list->removeIf([](const ScaneOuputObjectPtr &group) { return group->hasSubObjects() && group->subObjects().isEmpty(); });
    } else {
        list->removeAll(item);
    }
}

// ---- Clean ------------------------------------------------------------------

CleanDataList ItunesScanner::createCleanData()
{
    // Reset here and not at the start of clearData, so a stop that comes between the two calls
    // still counts.
    m_cStop = false;
    CleanDataList rows;
    for (int module : kCleanOrder) {
        // Starts over for each category, so the first row of every category with a checked leaf
        // carries the heading.
        bool first = true;
        forEachLeaf(dataWithModule(module), [&](const ScaneOuputObjectPtr &leaf) {
            if (!leaf->isCheck())
                return;
            CleanDataPtr row = CleanData::create();
            row->setPath(leaf->path());
            row->setSize(leaf->fileSize());
            row->setIcon(leaf->icon());
            // removeLeaf finds its row again through this pointer.
            row->setObj(QVariant::fromValue(leaf));
            if (first) {
                row->setModuleName(LanguageSetting::localizedString(QStringLiteral("iTunes Junk")));
                row->setModuleIcon(QStringLiteral("itunesclean_normal"));
                first = false;
            }
            rows.append(row);
        });
    }
    // Locked only for the swap; dataWithModule takes the lock for itself in the loop above.
    QMutexLocker locker(&m_lock);
    m_itunesCleanData = rows;
    return rows;
}

CleanDataList ItunesScanner::itunesCleanData() const
{
    QMutexLocker locker(&m_lock);
    return m_itunesCleanData;
}

CleanResultPtr ItunesScanner::clearData()
{
    CleanResultPtr result = CleanResult::create();
    const CleanDataList rows = itunesCleanData();
    {
        // A backup of many files ends on a Stop too.
        const FileRemover::StopScope stopScope(&m_cStop);
        for (int module : kCleanOrder)
            cleanWithObj(module, *result);
    }
    // Rows a stop never reached end too, so the cleaning screen can finish.
    CleanData::failUnfinished(rows);
    // Reset last, because the removals read it both to stop and to word the reason for a failure.
    m_cStop = false;
    return result;
}

bool ItunesScanner::removeLeaf(const ScaneOuputObjectPtr &leaf, const CleanDataList &rows, CleanResult &result) const
{
    const QString path = leaf->path();
    // The remover's answer is the result; an item that changed since the scan stays.
    QString why;
    // A leaf without a path counts as a failure and never reaches the remover.
    const bool gone = !path.isEmpty() && FileRemover::instance().removeScanned(path, leaf->scanned(), &why);
    qint64 went = leaf->fileSize();
    qint64 left = 0;
    if (gone) {
        result.setTotleSize(result.totleSize() + went);
        // Only a leaf that is gone entirely adds to the count, while a partial removal below adds
        // to the size alone.
        result.setFileCount(result.fileCount() + 1);
    } else {
        const QString reason = RemovalRemainder::reason(path, why, m_cStop.load());
        leaf->setCanotRemove(true);
        leaf->setCanotRemoveWhy(reason);
        result.addCannotRemovePath(path, reason);
        // A backup part removed (a mount inside, a Stop) freed what went.
        const RemovalRemainder::Measure measure = RemovalRemainder::measure(
            path, leaf->scanned(), leaf->fileSize(), [](int folder) { return JunkFolderWalk::directorySizeAt(folder); });
        // If 4 GB of a 10 GB backup went before a stop, the total grows by 4 and the leaf stays
        // listed with the remaining 6.
        leaf->setFileSize(measure.left);
        went = measure.went;
        left = measure.left;
        result.setTotleSize(result.totleSize() + went);
    }
    for (const CleanDataPtr &row : rows) {
        // Each leaf has one row at most, so the search ends at the first match. A leaf without a
        // row is simply not reported there.
        if (row->obj().value<ScaneOuputObjectPtr>() == leaf) {
            row->setSize(went);
            if (!gone) {
                // Its log line says both what went and what stayed.
                row->setWhatWent(went, left);
                row->setFailed(true);
            }
            // Set after the size and the failure mark, so a finished row already carries its
            // outcome.
            row->setFinish(true);
            break;
        }
    }
    return gone;
}

void ItunesScanner::cleanWithObj(int module, CleanResult &result)
{
    const CleanDataList rows = itunesCleanData();
    // The removals work through this copy and run without the lock, which is taken only to edit
    // the lists.
    const ScaneOuputObjectList items = dataWithModule(module);
    // Plain pointers are enough to compare by, since the copied list keeps the objects alive until
    // the live list has been edited.
    QSet<ScaneOuputObject *> dropped;
    for (const ScaneOuputObjectPtr &item : items) {
        if (m_cStop)
            break;
        if (item->hasSubObjects()) {
            QSet<ScaneOuputObject *> removed;
            const ScaneOuputObjectList children = item->subObjects();
            for (const ScaneOuputObjectPtr &child : children) {
                // Leaves the loop, not the function: the children removed before the stop are
                // still taken out of the group below.
                if (m_cStop)
                    break;
                if (child->isCheck() && removeLeaf(child, rows, result))
                    removed.insert(child.get());
            }
            QMutexLocker locker(&m_lock);
            item->mutableSubObjects()->removeIf([&](const ScaneOuputObjectPtr &child) { return removed.contains(child.get()); });
            // Unchecked children and those that could not be removed keep their group in the list.
            if (item->subObjects().isEmpty())
                dropped.insert(item.get());
        } else if (item->isCheck() && removeLeaf(item, rows, result)) {
            dropped.insert(item.get());
        }
    }
    QMutexLocker locker(&m_lock);
    // Edits the live list instead of writing the copy back, so an item ignored in the meantime
    // does not return. If a new scan has replaced the list, none of the pointers match and it is
    // left as it is.
    if (ScaneOuputObjectList *list = listFor(module))
        list->removeIf([&](const ScaneOuputObjectPtr &item) { return dropped.contains(item.get()); });
}
