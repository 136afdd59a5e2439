#include "platform/CrossDeviceMove.h"

#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/FolderContents.h"
#include "platform/MoveLeftovers.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "platform/SystemReason.h"
#include "platform/TreeCopy.h"

namespace {

std::atomic<CrossDeviceMove::FlushHook> g_flushHook{nullptr};

// How often a move waiting for a disk looks at Stop.
constexpr auto kStopLook = std::chrono::milliseconds(20);

// A flush on a thread of its own: a Stop never waits for a disk that holds
// much that other programs wrote.
struct Flush
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    int error = 0;

    int wait()
    {
        std::unique_lock lock(mutex);
        ended.wait(lock, [this] { return done; });
        return error;
    }
    void finish(int failure)
    {
        const std::lock_guard lock(mutex);
        error = failure;
        done = true;
        ended.notify_all();
    }
};
using PendingFlush = std::shared_ptr<Flush>;

// Forces the file system of fd (or the folder fd itself) onto its disk: 0 or an errno.
int flushNow(int fd, CrossDeviceMove::Flushed what)
{
    if (const CrossDeviceMove::FlushHook hook = g_flushHook.load(std::memory_order_relaxed))
        hook(fd, what);
    while ((what == CrossDeviceMove::Flushed::Disk ? ::syncfs(fd) : ::fsync(fd)) != 0) {
        // A file system that cannot force anything has nothing to wait for.
        if (errno == EINVAL || errno == EROFS || errno == ENOTSUP)
            return 0;
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Starts a flush of `what` for the open folder.
PendingFlush startFlush(int folder, CrossDeviceMove::Flushed what)
{
    auto flush = std::make_shared<Flush>();
    const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        flush->finish(errno);
        return flush;
    }
    try {
        std::thread([flush, own, what] {
            const int error = flushNow(own, what);
            ::close(own);
            flush->finish(error);
        }).detach();
    } catch (const std::system_error &) {
        flush->finish(flushNow(own, what));
        ::close(own);
    }
    return flush;
}

// Flushes `what` for the open folder, looking at Stop before and meanwhile:
// 0, ECANCELED once a Stop is pressed (*pending then still runs), or the
// errno of the flush.
int flushWithStop(int folder, CrossDeviceMove::Flushed what, PendingFlush *pending)
{
    if (FileRemover::stopRequested())
        return ECANCELED;
    *pending = startFlush(folder, what);
    Flush &flush = **pending;
    for (;;) {
        {
            std::unique_lock lock(flush.mutex);
            if (flush.ended.wait_for(lock, kStopLook, [&flush] { return flush.done; }))
                return flush.error;
        }
        if (FileRemover::stopRequested())
            return ECANCELED;
    }
}

// Writers leave their mark in the size, the times or the inode; a rename or
// a change of mode moves the change time, which no program can set back.
bool sameVersion(const struct stat &a, const struct stat &b)
{
    return ScannedIdentity::fromStat(a).sameVersion(ScannedIdentity::fromStat(b));
}

// The source as it was at `before`, every item below it as it was copied
// (`copied`, for a folder), and (for a hidden item) its own name still free:
// a program saving a new version under that name meanwhile counts as a
// change.
bool unchanged(int fromDir, const QByteArray &from, const struct stat &before, const QByteArray &name, const FolderContents &copied)
{
    struct stat now;
    if (::fstatat(fromDir, from.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameVersion(before, now))
        return false;
    if (S_ISDIR(before.st_mode) && !copied.changeBelow(fromDir, from, FolderContents::Match::AsCopied).isEmpty())
        return false;
    return name.isEmpty() || (::fstatat(fromDir, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT);
}

QString systemWords(int error)
{
    return SystemReason::words(error);
}

// Why a copy failed, from its errno.
QString copyFailure(int error, const QString &changed)
{
    switch (error) {
    case ECANCELED:
        return QStringLiteral("it was stopped");
    case ESTALE:
        return changed;
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EXDEV:
        return DiskBoundary::insideReason();
    case 0:
        return QStringLiteral("it could not be copied");
    default:
        return systemWords(error);
    }
}

const QString kNotKeptLead = QStringLiteral("the other disk did not keep ");
const QRegularExpression kNotKeptMore(QStringLiteral(" and (\\d+) more$"));
constexpr qsizetype kNotKeptNamed = 5;

// What the copy's disk would not keep, as mv tells it: the copy is made all
// the same. *note gets it for the item's line; empty when all was kept.
void tellNotKept(const QByteArray &given, const QStringList &notKept, QString *note)
{
    if (notKept.isEmpty())
        return;
    *note = CrossDeviceMove::notKeptNote(notKept);
    ConsoleLog::log(QStringLiteral("%1 was copied to another disk without what that disk did not keep: %2")
                        .arg(FileName::display(FileName::decode(given)), note->mid(kNotKeptLead.size())));
}

// A copy under a private name of toDir, written down in PrivateNames.
struct MadeCopy
{
    QByteArray hidden;
    QByteArray record;
    QString shown; // the name it is to get, for the console log
    struct stat st = {};
    QStringList notKept;
    // False while whatever holds the private name is not of this copy's making.
    bool made = true;
};

// Takes Moravel's copy away again, to the end whatever Stop is pending; its
// record goes only with it, so a start takes away what stayed. After a Stop
// it goes once the Stop was answered, with the flush `pending` still running.
void takeAway(int toDir, const MadeCopy &copy, const PendingFlush &pending = nullptr)
{
    if (!copy.made) {
        PrivateNames::forget(copy.record);
        return;
    }
    const auto remove = [copy](int folder) {
        QString stays;
        if (FileRemover::removeOwnEntry(folder, copy.hidden, &stays))
            PrivateNames::forget(copy.record);
        else
            ConsoleLog::log(QStringLiteral("A half-made copy of %1 stays as %2 until the next start takes it away%3")
                                .arg(copy.shown, FileName::display(FileName::decode(copy.hidden)),
                                    stays.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(stays)));
    };
    const int own = FileRemover::stopRequested() ? ::fcntl(toDir, F_DUPFD_CLOEXEC, 0) : -1;
    if (own < 0) {
        remove(toDir);
        return;
    }
    MoveLeftovers::handOver([remove, own, pending](const std::atomic<bool> &) {
        if (pending)
            pending->wait();
        remove(own);
        ::close(own);
    });
}

// Copies `from` into toDir under a private name (*copy), while the source
// is what `before` saw and a folder holds what was copied (*copied).
bool makeCopy(int fromDir, const QByteArray &from, const struct stat &before, const QByteArray &name, int toDir,
    const QByteArray &firstName, const QString &changed, MadeCopy *copy, FolderContents *copied, QString *why, int *error)
{
    *error = 0;
    copy->hidden = PrivateNames::make();
    copy->shown = FileName::display(FileName::decode(firstName));
    copy->record = PrivateNames::record(PrivateNames::Kind::Copy, toDir, firstName, copy->hidden);
    if (copy->record.isEmpty()) {
        *why = PrivateNames::recordFailure();
        return false;
    }
    const auto fail = [&](const QString &reason) {
        takeAway(toDir, *copy);
        *why = reason;
        return false;
    };
    int copyError = 0;
    bool done = false;
    if (S_ISREG(before.st_mode)) {
        done = TreeCopy::copyFile(fromDir, from, before, toDir, copy->hidden, &copyError, nullptr, &copy->notKept);
        copy->made = done || copyError != EEXIST;
    } else {
        const TreeCopy::Outcome outcome = TreeCopy::copy(fromDir, from, toDir, copy->hidden, copied, &copyError, &copy->notKept);
        done = outcome == TreeCopy::Outcome::Copied;
        copy->made = outcome != TreeCopy::Outcome::NameTaken;
    }
    if (!done) {
        // A change or a mount inside is no refusal of the system's: the words tell it.
        *error = copyError == ESTALE || copyError == EXDEV ? 0 : copyError != 0 ? copyError : EIO;
        return fail(copyFailure(copyError, changed));
    }
    RemovalStep::reached(RemovalStep::Step::Copied);
    if (!unchanged(fromDir, from, before, name, *copied))
        return fail(changed);
    if (::fstatat(toDir, copy->hidden.constData(), &copy->st, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(systemWords(errno));
    return true;
}

// Gives the copy the first free name `names` gives: 0, or an errno (EEXIST
// when none was free) with *why.
int giveName(int toDir, const MadeCopy &copy, const CrossDeviceMove::Names &names, QByteArray *given, QString *why)
{
    for (int attempt = 1;; ++attempt) {
        const QByteArray candidate = names(attempt);
        if (candidate.isEmpty()) {
            *why = QStringLiteral("no free name was left for it");
            return EEXIST;
        }
        int error = 0;
        if (FileRemover::renameNoReplace(toDir, copy.hidden, toDir, candidate, &error)) {
            *given = candidate;
            return 0;
        }
        if (error != EEXIST && error != ENOTEMPTY) {
            *why = systemWords(error);
            return error;
        }
    }
}

// Takes the named copy away again, only while it is the one made: under a
// private name first, so that no part of it ever carries the user's name.
void takeBack(int toDir, const QByteArray &given, const struct stat &made)
{
    MadeCopy copy;
    copy.hidden = PrivateNames::make();
    copy.shown = FileName::display(FileName::decode(given));
    copy.record = PrivateNames::record(PrivateNames::Kind::Copy, toDir, given, copy.hidden);
    struct stat st;
    int error = 0;
    if (copy.record.isEmpty() || ::fstatat(toDir, given.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_ino != made.st_ino
        || !FileRemover::renameNoReplace(toDir, given, toDir, copy.hidden, &error)) {
        PrivateNames::forget(copy.record);
        ConsoleLog::log(QStringLiteral("The copy %1 could not be taken away again").arg(copy.shown));
        return;
    }
    takeAway(toDir, copy);
}

// The original of a move whose whole copy has its name, under a private
// name of its own while it goes (written down, so a start after a kill
// finishes it). Only what is still as it was copied goes.
struct Original
{
    int folder = -1;
    bool ownsFolder = false;
    QByteArray going;
    QByteArray name;
    QByteArray record;
    struct stat before = {};
    FolderContents copied;
    // Removing one name of a file with several moves the change time of the
    // others: the names of each file that went are counted, so that its
    // other names are no change.
    QHash<QPair<quint64, quint64>, int> namesGone;
    // Folders found as copied: a removal going on after a Stop finds them
    // changed by its own work, which is no change.
    QSet<QByteArray> foldersLetGo;
    bool changed = false;

    ~Original()
    {
        if (ownsFolder)
            ::close(folder);
    }
    QString shown() const { return FileName::display(FileName::decode(name)); }
};

enum class Went { All, Stopped, Kept };

// Removes what is still as it was copied, until a Stop: a file saved or
// changed since stays, with the folders that hold it.
Went removeOriginal(Original &original)
{
    const FileRemover::MayGo asCopied = [&original](const QByteArray &relative, const struct stat &now) {
        const bool file = !S_ISDIR(now.st_mode);
        if (!file && original.foldersLetGo.contains(relative))
            return true;
        const QPair<quint64, quint64> identity{quint64(now.st_dev), quint64(now.st_ino)};
        const bool same = relative.isEmpty() ? sameVersion(original.before, now)
                                             : original.copied.holds(relative, now, file ? original.namesGone.value(identity) : 0);
        original.changed = original.changed || !same;
        if (same && !file)
            original.foldersLetGo.insert(relative);
        // The last name left has a link count of one.
        if (same && file && now.st_nlink > 1)
            ++original.namesGone[identity];
        return same;
    };
    if (FileRemover::removeEntry(original.folder, original.going, asCopied)) {
        PrivateNames::forget(original.record);
        return Went::All;
    }
    return FileRemover::stopRequested() ? Went::Stopped : Went::Kept;
}

// What stays of the original gets the item's name back (its "name 2" form
// when that was taken), and its record goes; false when it cannot.
bool keepRest(const Original &original)
{
    if (!PrivateNames::giveNameBack(original.folder, original.going, original.name)) {
        ConsoleLog::log(QStringLiteral("What is left of %1 could not get its name back; it stays as %2 until the next start")
                            .arg(original.shown(), FileName::display(FileName::decode(original.going))));
        return false;
    }
    PrivateNames::forget(original.record);
    return true;
}

// The rest of the original goes after the Stop was answered, once the
// copy's name is on its disk (`nameFlush`).
void handOver(const std::shared_ptr<Original> &original, const PendingFlush &nameFlush)
{
    original->folder = ::fcntl(original->folder, F_DUPFD_CLOEXEC, 0);
    original->ownsFolder = original->folder >= 0;
    if (!original->ownsFolder) {
        ConsoleLog::log(QStringLiteral("The rest of %1 stays as %2 until the next start removes it")
                            .arg(original->shown(), FileName::display(FileName::decode(original->going))));
        return;
    }
    MoveLeftovers::handOver([original, nameFlush](const std::atomic<bool> &abandon) {
        const FileRemover::StopScope scope(&abandon);
        if (nameFlush && nameFlush->wait() != 0) {
            if (keepRest(*original))
                ConsoleLog::log(QStringLiteral("%1 stays where it was as well: its copy's name could not be forced onto its disk")
                                    .arg(original->shown()));
            return;
        }
        switch (removeOriginal(*original)) {
        case Went::All:
            break;
        case Went::Stopped:
            ConsoleLog::log(QStringLiteral("The rest of %1 stays as %2 until the next start removes it")
                                .arg(original->shown(), FileName::display(FileName::decode(original->going))));
            break;
        case Went::Kept:
            if (keepRest(*original))
                ConsoleLog::log(QStringLiteral("%1 is in the Trash; what changed in it since it was copied, or could not be removed, stays "
                                               "under its name")
                                    .arg(original->shown()));
            break;
        }
    });
}

} // namespace

void CrossDeviceMove::setFlushHook(FlushHook hook)
{
    g_flushHook.store(hook);
}

QString CrossDeviceMove::changedWhileMoved()
{
    return QStringLiteral("changed while it was moved");
}

QString CrossDeviceMove::changedWhileCopied()
{
    return QStringLiteral("changed while it was copied");
}

QString CrossDeviceMove::notAllOfTheOriginalWent()
{
    return QStringLiteral("not all of the original could be removed, so it is in both places");
}

QString CrossDeviceMove::notKeptNote(const QStringList &notKept)
{
    QString list = notKept.mid(0, kNotKeptNamed).join(QStringLiteral(", "));
    if (notKept.size() > kNotKeptNamed)
        list += QStringLiteral(" and %1 more").arg(notKept.size() - kNotKeptNamed);
    return kNotKeptLead + list;
}

std::optional<CrossDeviceMove::NotKept> CrossDeviceMove::readNotKept(const QString &note)
{
    if (!note.startsWith(kNotKeptLead) || note.size() == kNotKeptLead.size())
        return std::nullopt;
    NotKept parts{note.mid(kNotKeptLead.size())};
    const QRegularExpressionMatch more = kNotKeptMore.match(parts.list);
    if (more.hasMatch()) {
        parts.more = more.captured(1).toLongLong();
        parts.list.truncate(more.capturedStart());
    }
    return parts;
}

bool CrossDeviceMove::move(int fromDir, const QByteArray &hidden, const QByteArray &name, int toDir, const Names &names, QByteArray *given,
    QString *why, int *error)
{
    *error = 0;
    auto original = std::make_shared<Original>();
    original->folder = fromDir;
    original->name = name;
    if (::fstatat(fromDir, hidden.constData(), &original->before, AT_SYMLINK_NOFOLLOW) != 0) {
        *error = errno;
        *why = systemWords(*error);
        return false;
    }
    const struct stat &before = original->before;
    MadeCopy copy;
    if (!makeCopy(fromDir, hidden, before, name, toDir, names(1), changedWhileMoved(), &copy, &original->copied, why, error))
        return false;
    const auto giveUp = [&](int failure, const QString &reason, const PendingFlush &pending = nullptr) {
        takeAway(toDir, copy, pending);
        *error = failure;
        *why = reason;
        return false;
    };
    // The whole copy reaches its disk before it is named, in one pass over
    // that disk: a power cut after the rename must not leave empty files.
    PendingFlush pending;
    if (const int flushed = flushWithStop(toDir, Flushed::Disk, &pending); flushed != 0)
        return giveUp(flushed, flushed == ECANCELED ? copyFailure(flushed, QString()) : systemWords(flushed), pending);
    // Right before the copy is named: a write anywhere in the original since
    // the copy keeps it whole and takes the copy away. A change after this
    // compare has a later change time (by the clock file systems stamp
    // with), which a start finishing the move after a kill goes by.
    timespec comparedFrom{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &comparedFrom);
    if (!unchanged(fromDir, hidden, before, name, original->copied))
        return giveUp(0, changedWhileMoved());
    RemovalStep::reached(RemovalStep::Step::Compared);
    if (FileRemover::stopRequested())
        return giveUp(ECANCELED, copyFailure(ECANCELED, QString()));
    // The original takes a private name of its own, written down as found
    // as copied: once the copy has its name, a start after a kill finishes
    // the move instead of giving part of the original its name back.
    original->going = PrivateNames::make();
    original->record = PrivateNames::moving(fromDir, name, original->going, before, toDir, copy.hidden, names(1), copy.st, comparedFrom);
    if (original->record.isEmpty())
        return giveUp(0, PrivateNames::recordFailure());
    int failure = 0;
    if (!FileRemover::renameNoReplace(fromDir, hidden, fromDir, original->going, &failure)) {
        PrivateNames::forget(original->record);
        return giveUp(failure, systemWords(failure));
    }
    // A rename moves the change time, and nothing else of it.
    const auto keepWhole = [&] {
        if (FileRemover::renameNoReplace(fromDir, original->going, fromDir, hidden, &failure))
            PrivateNames::forget(original->record);
    };
    struct stat renamed;
    if (::fstatat(fromDir, original->going.constData(), &renamed, AT_SYMLINK_NOFOLLOW) != 0 || renamed.st_ino != before.st_ino
        || renamed.st_size != before.st_size || renamed.st_mtim.tv_sec != before.st_mtim.tv_sec
        || renamed.st_mtim.tv_nsec != before.st_mtim.tv_nsec) {
        keepWhole();
        return giveUp(0, changedWhileMoved());
    }
    original->before = renamed;
    if (const int named = giveName(toDir, copy, names, given, why); named != 0) {
        keepWhole();
        return giveUp(named, *why);
    }
    PrivateNames::forget(copy.record);
    RemovalStep::reached(RemovalStep::Step::Named);
    QString note;
    tellNotKept(*given, copy.notKept, &note);
    // The item is in the Trash from here: a Stop is answered, and the
    // original goes afterwards, once the copy's name is on its disk.
    pending = nullptr;
    if (const int flushed = flushWithStop(toDir, Flushed::Folder, &pending); flushed == ECANCELED) {
        handOver(original, pending ? pending : startFlush(toDir, Flushed::Folder));
        *why = note;
        return true;
    } else if (flushed != 0) {
        // The name may not be on its disk: the original stays whole.
        keepWhole();
        takeBack(toDir, *given, copy.st);
        *error = flushed;
        *why = systemWords(flushed);
        return false;
    }
    RemovalStep::reached(RemovalStep::Step::Flushed);
    // A program may still write between that look and the removal. So only
    // what is still as it was copied goes: a file saved or changed since
    // stays, with the folders that hold it, under the item's name. The copy
    // stays too, whole: part of the original is gone by then, and taking the
    // copy away would lose it. The move fails, saying it changed.
    switch (removeOriginal(*original)) {
    case Went::All:
        *why = note;
        return true;
    case Went::Stopped:
        handOver(original, nullptr);
        *why = note;
        return true;
    case Went::Kept:
        break;
    }
    keepRest(*original);
    // The whole copy is there: nothing is lost, only not all of the original went.
    *why = original->changed ? changedWhileMoved() : notAllOfTheOriginalWent();
    return false;
}

bool CrossDeviceMove::copy(int fromDir, const QByteArray &from, const struct stat &checked, int toDir, const Names &names,
    QByteArray *given, QString *why, int *error)
{
    MadeCopy copy;
    FolderContents copied;
    if (!makeCopy(fromDir, from, checked, QByteArray(), toDir, names(1), changedWhileCopied(), &copy, &copied, why, error))
        return false;
    if (const int named = giveName(toDir, copy, names, given, why); named != 0) {
        takeAway(toDir, copy);
        *error = named;
        return false;
    }
    PrivateNames::forget(copy.record);
    QString note;
    tellNotKept(*given, copy.notKept, &note);
    *why = note;
    return true;
}
