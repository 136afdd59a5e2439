#include "platform/CrossDeviceMove.h"

#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/DiskBoundary.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/FolderContents.h"
#include "platform/FolderTreeWalk.h"
#include "platform/PrivateNames.h"
#include "platform/RemovalStep.h"
#include "platform/ScannedIdentity.h"
#include "platform/SystemReason.h"
#include "platform/TreeCopy.h"

namespace {

std::atomic<CrossDeviceMove::FlushHook> g_flushHook{nullptr};

// Forces what was written to one file or folder onto its disk, Stop looked
// at first: 0, ECANCELED for a Stop, or the errno of the flush.
int flushOne(int fd)
{
    if (FileRemover::stopRequested())
        return ECANCELED;
    if (const CrossDeviceMove::FlushHook hook = g_flushHook.load(std::memory_order_relaxed))
        hook(fd);
    while (::fsync(fd) != 0) {
        // A file system that cannot force anything has nothing to wait for.
        if (errno == EINVAL || errno == EROFS || errno == ENOTSUP)
            return 0;
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Opens the entry `name` of the open folder while it is the file or folder
// `st` saw, and flushes it; anything else holds no data of its own.
int flushEntry(int folder, const QByteArray &name, const struct stat &st)
{
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return 0;
    const int fd
        = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno;
    struct stat now;
    const int error = ::fstat(fd, &now) != 0 ? errno : now.st_dev != st.st_dev || now.st_ino != st.st_ino ? ESTALE : flushOne(fd);
    ::close(fd);
    return error;
}

// Forces the copy `hidden` of toDir onto its disk, each file and folder of
// it, but nothing else written to that disk: flushing the whole disk would
// wait for every other program's writes. A Stop between two flushes ends it
// (ECANCELED).
int flushCopy(int toDir, const QByteArray &hidden)
{
    struct stat root;
    if (::fstatat(toDir, hidden.constData(), &root, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    int failure = 0;
    if (S_ISDIR(root.st_mode)) {
        const int walked
            = FolderTreeWalk::walk(toDir, hidden, root, [&](int folder, const QByteArray &, const QByteArray &name, const struct stat &st) {
                  if (failure == 0)
                      failure = flushEntry(folder, name, st);
                  return failure == 0;
              });
        if (failure == 0)
            failure = walked;
    }
    if (failure == 0)
        failure = flushEntry(toDir, hidden, root);
    // A copy whose mode lets its owner not read it cannot be opened again:
    // the whole disk is flushed in its place.
    if (failure == EACCES || failure == EPERM) {
        if (FileRemover::stopRequested())
            return ECANCELED;
        return ::syncfs(toDir) == 0 ? 0 : errno;
    }
    return failure;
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

// Copies `from` into toDir under a private name, then gives it the first
// free name once the source is still what `before` saw, and a folder still
// holds what was copied (*copied). *copy gets the copy's inode. A durable
// copy is forced onto its disk before it is named.
bool copyThenName(int fromDir, const QByteArray &from, const struct stat &before, const QByteArray &name, int toDir,
    const CrossDeviceMove::Names &names, const QString &changed, bool durable, QByteArray *given, ino_t *copy, FolderContents *copied,
    QString *why, int *error, QString *note)
{
    *error = 0;
    const QByteArray hidden = PrivateNames::make();
    const QByteArray record = PrivateNames::record(PrivateNames::Kind::Copy, toDir, names(1), hidden);
    if (record.isEmpty()) {
        *why = PrivateNames::recordFailure();
        return false;
    }
    // False while whatever holds the private name is not of this copy's making.
    bool made = true;
    const auto fail = [&](const QString &reason) {
        // Moravel's own half work goes to the end whatever Stop is pending;
        // its record goes only with it, so a start takes away what stayed.
        QString stays;
        if (!made || FileRemover::removeOwnEntry(toDir, hidden, &stays))
            PrivateNames::forget(record);
        else
            ConsoleLog::log(QStringLiteral("A half-made copy of %1 stays as %2 until the next start takes it away%3")
                                .arg(FileName::display(FileName::decode(names(1))), FileName::display(FileName::decode(hidden)),
                                    stays.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(stays)));
        *why = reason;
        return false;
    };
    int copyError = 0;
    QStringList notKept;
    bool done = false;
    if (S_ISREG(before.st_mode)) {
        done = TreeCopy::copyFile(fromDir, from, before, toDir, hidden, &copyError, nullptr, &notKept);
        made = done || copyError != EEXIST;
    } else {
        const TreeCopy::Outcome outcome = TreeCopy::copy(fromDir, from, toDir, hidden, copied, &copyError, &notKept);
        done = outcome == TreeCopy::Outcome::Copied;
        made = outcome != TreeCopy::Outcome::NameTaken;
    }
    if (!done) {
        // A change or a mount inside is no refusal of the system's: the words tell it.
        *error = copyError == ESTALE || copyError == EXDEV ? 0 : copyError != 0 ? copyError : EIO;
        return fail(copyFailure(copyError, changed));
    }
    RemovalStep::reached(RemovalStep::Step::Copied);
    struct stat madeStat;
    if (!unchanged(fromDir, from, before, name, *copied))
        return fail(changed);
    if (::fstatat(toDir, hidden.constData(), &madeStat, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(systemWords(errno));
    *copy = madeStat.st_ino;
    // A copy that is to replace its original is on its disk before it gets
    // the name: a power cut after the rename must not leave an empty file.
    if (const int flushed = durable ? flushCopy(toDir, hidden) : 0; flushed != 0) {
        *error = flushed;
        return fail(flushed == ECANCELED ? copyFailure(flushed, changed) : systemWords(flushed));
    }
    for (int attempt = 1;; ++attempt) {
        const QByteArray candidate = names(attempt);
        if (candidate.isEmpty()) {
            *error = EEXIST;
            return fail(QStringLiteral("no free name was left for it"));
        }
        if (FileRemover::renameNoReplace(toDir, hidden, toDir, candidate, &copyError)) {
            *given = candidate;
            break;
        }
        if (copyError != EEXIST && copyError != ENOTEMPTY) {
            *error = copyError;
            return fail(systemWords(copyError));
        }
    }
    // While the hidden source is still there, a start after a kill tells the item is in both places.
    PrivateNames::named(record, toDir, *given, from);
    RemovalStep::reached(RemovalStep::Step::Named);
    tellNotKept(*given, notKept, note);
    return true;
}

// Takes the named copy away again, only while it is the one made, to the end
// whatever Stop is pending: a part of it must not carry the user's name.
void takeBack(int toDir, const QByteArray &given, ino_t copy)
{
    struct stat st;
    if (::fstatat(toDir, given.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_ino == copy
        && !FileRemover::removeOwnEntry(toDir, given))
        ConsoleLog::log(QStringLiteral("The copy %1 could not be taken away again").arg(FileName::display(FileName::decode(given))));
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
    return FileRemover::stopRequested() ? QStringLiteral("it was stopped once its whole copy was made, so it is in both places")
                                        : QStringLiteral("not all of the original could be removed, so it is in both places");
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
    struct stat before;
    if (::fstatat(fromDir, hidden.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0) {
        *error = errno;
        *why = systemWords(*error);
        return false;
    }
    ino_t copy = 0;
    FolderContents copied;
    QString note;
    if (!copyThenName(fromDir, hidden, before, name, toDir, names, changedWhileMoved(), true, given, &copy, &copied, why, error, &note))
        return false;
    // The name reaches the copy's disk before the original goes: a power cut
    // between the two must not lose both. Until the original begins to go, a
    // Stop takes the copy away again, so the item stays whole where it was.
    const auto giveUp = [&](int failure, const QString &reason) {
        takeBack(toDir, *given, copy);
        *error = failure;
        *why = reason;
        return false;
    };
    if (const int flushed = flushOne(toDir); flushed != 0)
        return giveUp(flushed, flushed == ECANCELED ? copyFailure(flushed, QString()) : systemWords(flushed));
    RemovalStep::reached(RemovalStep::Step::Flushed);
    // Right before the original goes: a write anywhere in it since the copy
    // keeps it whole and takes the copy away.
    if (!unchanged(fromDir, hidden, before, name, copied))
        return giveUp(0, changedWhileMoved());
    RemovalStep::reached(RemovalStep::Step::Compared);
    if (FileRemover::stopRequested())
        return giveUp(ECANCELED, copyFailure(ECANCELED, QString()));
    // A program may still write between that look and the removal. So only
    // what is still as it was copied goes: a file saved or changed since
    // stays, with the folders that hold it, under the item's name. The copy
    // stays too, whole: part of the original is gone by then, and taking the
    // copy away would lose it. The move fails, saying it changed.
    // Removing one name of a file with several moves the change time of the
    // others: the names of each file that went are counted, so that its
    // other names are no change.
    bool changed = false;
    QHash<QPair<quint64, quint64>, int> namesGone;
    const FileRemover::MayGo asCopied = [&](const QByteArray &relative, const struct stat &now) {
        const bool file = !S_ISDIR(now.st_mode);
        const QPair<quint64, quint64> identity{quint64(now.st_dev), quint64(now.st_ino)};
        const bool same = relative.isEmpty() ? sameVersion(before, now) : copied.holds(relative, now, file ? namesGone.value(identity) : 0);
        changed = changed || !same;
        // The last name left has a link count of one.
        if (same && file && now.st_nlink > 1)
            ++namesGone[identity];
        return same;
    };
    // Once it begins to go, the original goes to the end whatever Stop is
    // pressed: cut short, part of it would stay beside its whole copy. A
    // quit signal still ends it (the next start says where the item is).
    const FileRemover::StopScope toTheEnd(nullptr);
    if (!FileRemover::removeEntry(fromDir, hidden, asCopied)) {
        // The whole copy is there: nothing is lost, only not all of the original went.
        *why = changed ? changedWhileMoved() : notAllOfTheOriginalWent();
        return false;
    }
    *why = note;
    return true;
}

bool CrossDeviceMove::copy(int fromDir, const QByteArray &from, const struct stat &checked, int toDir, const Names &names,
    QByteArray *given, QString *why, int *error)
{
    ino_t made = 0;
    FolderContents copied;
    QString note;
    if (!copyThenName(
            fromDir, from, checked, QByteArray(), toDir, names, changedWhileCopied(), false, given, &made, &copied, why, error, &note))
        return false;
    *why = note;
    return true;
}
