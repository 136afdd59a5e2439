#include "alias-shredder/AliasHelper.h"

#include "platform/AliasFile.h"
#include "platform/AliasRecord.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/JunkFolderWalk.h"
#include "platform/NotificationCenter.h"
#include "platform/OutsideFile.h"
#include "platform/RealHome.h"
#include "platform/ScannedIdentity.h"
#include "platform/SharedInstance.h"
#include "platform/UtiTypes.h"
#include "public/CommonFunction.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kBroken = 0;
constexpr int kValid = 1;

int listIndex(bool broken)
{
    return broken ? kBroken : kValid;
}

// Something exists at the path itself (a link counts, followed or not).
bool existsNoFollow(const QString &path)
{
    struct stat st;
    return ::lstat(FileName::encode(path).constData(), &st) == 0;
}

// Whether a regular file of a record's size begins with the record magic.
// Opened at the folder's handle, in case the entry was swapped for a link or
// a pipe after the listing.
bool hasAliasMagic(int folder, const char *name, const QString &path)
{
    const OutsideFile::Handle file = OutsideFile::openAt(folder, name, path);
    const QByteArray magic = AliasRecord::magic();
    if (!file.isOpen() || file.size() < magic.size())
        return false;
    QByteArray head(magic.size(), '\0');
    return file.readAt(head.data(), head.size(), 0) && head == magic;
}

// The birth time where the file system keeps one, else the modification time.
QDateTime creationDate(int folder, const char *name, qint64 modified)
{
    struct statx stx;
    if (::statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME))
        return QDateTime::fromSecsSinceEpoch(stx.stx_btime.tv_sec);
    return QDateTime::fromSecsSinceEpoch(modified);
}

// The target a link names, made absolute against the link's folder.
QString linkTarget(const QString &path)
{
    const QByteArray encoded = FileName::encode(path);
    QByteArray buffer(4096, '\0');
    const ssize_t length = ::readlink(encoded.constData(), buffer.data(), buffer.size());
    if (length <= 0)
        return QString();
    const QString raw = FileName::decode(buffer.left(length));
    return QDir::cleanPath(QFileInfo(path).absolutePath() + QLatin1Char('/') + raw);
}

bool isPackageFolder(const QString &name)
{
    return UtiTypes::isPackageName(name) || UtiTypes::isApplicationName(name);
}

// The item named `name` in `parent` is still the one the scan listed.
bool stillScanned(int parent, const QByteArray &name, const ScannedIdentity &scanned)
{
    struct stat st;
    return ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        && scanned.changeFrom(ScannedIdentity::fromStat(st)).isEmpty();
}

// Makes a new item under a private name beside `name` (make gets that name
// and answers errno, 0 on success) and renames it over `name` while that is
// still the scanned item. The private name is gone again either way.
AliasHelper::FixOutcome replaceScanned(int parent, const QByteArray &name, const ScannedIdentity &scanned,
    const std::function<int(const QByteArray &)> &make, ScannedIdentity *written)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Not built from the name: a long name would make it too long.
        const QByteArray temporary = ".moravel-alias-" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(attempt);
        const int made = make(temporary);
        if (made == EEXIST)
            continue;
        if (made != 0)
            return AliasHelper::FixOutcome::WriteFailed;
        // Looked at again just before the rename: whatever took the name
        // meanwhile is not written over.
        struct stat fresh;
        if (!stillScanned(parent, name, scanned) || ::fstatat(parent, temporary.constData(), &fresh, AT_SYMLINK_NOFOLLOW) != 0) {
            ::unlinkat(parent, temporary.constData(), 0);
            return AliasHelper::FixOutcome::Changed;
        }
        if (::renameat(parent, temporary.constData(), parent, name.constData()) != 0) {
            ::unlinkat(parent, temporary.constData(), 0);
            return AliasHelper::FixOutcome::WriteFailed;
        }
        *written = ScannedIdentity::fromStat(fresh);
        return AliasHelper::FixOutcome::Fixed;
    }
    return AliasHelper::FixOutcome::WriteFailed;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

// An alias file: the scanned file, still starting with the record's mark,
// gets a record for `target`.
AliasHelper::FixOutcome rewriteIn(
    int parent, const QByteArray &name, const ScannedIdentity &scanned, const QString &target, ScannedIdentity *written)
{
    const int fd = ::openat(parent, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? AliasHelper::FixOutcome::WriteFailed : AliasHelper::FixOutcome::Changed;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && scanned.changeFrom(ScannedIdentity::fromStat(st)).isEmpty();
    const QByteArray magic = AliasRecord::magic();
    QByteArray head(magic.size(), '\0');
    ssize_t got = -1;
    if (same) {
        do {
            got = ::pread(fd, head.data(), size_t(head.size()), 0);
        } while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    if (!same)
        return AliasHelper::FixOutcome::Changed;
    if (got != head.size() || head != magic)
        return AliasHelper::FixOutcome::NotOurAlias;
    const QByteArray record = AliasRecord::encode(target);
    if (record.isEmpty())
        return AliasHelper::FixOutcome::TargetMissing;
    const mode_t mode = st.st_mode & 07777;
    return replaceScanned(
        parent, name, scanned,
        [&](const QByteArray &temporary) {
            const int out = ::openat(parent, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (out < 0)
                return errno;
            const bool complete = writeAll(out, record) && ::fsync(out) == 0;
            const int writeError = complete ? 0 : (errno ? errno : EIO);
            ::close(out);
            if (!complete)
                ::unlinkat(parent, temporary.constData(), 0);
            // EEXIST from a failed write must not read as a taken name.
            return complete ? 0 : (writeError == EEXIST ? EIO : writeError);
        },
        written);
}

// A broken symbolic link: the scanned link is replaced by one to `target`.
AliasHelper::FixOutcome relinkIn(
    int parent, const QByteArray &name, const ScannedIdentity &scanned, const QString &target, ScannedIdentity *written)
{
    if (!stillScanned(parent, name, scanned))
        return AliasHelper::FixOutcome::Changed;
    const QByteArray encodedTarget = FileName::encode(target);
    return replaceScanned(
        parent, name, scanned,
        [&](const QByteArray &temporary) { return ::symlinkat(encodedTarget.constData(), parent, temporary.constData()) == 0 ? 0 : errno; },
        written);
}

} // namespace

AliasHelper::AliasHelper()
    : m_data{AliasObjList(), AliasObjList()}
{ }

AliasHelper *AliasHelper::shareAliasHelper()
{
    static SharedInstance<AliasHelper> shared([] { return new AliasHelper; });
    return shared.get();
}

void AliasHelper::startSearch(const QStringList &paths)
{
    m_data = {AliasObjList(), AliasObjList()};
    QStringList missing;
    for (const QString &path : paths) {
        struct stat folder;
        if (::stat(FileName::encode(path).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
            missing.append(path);
    }
    m_missing = missing;

    const AliasObjList found = useQueueScanApp(paths);
    // Judged even after a stop: what the walk found so far is still listed.
    for (const AliasObjPtr &entry : found) {
        bool valid = false;
        if (entry->isLink()) {
            // Only links whose target is gone are ever found.
            entry->setOrgPath(linkTarget(entry->path()));
        } else {
            const QByteArray record = AliasFile::read(entry->path());
            int status = AliasRecord::NoError;
            const QString target = AliasRecord::resolve(record, nullptr, &status);
            valid = !target.isEmpty();
            entry->setOrgPath(valid ? target : AliasRecord::recordedPath(record));
        }
        if (valid) {
            m_data[kValid].append(entry);
        } else {
            entry->setIsInvalid(true);
            entry->setIsCheck(true);
            m_data[kBroken].append(entry);
        }
    }
    NotificationCenter::defaultCenter().postOnMain(QStringLiteral("aliasScanModuleFinsh"));
}

QStringList AliasHelper::missingFolders() const
{
    return m_missing;
}

AliasObjList AliasHelper::useQueueScanApp(const QStringList &paths)
{
    if (m_stop.load())
        return {};
    const QString excluded = QDir::cleanPath(RealHome::path() + QStringLiteral("/Library"));
    const qint64 largestRecord = AliasRecord::HeaderSize + AliasRecord::MaxPathBytes;

    QStringList roots;
    for (const QString &path : paths) {
        // Only the home Library itself is left out; a folder inside it given
        // as a start path is walked.
        if (QDir::cleanPath(path) == excluded)
            continue;
        // Every start path is announced, even one that is no folder.
        NotificationCenter::defaultCenter().postOnMain(QStringLiteral("aliasPathScanModuleFinsh"), path);
        roots.append(path);
    }

    std::mutex lock;
    AliasObjList result;
    // The folder reached, at most about 30 times a second. Posted at once or
    // not at all, so none arrives after the scan's end.
    std::atomic<qint64> announced{QDeadlineTimer::current().deadline()};
    const auto announce = [&announced](const QString &folder) {
        const qint64 now = QDeadlineTimer::current().deadline();
        qint64 last = announced.load(std::memory_order_relaxed);
        if (now - last >= 33 && announced.compare_exchange_strong(last, now))
            NotificationCenter::defaultCenter().postOnMain(QStringLiteral("aliasPathScanModuleFinsh"), folder);
    };
    JunkFolderWalk::WalkOptions options;
    options.skipDotNames = true;
    options.cancelled = &m_stop;
    // Several folders are listed at once: on a tree of small files the
    // walk's time is the system's, one call after another per entry.
    JunkFolderWalk::walkTree(
        roots, options, [&](const QString &path, const JunkFolderWalk::Entry &entry, const JunkFolderWalk::Place &place) {
            // Only folders, links and files of an alias record's size matter.
            const bool candidate = entry.isRegular && entry.size >= AliasRecord::HeaderSize && entry.size <= largestRecord;
            if (!entry.isDir && !entry.isLink && !candidate)
                return JunkFolderWalk::Visit::Skip;
            if (CommonFunction::isPackage(path))
                return JunkFolderWalk::Visit::Skip;
            const QString name = FileName::decode(place.name, qsizetype(std::strlen(place.name)));
            if (entry.isDir) {
                if (isPackageFolder(name) || (name == QLatin1String("Library") && QDir::cleanPath(path) == excluded))
                    return JunkFolderWalk::Visit::Skip;
                announce(path);
                return JunkFolderWalk::Visit::Enter;
            }
            // Looked at through the folder's handle: a lookup by path per
            // file was most of the walk's system time on deep trees.
            bool isAlias = false;
            if (entry.isLink) {
                // A link whose target exists is not listed and never entered.
                struct stat target;
                isAlias = ::fstatat(place.folder, place.name, &target, 0) != 0;
            } else {
                isAlias = hasAliasMagic(place.folder, place.name, path);
            }
            if (!isAlias)
                return JunkFolderWalk::Visit::Skip;

            AliasObjPtr alias = AliasObj::create();
            alias->setPath(path);
            alias->setScanned(ScannedIdentity::fromEntry(entry));
            alias->setName(FileName::display(name));
            alias->setIsLink(entry.isLink);
            alias->setCreateDate(creationDate(place.folder, place.name, entry.modified));
            alias->setSize(CommonFunction::getDiskFileSize(entry.size));
            const std::lock_guard<std::mutex> locker(lock);
            result.append(alias);
            return JunkFolderWalk::Visit::Skip;
        });
    // The folders finish in no fixed order; the list does not depend on it.
    std::sort(result.begin(), result.end(), [](const AliasObjPtr &a, const AliasObjPtr &b) { return a->path() < b->path(); });
    return result;
}

CleanResultPtr AliasHelper::clearAlias()
{
    CleanResultPtr result = CleanResult::create();
    qint64 totalSize = 0;
    qint64 count = 0;

    for (int index : {kBroken, kValid}) {
        if (m_bStopClear.load())
            break;
        AliasObjList &list = m_data[index];
        AliasObjList removed;
        for (const AliasObjPtr &entry : list) {
            if (m_bStopClear.load())
                break;
            if (!entry->isCheck())
                continue;
            const QString path = entry->path();
            // An entry swapped for a folder, a link or another file since the
            // scan is not what the user checked: it is left and reported.
            const bool gone = FileRemover::instance().removeScanned(path, entry->scanned());
            if (!gone) {
                entry->setCannotRemoved(true);
                result->addCannotRemovePath(path);
                continue;
            }
            entry->setCannotRemoved(false);
            totalSize += entry->size();
            ++count;
            removed.append(entry);
        }
        for (const AliasObjPtr &entry : removed)
            list.removeOne(entry);
    }

    result->setTotleSize(totalSize);
    result->setFileCount(count);
    NotificationCenter::defaultCenter().postOnMain(QStringLiteral("aliasCleanModuleFinsh"));
    return result;
}

qint64 AliasHelper::breakAliasCount() const
{
    return m_data[kBroken].size();
}

qint64 AliasHelper::aliasCount() const
{
    return m_data[kValid].size();
}

qint64 AliasHelper::breakAliasCountWithCheck() const
{
    return std::count_if(m_data[kBroken].cbegin(), m_data[kBroken].cend(), [](const AliasObjPtr &e) { return e->isCheck(); });
}

qint64 AliasHelper::aliasCountWithCheck() const
{
    return std::count_if(m_data[kValid].cbegin(), m_data[kValid].cend(), [](const AliasObjPtr &e) { return e->isCheck(); });
}

qint64 AliasHelper::allAliasSize() const
{
    qint64 total = 0;
    for (const AliasObjList &list : m_data) {
        for (const AliasObjPtr &entry : list) {
            if (!entry->isRepointed())
                total += entry->size();
        }
    }
    return total;
}

qint64 AliasHelper::allAliasSizeWithCheck() const
{
    qint64 total = 0;
    for (const AliasObjList &list : m_data) {
        for (const AliasObjPtr &entry : list) {
            if (entry->isCheck())
                total += entry->size();
        }
    }
    return total;
}

int AliasHelper::checkStatus(bool broken) const
{
    const AliasObjList &list = alias(broken);
    const qint64 checked = broken ? breakAliasCountWithCheck() : aliasCountWithCheck();
    if (checked == 0)
        return 0;
    return checked == list.size() ? 2 : 1;
}

void AliasHelper::setEnable(bool check, bool broken)
{
    for (const AliasObjPtr &entry : alias(broken))
        entry->setIsCheck(check);
}

AliasObjList &AliasHelper::alias(bool broken)
{
    return m_data[listIndex(broken)];
}

const AliasObjList &AliasHelper::alias(bool broken) const
{
    return m_data[listIndex(broken)];
}

void AliasHelper::setData(const QList<AliasObjList> &data)
{
    m_data = {data.value(kBroken), data.value(kValid)};
}

AliasHelper::FixOutcome AliasHelper::fixAlias(AliasObj &entry, const QString &destPath)
{
    if (!QDir::isAbsolutePath(destPath))
        return FixOutcome::TargetMissing;
    const QString target = QDir::cleanPath(destPath);
    if (!existsNoFollow(target))
        return FixOutcome::TargetMissing;
    QByteArray name;
    int error = 0;
    const int parent = FileRemover::openParent(entry.path(), &name, &error);
    if (parent < 0)
        return error == EACCES || error == EPERM ? FixOutcome::WriteFailed : FixOutcome::Changed;
    ScannedIdentity written;
    const FixOutcome outcome = entry.isLink() ? relinkIn(parent, name, entry.scanned(), target, &written)
                                              : rewriteIn(parent, name, entry.scanned(), target, &written);
    ::close(parent);
    if (outcome == FixOutcome::Fixed) {
        // What a later removal may take is the new item, no longer the old.
        entry.setScanned(written);
        entry.setRepointed(true);
        entry.setOrgPath(target);
    }
    return outcome;
}
