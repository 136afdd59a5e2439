#include "platform/FileRewrite.h"

#include <QDeadlineTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/AccessRefusal.h"
#include "platform/CarriedAttributes.h"
#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/KeptBeside.h"
#include "platform/LongPath.h"
#include "platform/MadeFile.h"
#include "platform/PlistCodec.h"
#include "platform/PrivateNames.h"
#include "platform/QuitSignal.h"
#include "platform/RemovalStep.h"
#include "platform/SystemReason.h"

namespace {

using Outcome = FileRewrite::Outcome;

// Set by tests: every folder acts as one that cannot exchange two names.
std::atomic<bool> g_noExchange{false};

QString systemWords(int error)
{
    return SystemReason::words(error);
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

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The entry under the private name goes (only while it is `expected`, when
// given), and then its record; a record is kept while its entry is still
// there, for the next start.
bool takeAway(int folder, const Private &entry, const struct stat *expected = nullptr)
{
    const bool gone = expected
        ? FileRemover::removeEntry(folder, entry.name,
            [expected](const QByteArray &relative, const struct stat &now) { return !relative.isEmpty() || sameFile(now, *expected); })
        : FileRemover::removeEntry(folder, entry.name);
    if (gone || isGone(folder, entry.name)) {
        PrivateNames::forget(entry.record);
        return true;
    }
    ConsoleLog::log(QStringLiteral("Cannot take away %1; the next start does").arg(shown(entry.name)));
    return false;
}

// Whether the open file holds exactly `bytes`.
bool holds(int fd, const QByteArray &bytes)
{
    QByteArray now(bytes.size() + 1, '\0');
    qsizetype done = 0;
    while (done < now.size()) {
        const ssize_t got = ::pread(fd, now.data() + done, size_t(now.size() - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done == bytes.size() && std::memcmp(now.constData(), bytes.constData(), size_t(done)) == 0;
}

// The file the rewrite read, open from before the new one is made to the end
// (and so Moravel's new one, from when it is made).
struct Held
{
    int fd = -1;
    struct stat st
    {
    };
    Held() = default;
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
    ~Held()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Moravel's new item, held open from when it is made, wherever names take
// it, with its stat as made.
struct Ours : Held
{
    MadeFile made; // with a file's digest as written, and its change time as Moravel's last exchange left it
};

// Moravel just exchanged its new item's name, which moved its change time:
// that time is the one to judge it by from now on, in the record too (a
// record that could not be rewritten only makes the next start keep it).
// False when a program wrote into it before the exchange, which that time
// would hide: the record then keeps the time before, which says written.
bool afterExchange(int folder, const QByteArray &name, const QByteArray &fresh, const struct stat &original, Ours *ours)
{
    struct stat now;
    if (::fstat(ours->fd, &now) != 0)
        return true;
    if (!ours->made.exchanged(now))
        return false;
    PrivateNames::rewriting(folder, name, fresh, original, ours->made);
    return true;
}

// Why the open file (as `st` shows it) is not the file that was read:
// another item, written to since (its size, its time, or the bytes read),
// or a file with other names, which a rewrite would split (Failed). Replaced
// when it is the file read.
Outcome judge(const ScannedIdentity &read, int fd, const struct stat &st, QString *why)
{
    const ScannedIdentity now = ScannedIdentity::fromStat(st);
    *why = read.changeFrom(now);
    const bool same = now.kind() == read.kind() && now.device() == read.device() && now.inode() == read.inode();
    if (!why->isEmpty() && !same)
        return Outcome::Changed;
    if (why->isEmpty() && !S_ISDIR(st.st_mode) && st.st_nlink > 1) {
        *why = QStringLiteral("it has other names");
        return Outcome::Failed;
    }
    // Within one tick of a coarse clock a save keeps the size and the time.
    if (why->isEmpty() && (!read.content() || holds(fd, *read.content())))
        return Outcome::Replaced;
    *why = QStringLiteral("it was changed after it was read");
    return Outcome::Changed;
}

// Opens the entry that should be the file read and judges it (see judge).
Outcome hold(int folder, const QByteArray &name, const ScannedIdentity &read, Held *held, QString *why)
{
    struct stat st;
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        *why = ScannedIdentity::lookupFailure(error);
        return error == ENOENT || error == ENOTDIR || error == ELOOP ? Outcome::Changed : Outcome::Failed;
    }
    // A file is held open for its bytes, anything else as itself.
    const int how = S_ISREG(st.st_mode) && read.kind() == ScannedIdentity::Kind::File ? O_RDONLY | O_NONBLOCK | O_NOCTTY : O_PATH;
    held->fd = ::openat(folder, name.constData(), how | O_NOFOLLOW | O_CLOEXEC);
    if (held->fd < 0 || ::fstat(held->fd, &held->st) != 0) {
        const int error = errno;
        // Gone or replaced by a link between the two looks.
        *why = error == ELOOP ? QStringLiteral("it was replaced by another file") : ScannedIdentity::lookupFailure(error);
        return error == ENOENT || error == ELOOP ? Outcome::Changed : Outcome::Failed;
    }
    return judge(read, held->fd, held->st, why);
}

// Judges what came out of the name, now under the private name `entry`: the
// file held, still as read (see judge), and as the caller's check wants it.
Outcome judgeAside(
    int folder, const QByteArray &entry, const ScannedIdentity &read, const Held &held, const FileRewrite::Check &check, QString *why)
{
    struct stat old;
    if (::fstatat(folder, entry.constData(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        *why = ScannedIdentity::lookupFailure(errno);
        return Outcome::Changed;
    }
    if (!sameFile(old, held.st)) {
        *why = QStringLiteral("it was replaced by another file");
        return Outcome::Changed;
    }
    const Outcome outcome = judge(read, held.fd, old, why);
    if (outcome == Outcome::Replaced && check && (*why = check(folder, entry), !why->isEmpty()))
        return Outcome::Refused;
    return outcome;
}

// The new item takes what the old one carries: a file its owner (where the
// system lets it), mode, extended attributes and ACL, flushed; anything else
// the owner. *ours then holds it open, as it is, with a file's digest;
// errno, 0 when done.
int takeOver(int folder, const QByteArray &fresh, const Held &old, Ours *ours)
{
    struct stat *made = &ours->st;
    if (::fstatat(folder, fresh.constData(), made, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    const bool file = S_ISREG(made->st_mode) && S_ISREG(old.st.st_mode);
    if (!file && (made->st_uid != old.st.st_uid || made->st_gid != old.st.st_gid)
        && ::fchownat(folder, fresh.constData(), old.st.st_uid, old.st.st_gid, AT_SYMLINK_NOFOLLOW) != 0 && errno != EPERM)
        return errno;
    // Held so that an undo can tell it, wherever it is, from a program's save.
    ours->fd = ::openat(folder, fresh.constData(), (S_ISREG(made->st_mode) ? O_RDONLY | O_NONBLOCK : O_PATH) | O_NOFOLLOW | O_CLOEXEC);
    if (ours->fd < 0)
        return errno;
    struct stat st;
    QByteArray what;
    int error = ::fstat(ours->fd, &st) != 0 ? errno : sameFile(st, *made) ? 0 : ENOENT;
    if (error == 0 && file) {
        // What cannot be read of the old file cannot be kept: no rewrite then.
        QStringList unread;
        const CarriedAttributes carried = CarriedAttributes::of(old.fd, &unread);
        error = unread.isEmpty() ? carried.replaceOn(ours->fd, old.st, &what) : EIO;
        if (!unread.isEmpty())
            what = unread.first().toUtf8();
        if (error == 0 && ::fsync(ours->fd) != 0)
            error = errno;
    }
    if (error == 0 && ::fstat(ours->fd, made) != 0)
        error = errno;
    bool bytesRead = true;
    if (error == 0)
        ours->made = MadeFile::of(ours->fd, *made, &bytesRead);
    if (error == 0 && !bytesRead)
        error = errno ? errno : EIO;
    if (error != 0 && file)
        ConsoleLog::log(QStringLiteral("Cannot give the new %1 what the old one carries (%2): %3")
                            .arg(shown(fresh), QString::fromUtf8(what), systemWords(error)));
    return error;
}

void flushFolder(int folder)
{
    ::fsync(folder);
}

// What came out of the name, under the private name `hidden`, gets the name
// back, or (taken meanwhile) is kept beside what holds it, under a name no
// program reads in its place (PrivateNames::keepBeside); its record goes
// once it has a name.
void keepBeside(int folder, const QByteArray &hidden, const QByteArray &name, const QByteArray &record)
{
    QByteArray given = name;
    if (!isGone(folder, hidden) && !PrivateNames::keepBeside(folder, hidden, name, &given)) {
        ConsoleLog::log(
            QStringLiteral("%1 could not get its name back; it stays as %2 until the next start").arg(shown(name), shown(hidden)));
        return;
    }
    if (given != name) {
        ConsoleLog::log(QStringLiteral("Its name was taken meanwhile, so %1 is kept beside it as %2").arg(shown(name), shown(given)));
        const QByteArray where = LongPath::pathOf(folder);
        KeptBeside::note(shown(where.isEmpty() ? name : where + '/' + name), shown(given));
    }
    PrivateNames::forget(record);
}

// Why a write failed, naming what the system said where people can act on it.
QString writeFailure(int error)
{
    if (const QString state = SystemReason::diskState(error); !state.isEmpty())
        return state;
    return AccessRefusal::is(error) ? QStringLiteral("permission was denied") : QStringLiteral("it could not be written");
}

QString failureFor(int error)
{
    return error == EEXIST || error == ENOTEMPTY ? QStringLiteral("its name was taken meanwhile") : writeFailure(error);
}

// No file was read: the new one takes a name nothing holds.
Outcome putNew(int folder, const QByteArray &name, const Private &fresh, QString *why, ScannedIdentity *written)
{
    struct stat st;
    int error = 0;
    if (::fstatat(folder, fresh.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
        || !FileRemover::renameNoReplace(folder, fresh.name, folder, name, &error)) {
        takeAway(folder, fresh);
        *why = failureFor(error);
        return error == EEXIST || error == ENOTEMPTY ? Outcome::Changed : Outcome::Failed;
    }
    RemovalStep::reached(RemovalStep::Step::Named);
    PrivateNames::forget(fresh.record);
    flushFolder(folder);
    if (written)
        *written = ScannedIdentity::fromStat(st);
    return Outcome::Replaced;
}

// On a file system that cannot exchange two names the old file is moved
// aside to a private name of its own (recorded as hidden), checked there,
// and the new one takes the name; the name is empty meanwhile. Before the
// new file takes it, the record says the rewrite is to be finished once it
// has: a kill after that makes the next start take the old file away (only
// while it is as checked) rather than leave it as "name 2", which for an
// entry being switched off would be a second one, still on.
Outcome nameAside(int folder, const QByteArray &name, const ScannedIdentity &read, const Held &held, const Private &fresh,
    const struct stat &made, const FileRewrite::Check &check, QString *why)
{
    Private hidden;
    const int hid = underPrivateName(
        folder, name, PrivateNames::Kind::Hidden,
        [&](const QByteArray &entry) {
            int error = 0;
            return FileRemover::renameNoReplace(folder, name, folder, entry, &error) ? 0 : error;
        },
        &hidden);
    if (hid != 0) {
        takeAway(folder, fresh, &made);
        *why = hid < 0 ? PrivateNames::recordFailure() : ScannedIdentity::lookupFailure(hid);
        return hid == ENOENT || hid == ENOTDIR || hid == ELOOP ? Outcome::Changed : Outcome::Failed;
    }
    RemovalStep::reached(RemovalStep::Step::Hidden);
    Outcome outcome = judgeAside(folder, hidden.name, read, held, check, why);
    if (outcome == Outcome::Replaced && !PrivateNames::replacing(folder, name, hidden.name, held.st, made)) {
        *why = QStringLiteral("its private name could not be written down");
        outcome = Outcome::Failed;
    }
    int error = 0;
    if (outcome == Outcome::Replaced && !FileRemover::renameNoReplace(folder, fresh.name, folder, name, &error)) {
        *why = failureFor(error);
        outcome = error == EEXIST || error == ENOTEMPTY ? Outcome::Changed : Outcome::Failed;
    }
    if (outcome != Outcome::Replaced) {
        keepBeside(folder, hidden.name, name, hidden.record);
        takeAway(folder, fresh, &made);
        return outcome;
    }
    RemovalStep::reached(RemovalStep::Step::Named);
    PrivateNames::forget(fresh.record);
    takeAway(folder, hidden, &held.st);
    flushFolder(folder);
    return Outcome::Replaced;
}

// A name the new item has now, for a line: one of the folder's, else its
// path as the system knows it; empty when unknown.
QString whereNow(int folder, const Ours &ours)
{
    for (const QByteArray &entry : LongPath::names(folder)) {
        struct stat st;
        if (::fstatat(folder, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, ours.st))
            return shown(entry);
    }
    QByteArray path(4096, '\0');
    const ssize_t length
        = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(ours.fd)).constData(), path.data(), size_t(path.size()));
    path.truncate(qMax<ssize_t>(length, 0));
    return length > 0 && length < 4096 && !path.endsWith(" (deleted)") ? shown(path) : QString();
}

// Where Moravel's new file stays when a program gave it a name of its own.
void tellWhereItStays(int folder, const QByteArray &name, const Ours &ours)
{
    struct stat now;
    struct stat named;
    if (::fstat(ours.fd, &now) == 0 && now.st_nlink > 0
        && (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(named, ours.st))) {
        const QString where = whereNow(folder, ours);
        ConsoleLog::log(QStringLiteral("Moravel's new version of %1 stays as %2, the name a program gave it")
                            .arg(shown(name), where.isEmpty() ? QStringLiteral("another name") : where));
    }
}

// The exchange is undone: the name gets back what came out of it, and
// Moravel's new file goes, only while it is its own unchanged file (see
// MadeFile). A program exchanging names may have moved the new file away for
// a moment (and may itself wait for a processor), so it is looked for under
// the name for up to half a second, while it has a name at all. A program
// may also save at the instant of the exchange, however it saves: over the
// name, after renaming or linking the name to a backup, or into the file
// under the name. So what the exchange brings out is looked at, and
// anything but Moravel's unchanged new file goes straight back under the
// name; nothing a program wrote is taken away, nor a mode or attribute it
// set. A program's link alone is no write: the user's file goes back and
// the new file keeps only that other name. Whatever holds the name then
// stays, and the file taken out of it is kept beside it (keepBeside), with
// a line saying so (and where the new file stays when a program gave it
// another name).
void exchangeBack(int folder, const QByteArray &name, const Private &fresh, const struct stat &original, Ours &ours)
{
    const QDeadlineTimer deadline(500);
    while (!deadline.hasExpired()) {
        struct stat now;
        // A save over the name unlinked the new file: it never comes back.
        if (::fstat(ours.fd, &now) != 0 || now.st_nlink == 0)
            break;
        if (::fstatat(folder, fresh.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, ours.st)) {
            // With another name too (a program's link), only the private one goes.
            const MadeFile::Removal removal = ours.made.removeFrom(folder, fresh.name, ours.fd, true);
            if (removal == MadeFile::Removal::Removed) {
                PrivateNames::forget(fresh.record);
                flushFolder(folder);
                tellWhereItStays(folder, name, ours);
                return;
            }
            if (removal == MadeFile::Removal::Stuck) {
                ConsoleLog::log(QStringLiteral("Cannot take away %1; the next start does").arg(shown(fresh.name)));
                return;
            }
            // Written into or given another name since it was made: a program's save, back under the name.
            ::renameat2(folder, fresh.name.constData(), folder, name.constData(), RENAME_EXCHANGE);
            break;
        }
        if (::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(now, ours.st)) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            continue;
        }
        // Written into, its mode or attributes changed, under the name: the
        // program's now. A link alone is no write: the user's file goes back.
        const MadeFile::State state = ours.made.stateOf(ours.fd, now);
        if (state != MadeFile::State::Unchanged && state != MadeFile::State::Linked)
            break;
        RemovalStep::reached(RemovalStep::Step::Undoing);
        if (::renameat2(folder, fresh.name.constData(), folder, name.constData(), RENAME_EXCHANGE) != 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            continue;
        }
        const bool asChecked = afterExchange(folder, name, fresh.name, original, &ours);
        RemovalStep::reached(RemovalStep::Step::Unswapped);
        // What came out of the name is the new file as checked, or it goes
        // straight back: a file a program saved (or moved) under the name at
        // that instant, or the new file a program wrote into between the
        // check and the exchange, which then keeps the name as its save.
        if (::fstatat(folder, fresh.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!sameFile(now, ours.st)) {
            ::renameat2(folder, fresh.name.constData(), folder, name.constData(), RENAME_EXCHANGE);
        } else if (!asChecked) {
            ::renameat2(folder, fresh.name.constData(), folder, name.constData(), RENAME_EXCHANGE);
            break;
        }
    }
    keepBeside(folder, fresh.name, name, fresh.record);
    tellWhereItStays(folder, name, ours);
}

// The order, so that a kill at any instant leaves the next start the user's
// file (under its name, or "name 2" when a program took the name meanwhile)
// and only Moravel's new bytes to take away, while the name never stands
// empty:
//   1. the file under the name held open and judged (the same file, one
//      name only, the bytes read);
//   2. the new file under a private name recorded as a copy, flushed, with
//      what the old one carries;
//   3. the record says which of the two files is which;
//   4. the two exchange names in one step (RENAME_EXCHANGE);
//   5. what came out of the name judged again under the private name: the
//      file held, still as read; else the exchange is undone;
//   6. the old file goes, then the record.
Outcome rewrite(int folder, const QByteArray &name, const ScannedIdentity &read, const FileRewrite::Make &make,
    const FileRewrite::Check &check, QString *why, ScannedIdentity *written)
{
    const QuitSignal::Act underWay;
    if (!underWay.allowed()) {
        *why = QStringLiteral("Moravel is quitting");
        return Outcome::Failed;
    }
    Held held;
    if (read.isValid()) {
        if (const Outcome judged = hold(folder, name, read, &held, why); judged != Outcome::Replaced)
            return judged;
    }
    Private fresh;
    const int made = underPrivateName(
        folder, name, PrivateNames::Kind::Copy, [&](const QByteArray &entry) { return make(folder, entry); }, &fresh);
    if (made != 0) {
        if (made > 0)
            ConsoleLog::log(QStringLiteral("Cannot write the new %1: %2").arg(shown(name), systemWords(made)));
        *why = made < 0 ? PrivateNames::recordFailure() : writeFailure(made);
        return Outcome::Failed;
    }
    if (!read.isValid()) {
        RemovalStep::reached(RemovalStep::Step::Copied);
        return putNew(folder, name, fresh, why, written);
    }

    Ours newFile;
    if (const int error = takeOver(folder, fresh.name, held, &newFile); error != 0) {
        takeAway(folder, fresh);
        *why = writeFailure(error);
        return Outcome::Failed;
    }
    if (!PrivateNames::rewriting(folder, name, fresh.name, held.st, newFile.made)) {
        takeAway(folder, fresh, &newFile.st);
        *why = QStringLiteral("its private name could not be written down");
        return Outcome::Failed;
    }
    RemovalStep::reached(RemovalStep::Step::Copied);
    const bool exchanged = g_noExchange.load()
        ? (errno = EINVAL, false)
        : ::renameat2(folder, fresh.name.constData(), folder, name.constData(), RENAME_EXCHANGE) == 0;
    if (!exchanged) {
        const int error = errno;
        if (error == EINVAL || error == ENOSYS) {
            const Outcome outcome = nameAside(folder, name, read, held, fresh, newFile.st, check, why);
            if (outcome == Outcome::Replaced && written)
                *written = ScannedIdentity::fromStat(newFile.st);
            return outcome;
        }
        takeAway(folder, fresh, &newFile.st);
        if (error == ENOENT) {
            *why = ScannedIdentity::lookupFailure(error);
            return Outcome::Changed;
        }
        ConsoleLog::log(QStringLiteral("Cannot put the new %1 in place: %2").arg(shown(name), systemWords(error)));
        *why = writeFailure(error);
        return Outcome::Failed;
    }
    afterExchange(folder, name, fresh.name, held.st, &newFile);
    RemovalStep::reached(RemovalStep::Step::Swapped);

    Outcome outcome = judgeAside(folder, fresh.name, read, held, check, why);
    if (outcome == Outcome::Replaced) {
        RemovalStep::reached(RemovalStep::Step::Compared);
        if (!takeAway(folder, fresh, &held.st)) {
            *why = QStringLiteral("it could not be written");
            outcome = Outcome::Failed;
        }
    }
    if (outcome != Outcome::Replaced) {
        exchangeBack(folder, name, fresh, held.st, newFile);
        return outcome;
    }
    flushFolder(folder);
    if (written)
        *written = ScannedIdentity::fromStat(newFile.st);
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
        *identity = ScannedIdentity::fromStat(st).withContent(whole.bytes);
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
        if (outcome == Outcome::Replaced && written)
            *written = written->withContent(bytes);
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

void FileRewrite::setExchangeUnsupported(bool unsupported)
{
    g_noExchange.store(unsupported);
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
