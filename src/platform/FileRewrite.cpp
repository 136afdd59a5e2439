#include "platform/FileRewrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/HeldRemoval.h"
#include "platform/PlistCodec.h"
#include "platform/PrivateNames.h"
#include "platform/QuitSignal.h"
#include "platform/RemovalStep.h"

namespace {

using Outcome = FileRewrite::Outcome;

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shown(const QByteArray &name)
{
    return FileName::display(FileName::decode(name));
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            if (wrote == 0)
                errno = ENOSPC;
            return false;
        }
        done += wrote;
    }
    return true;
}

// Why the item under the private name is not the file that was read; empty
// when it is.
QString changeSinceRead(const ScannedIdentity &read, const struct stat &st)
{
    const ScannedIdentity now = ScannedIdentity::fromStat(st);
    const QString change = read.changeFrom(now);
    if (change.isEmpty() || now.kind() != read.kind() || now.device() != read.device() || now.inode() != read.inode())
        return change;
    return QStringLiteral("it was changed after it was read");
}

// A private name of the folder and its record.
struct Private
{
    QByteArray name;
    QByteArray record;
};

// Puts an entry under a fresh private name of the folder, written down
// first as `kind` (the next start takes a copy away and gives a hidden entry
// its name back): `act` makes it there or moves it there and answers errno,
// 0 when done. 0, that errno, or -1 when the record could not be written.
int underPrivateName(
    int folder, const QByteArray &name, PrivateNames::Kind kind, const std::function<int(const QByteArray &)> &act, Private *entry)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        entry->name = PrivateNames::make();
        entry->record = PrivateNames::record(kind, folder, name, entry->name);
        if (entry->record.isEmpty())
            return -1;
        const int error = act(entry->name);
        if (error == 0)
            return 0;
        PrivateNames::forget(entry->record);
        entry->record.clear();
        if (error != EEXIST && error != ENOTEMPTY)
            return error;
    }
    return EEXIST;
}

bool isGone(int folder, const QByteArray &entry)
{
    struct stat st;
    return ::fstatat(folder, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// The entry under the private name goes, and then its record; a record is
// kept while its entry is still there, for the next start.
void takeAway(int folder, const Private &entry)
{
    if (FileRemover::removeEntry(folder, entry.name) || isGone(folder, entry.name))
        PrivateNames::forget(entry.record);
    else
        ConsoleLog::log(QStringLiteral("Cannot take away %1; the next start does").arg(shown(entry.name)));
}

// The new item takes the old one's owner (where the system lets it) and
// mode; *written gets it as it then is.
bool takeOver(int folder, const QByteArray &fresh, const struct stat &old, ScannedIdentity *written)
{
    struct stat st;
    if (::fstatat(folder, fresh.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if ((st.st_uid != old.st_uid || st.st_gid != old.st_gid)
        && ::fchownat(folder, fresh.constData(), old.st_uid, old.st_gid, AT_SYMLINK_NOFOLLOW) != 0 && errno != EPERM)
        return false;
    // After the owner: a change of owner clears the set-id bits.
    if (S_ISREG(st.st_mode) && S_ISREG(old.st_mode) && ::fchmodat(folder, fresh.constData(), old.st_mode & 07777, 0) != 0)
        return false;
    if (::fstatat(folder, fresh.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (written)
        *written = ScannedIdentity::fromStat(st);
    return true;
}

void flushFolder(int folder)
{
    ::fsync(folder);
}

// No file was read: the new one takes a name nothing holds.
Outcome putNew(int folder, const QByteArray &name, const Private &fresh, QString *why, ScannedIdentity *written)
{
    struct stat st;
    int error = 0;
    if (::fstatat(folder, fresh.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
        || !FileRemover::renameNoReplace(folder, fresh.name, folder, name, &error)) {
        takeAway(folder, fresh);
        const bool taken = error == EEXIST || error == ENOTEMPTY;
        *why = taken ? QStringLiteral("its name was taken meanwhile") : QStringLiteral("it could not be written");
        return taken ? Outcome::Changed : Outcome::Failed;
    }
    RemovalStep::reached(RemovalStep::Step::Named);
    PrivateNames::forget(fresh.record);
    flushFolder(folder);
    if (written)
        *written = ScannedIdentity::fromStat(st);
    return Outcome::Replaced;
}

// On a file system that cannot exchange two names the new file takes the
// name straight away; a kill before the old one goes leaves that as "name 2".
Outcome nameStraight(int folder, const QByteArray &name, const Private &fresh, const Private &hidden, QString *why)
{
    int error = 0;
    if (!FileRemover::renameNoReplace(folder, fresh.name, folder, name, &error)) {
        HeldRemoval::giveBack(folder, hidden.name, name, hidden.record, shown(name));
        takeAway(folder, fresh);
        const bool taken = error == EEXIST || error == ENOTEMPTY;
        *why = taken ? QStringLiteral("its name was taken meanwhile") : QStringLiteral("it could not be written");
        return taken ? Outcome::Changed : Outcome::Failed;
    }
    RemovalStep::reached(RemovalStep::Step::Named);
    takeAway(folder, hidden);
    PrivateNames::forget(fresh.record);
    flushFolder(folder);
    return Outcome::Replaced;
}

// The order, so that a kill at any instant leaves the next start (which
// gives a hidden entry its name back and takes a copy away) exactly the old
// or the new file under the name and nothing else:
//   1. the new file under a private name recorded as a copy, flushed;
//   2. the old one moved aside to a private name recorded as hidden, and
//      checked there: until here a kill gives the old one back;
//   3. the two private names exchanged (RENAME_EXCHANGE, one step): the new
//      file now sits under the hidden record and the old under the copy's,
//      so from here a kill gives the new one the name and takes the old away;
//   4. the new file takes the name, replacing nothing;
//   5. the old one goes, and both records.
Outcome rewrite(int folder, const QByteArray &name, const ScannedIdentity &read, const FileRewrite::Make &make,
    const FileRewrite::Check &check, QString *why, ScannedIdentity *written)
{
    const QuitSignal::Act underWay;
    if (!underWay.allowed()) {
        *why = QStringLiteral("Moravel is quitting");
        return Outcome::Failed;
    }
    Private fresh;
    const int made = underPrivateName(
        folder, name, PrivateNames::Kind::Copy, [&](const QByteArray &entry) { return make(folder, entry); }, &fresh);
    if (made != 0) {
        if (made > 0)
            ConsoleLog::log(QStringLiteral("Cannot write the new %1: %2").arg(shown(name), systemWords(made)));
        *why = made < 0 ? PrivateNames::recordFailure() : QStringLiteral("it could not be written");
        return Outcome::Failed;
    }
    RemovalStep::reached(RemovalStep::Step::Copied);
    if (!read.isValid())
        return putNew(folder, name, fresh, why, written);

    Private hidden;
    const int hid = underPrivateName(
        folder, name, PrivateNames::Kind::Hidden,
        [&](const QByteArray &entry) {
            int error = 0;
            return FileRemover::renameNoReplace(folder, name, folder, entry, &error) ? 0 : error;
        },
        &hidden);
    if (hid != 0) {
        takeAway(folder, fresh);
        *why = hid < 0 ? PrivateNames::recordFailure() : ScannedIdentity::lookupFailure(hid);
        return hid == ENOENT || hid == ENOTDIR || hid == ELOOP ? Outcome::Changed : Outcome::Failed;
    }
    RemovalStep::reached(RemovalStep::Step::Hidden);
    struct stat old;
    Outcome outcome = Outcome::Replaced;
    if (::fstatat(folder, hidden.name.constData(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        *why = ScannedIdentity::lookupFailure(errno);
        outcome = Outcome::Changed;
    } else if (*why = changeSinceRead(read, old); !why->isEmpty()) {
        outcome = Outcome::Changed;
    } else if (check && (*why = check(folder, hidden.name), !why->isEmpty())) {
        outcome = Outcome::Refused;
    } else if (!takeOver(folder, fresh.name, old, written)) {
        ConsoleLog::log(QStringLiteral("Cannot give the new %1 the old one's owner and mode: %2").arg(shown(name), systemWords(errno)));
        *why = QStringLiteral("it could not be written");
        outcome = Outcome::Failed;
    }
    if (outcome != Outcome::Replaced) {
        HeldRemoval::giveBack(folder, hidden.name, name, hidden.record, shown(name));
        takeAway(folder, fresh);
        return outcome;
    }

    if (::renameat2(folder, fresh.name.constData(), folder, hidden.name.constData(), RENAME_EXCHANGE) != 0) {
        if (errno == EINVAL || errno == ENOSYS)
            return nameStraight(folder, name, fresh, hidden, why);
        ConsoleLog::log(QStringLiteral("Cannot put the new %1 in place: %2").arg(shown(name), systemWords(errno)));
        HeldRemoval::giveBack(folder, hidden.name, name, hidden.record, shown(name));
        takeAway(folder, fresh);
        *why = QStringLiteral("it could not be written");
        return Outcome::Failed;
    }
    RemovalStep::reached(RemovalStep::Step::Swapped);
    int error = 0;
    if (!FileRemover::renameNoReplace(folder, hidden.name, folder, name, &error)) {
        const bool taken = error == EEXIST || error == ENOTEMPTY;
        *why = taken ? QStringLiteral("its name was taken meanwhile") : QStringLiteral("it could not be written");
        if (::renameat2(folder, fresh.name.constData(), folder, hidden.name.constData(), RENAME_EXCHANGE) == 0) {
            HeldRemoval::giveBack(folder, hidden.name, name, hidden.record, shown(name));
            takeAway(folder, fresh);
        } else {
            // Both stay, each under a name of its own.
            HeldRemoval::giveBack(folder, hidden.name, name, hidden.record, shown(name));
            HeldRemoval::giveBack(folder, fresh.name, name, fresh.record, shown(name));
        }
        return taken ? Outcome::Changed : Outcome::Failed;
    }
    RemovalStep::reached(RemovalStep::Step::Named);
    PrivateNames::forget(hidden.record);
    takeAway(folder, fresh);
    flushFolder(folder);
    return Outcome::Replaced;
}

} // namespace

OutsideFile::Result FileRewrite::read(const QString &path, ScannedIdentity *identity, qint64 cap)
{
    *identity = ScannedIdentity();
    OutsideFile::Result failure;
    const OutsideFile::Handle file = OutsideFile::open(path, OutsideFile::NoLinks, &failure);
    if (!file.isOpen())
        return failure;
    // Taken before the bytes: a write while they are read shows in the time.
    struct stat st;
    if (::fstat(file.descriptor(), &st) != 0) {
        failure.why = systemWords(errno);
        ConsoleLog::log(QStringLiteral("Not reading %1: %2").arg(FileName::display(path), failure.why));
        return failure;
    }
    OutsideFile::Result whole = file.readAll(cap);
    if (whole.ok)
        *identity = ScannedIdentity::fromStat(st);
    return whole;
}

bool FileRewrite::replace(const QString &path, const ScannedIdentity &read, const QByteArray &bytes, QString *why, ScannedIdentity *written)
{
    QByteArray name;
    int error = 0;
    QString reason;
    Outcome outcome = Outcome::Failed;
    const int folder = FileRemover::openParent(path, &name, &error);
    if (folder < 0) {
        reason = ScannedIdentity::lookupFailure(error);
    } else {
        // A new file gets the usual mode; a replacement takes the old one's.
        outcome = replaceEntry(folder, name, read, fileOf(bytes, read.isValid() ? 0600 : 0666), {}, &reason, written);
        ::close(folder);
    }
    if (outcome != Outcome::Replaced)
        ConsoleLog::log(QStringLiteral("Not rewritten (%1): %2").arg(reason, FileName::display(path)));
    if (why)
        *why = reason;
    return outcome == Outcome::Replaced;
}

bool FileRewrite::replaceList(const QString &path, const ScannedIdentity &read, const QVariant &value, bool binary, QString *why)
{
    const QByteArray bytes = binary ? PlistCodec::toBinary(value) : PlistCodec::toXml(value);
    if (!bytes.isEmpty())
        return replace(path, read, bytes, why);
    ConsoleLog::log(QStringLiteral("Not rewriting %1: it holds a value that cannot be written back exactly").arg(FileName::display(path)));
    if (why)
        *why = QStringLiteral("it holds a value that cannot be written back exactly");
    return false;
}

FileRewrite::Outcome FileRewrite::replaceEntry(int folder, const QByteArray &name, const ScannedIdentity &read, const Make &make,
    const Check &check, QString *why, ScannedIdentity *written)
{
    QString reason;
    const Outcome outcome = rewrite(folder, name, read, make, check, &reason, written);
    if (why)
        *why = reason;
    return outcome;
}

FileRewrite::Make FileRewrite::fileOf(const QByteArray &bytes, mode_t mode)
{
    return [bytes, mode](int folder, const QByteArray &fresh) {
        const int out = ::openat(folder, fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (out < 0)
            return errno;
        // On disk before it can take the name: a power cut must not leave
        // an empty file where the old one was.
        int error = writeAll(out, bytes) && ::fsync(out) == 0 ? 0 : (errno ? errno : EIO);
        if (::close(out) != 0 && error == 0)
            error = errno ? errno : EIO;
        if (error != 0)
            ::unlinkat(folder, fresh.constData(), 0);
        // A failed write is no taken name.
        return error == EEXIST ? EIO : error;
    };
}
