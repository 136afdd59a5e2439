#include "alias-shredder/AliasHelper.h"

#include "platform/AliasRecord.h"
#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/FileRewrite.h"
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

constexpr qint64 kLargestRecord = AliasRecord::HeaderSize + AliasRecord::MaxPathBytes;

// The record of an alias file: the entry is a regular file whose whole
// content is one record that parses (a file that merely starts with the
// record's mark is no alias). Opened at the folder's handle, in case the
// entry was swapped for a link or a pipe after the listing. Empty otherwise.
QByteArray recordAt(int folder, const char *name, const QString &path)
{
    const OutsideFile::Handle file = OutsideFile::openAt(folder, name, path);
    if (!file.isOpen() || file.size() <= AliasRecord::HeaderSize || file.size() > kLargestRecord)
        return {};
    const OutsideFile::Result whole = file.readAll(kLargestRecord);
    return whole.ok && AliasRecord::isRecord(whole.bytes) ? whole.bytes : QByteArray();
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

using Outcome = AliasHelper::FixOutcome;

Outcome outcomeOf(FileRewrite::Outcome rewrite)
{
    switch (rewrite) {
    case FileRewrite::Outcome::Replaced:
        return Outcome::Fixed;
    case FileRewrite::Outcome::Changed:
        return Outcome::Changed;
    case FileRewrite::Outcome::Refused:
        return Outcome::NotOurAlias;
    case FileRewrite::Outcome::Failed:
        break;
    }
    return Outcome::WriteFailed;
}

// The scanned alias gives way to `make`'s new item through the one
// check-and-act rewrite: only the item the scan listed is replaced, and a
// program swapping names at any instant never has its file written over.
Outcome replaceScanned(int parent, const QByteArray &name, const ScannedIdentity &scanned, const FileRewrite::Make &make,
    const FileRewrite::Check &check, ScannedIdentity *written)
{
    QString why;
    const Outcome outcome = outcomeOf(FileRewrite::replaceEntry(parent, name, scanned, make, check, &why, written));
    if (outcome != Outcome::Fixed)
        ConsoleLog::log(QStringLiteral("Alias %1 not fixed: %2").arg(FileName::display(FileName::decode(name)), why));
    return outcome;
}

// An alias file: the scanned file, still holding one of our records, is
// replaced by a file holding a record for `target`, with the old one's mode.
Outcome rewriteIn(int parent, const QByteArray &name, const QString &path, const ScannedIdentity &scanned, const QString &target,
    ScannedIdentity *written)
{
    const QByteArray record = AliasRecord::encode(target);
    if (record.isEmpty())
        return Outcome::TargetMissing;
    const auto check = [&path](int folder, const QByteArray &hidden) {
        return recordAt(folder, hidden.constData(), path).isEmpty() ? QStringLiteral("it no longer holds an alias record") : QString();
    };
    return replaceScanned(parent, name, scanned, FileRewrite::fileOf(record), check, written);
}

// A broken symbolic link: the scanned link is replaced by one to `target`.
Outcome relinkIn(int parent, const QByteArray &name, const ScannedIdentity &scanned, const QString &target, ScannedIdentity *written)
{
    const QByteArray encodedTarget = FileName::encode(target);
    const auto make = [&encodedTarget](int folder, const QByteArray &fresh) {
        return ::symlinkat(encodedTarget.constData(), folder, fresh.constData()) == 0 ? 0 : errno;
    };
    return replaceScanned(parent, name, scanned, make, {}, written);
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
        // Only links whose target is gone are ever found; an alias file was
        // judged by the record the walk read.
        if (entry->isLink())
            entry->setOrgPath(linkTarget(entry->path()));
        if (!entry->isLink() && !entry->isInvalid()) {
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
            const bool candidate = entry.isRegular && entry.size > AliasRecord::HeaderSize && entry.size <= kLargestRecord;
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
            QString recorded;
            bool broken = true;
            if (entry.isLink) {
                // A link whose target exists is not listed and never entered.
                struct stat target;
                if (::fstatat(place.folder, place.name, &target, 0) == 0)
                    return JunkFolderWalk::Visit::Skip;
            } else {
                const QByteArray record = recordAt(place.folder, place.name, path);
                if (record.isEmpty())
                    return JunkFolderWalk::Visit::Skip;
                const QString target = AliasRecord::resolve(record);
                broken = target.isEmpty();
                recorded = broken ? AliasRecord::recordedPath(record) : target;
            }

            AliasObjPtr alias = AliasObj::create();
            alias->setPath(path);
            alias->setScanned(ScannedIdentity::fromEntry(entry));
            alias->setName(FileName::display(name));
            alias->setIsLink(entry.isLink);
            alias->setIsInvalid(broken);
            alias->setOrgPath(recorded);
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
                                              : rewriteIn(parent, name, entry.path(), entry.scanned(), target, &written);
    ::close(parent);
    if (outcome == FixOutcome::Fixed) {
        // What a later removal may take is the new item, no longer the old.
        entry.setScanned(written);
        entry.setRepointed(true);
        entry.setOrgPath(target);
    }
    return outcome;
}
